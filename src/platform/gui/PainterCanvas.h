#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Canvas.h"

class QPaintDevice;
class QPainter;

namespace vorlanta {

// A canvas that paints on any QPaintDevice: an image, a window's backing store, a printer page. Twips
// follow the device's own resolution (1440 twips per inch at its logical DPI), so an image at 96 DPI has
// 15 twips a pixel and a printer page keeps its size in inches.
//
// Antialiasing is off unless SetAntialiasing switches it on. While it is off every coordinate is rounded
// to the nearest device pixel and each primitive covers exactly the pixels it names (a line both its end
// pixels, a filled box both its edges), which keeps charts crisp and pixel tests exact; text is smoothed
// either way. The program's emblems look best with it on.
//
// Painting starts with the first primitive and stays open until Finish (or destruction), so the device
// must not be read, copied or resized in between; for a printer, Finish ends the document. A device that
// refuses painting (a printer that cannot start its document) makes the first primitive throw Error, and
// one that cannot end it makes Finish throw Error. Destruction ends painting without a word, so a
// document worth keeping is ended with Finish.
// The fonts of the drawings as kinds of device show them at their resolutions, each made once, with the
// sizes of the texts measured in them. Every canvas has its own; canvases made one after another to draw
// the same labels again can share one. Fonts are not shared between threads.
class PainterFonts {
public:
    PainterFonts();
    ~PainterFonts();
    PainterFonts(const PainterFonts&) = delete;
    PainterFonts& operator=(const PainterFonts&) = delete;

    struct Font;
    Font& On(const CanvasFont& font, const QPaintDevice& device);

private:
    std::vector<std::unique_ptr<Font>> fonts_;
};

class PainterCanvas : public Canvas {
public:
    explicit PainterCanvas(QPaintDevice& device);
    ~PainterCanvas() override;

    // Paints on another device from now on, keeping scale, position, pen, colours and font.
    void SetDevice(QPaintDevice& device);
    // The file the device writes its document into (a printer or PDF writer printing to a file), so
    // that Finish can tell a document that never reached it whole: the painter reports no failed write.
    void SetOutputFile(const QString& path) { outputFile_ = path; }
    // Ends painting (a printer's document). Fails (vorlanta::Error) when the device cannot end it or the
    // output file is missing or incomplete afterwards.
    void Finish();
    void SetAntialiasing(bool on);
    bool Antialiasing() const { return antialiasing_; }
    // Draws with these fonts from now on (see PainterFonts).
    void SetFonts(std::shared_ptr<PainterFonts> fonts);

protected:
    void Draw(const CanvasItem& item) override;
    QSizeF SizeTwips() const override;
    QSizeF MeasureTextTwips(const QString& text, const CanvasFont& font) const override;

private:
    QPainter& painter();
    double pixelsPerTwip() const; // logical pixels of the device
    double devicePixelRatio() const;
    QPointF toPixels(QPointF user) const; // logical pixels, on the device-pixel grid when not antialiased
    double snap(double pixels) const;
    bool end(); // ends painting; false when the device could not end it
    QPaintDevice* device_;
    std::shared_ptr<PainterFonts> fonts_;
    std::unique_ptr<QPainter> painter_;
    QString outputFile_;
    bool antialiasing_ = false;
};

// The installed family for a font name of the drawings: "Arial", "MS Sans Serif" and "Symbol" become the
// installed sans (Liberation Sans, else DejaVu Sans); other names are kept. Greek letters are drawn from
// Unicode text (SymbolFontText), not through a symbol font.
QString InstalledFontFamily(const QString& name);
QFont ToQFont(const CanvasFont& font);

// A drawing painted on a new image of the size in pixels at 96 DPI (15 twips a pixel), white where the
// drawing leaves it untouched.
QImage PaintedImage(int widthPixels, int heightPixels, const std::function<void(Canvas&)>& draw,
                    bool antialiasing = false);

} // namespace vorlanta
