#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>

#include "platform/Color.h"

namespace vorlanta {

// Pen styles. A style other than Solid shows only at width 1: a wider pen draws solid lines, so a dash set
// for a thin line and still set for a thick bar draws the bar solid.
enum class LineStyle { Solid, Dash, Dot, DashDot, DashDotDot };

// Whether a box drawn with Box and a whole circle are filled with the fill colour (inside their outline).
enum class Fill { Transparent, Solid };

struct CanvasFont {
    QString name = QStringLiteral("MS Sans Serif"); // a name the drawings use ("Arial", "Symbol", ...)
    double sizePoints = 8.25;
    bool bold = false;
    bool italic = false;
    bool operator==(const CanvasFont&) const = default;
};

struct CanvasPen {
    Rgb colour;
    int widthPixels = 1;                // pixels of 1/96 inch
    LineStyle style = LineStyle::Solid; // the style that shows: always Solid when widthPixels > 1
    bool operator==(const CanvasPen&) const = default;
};

// One primitive as a backend receives it: coordinates in the picture's user units as the drawing gave
// them, the pen, colours and font resolved from the canvas's state at the moment of the call.
struct CanvasItem {
    enum class Kind { Clear, Line, Box, FilledBox, Point, Circle, Arc, Text };
    Kind kind = Kind::Line;
    QPointF p1;              // Line, Box, FilledBox: first corner; Point; Circle, Arc: centre; Text: top left
    QPointF p2;              // Line, Box, FilledBox: second corner
    double radius = 0;       // Circle, Arc: in units of the x axis
    double aspect = 1;       // Circle, Arc: height / width of the ellipse
    double startRadians = 0; // Arc
    double endRadians = 0;   // Arc
    CanvasPen pen;           // Line, Box, Circle, Arc outline; Point (width = diameter); Text colour
    std::optional<Rgb> fill; // Box, Circle inside when filled; FilledBox colour; Clear: back colour
    QString text;            // Text
    CanvasFont font;         // Text
    bool operator==(const CanvasItem&) const = default;
};

// A picture to draw on, in the picture's own units, with the drawing model the program's charts and
// views are written for. Backends: RecordingCanvas (keeps the primitives, for tests) and PainterCanvas
// (paints an image, a window's backing store or a printer page).
//
// Coordinates: twips (1440 per inch) from the top-left corner with y growing downwards, until SetScale
// gives the picture user coordinates: the left edge is x = left, the right edge x = right, the top edge
// y = top and the bottom edge y = bottom, so top > bottom makes y grow upwards. Lengths along an axis
// (a radius, a text's width and height) are in that axis's units and carry its sign: with y growing
// upwards TextHeight is negative, so "top edge at the row less half the text's height" centres a label on
// the row.
//
// The current position (CurrentX, CurrentY): Line, Box and FilledBox leave it at their second corner,
// PSet at the point, Circle and Arc at the centre, Print at the end of the printed text (x moved on by the
// text's width, y unchanged), Cls at (0, 0). Print draws the text with its top-left corner at the current
// position.
//
// A primitive drawn without a colour uses the fore colour. Pen widths are in pixels of 1/96 inch (one
// screen pixel); on a device of higher resolution they keep their size.
class Canvas {
public:
    virtual ~Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Coordinates.
    void SetScale(double left, double top, double right, double bottom);
    void SetTwipsScale(); // back to twips from the top-left corner, y down (the initial scale)
    double ScaleLeft() const;
    double ScaleTop() const;
    double ScaleWidth() const;  // in twips scale the picture's width in twips
    double ScaleHeight() const; // negative when y grows upwards
    double CurrentX() const { return current_.x(); }
    double CurrentY() const { return current_.y(); }
    void SetCurrentX(double x) { current_.setX(x); }
    void SetCurrentY(double y) { current_.setY(y); }
    void MoveTo(double x, double y) { current_ = QPointF(x, y); }

    // Pen, colours and font.
    void SetDrawWidth(int pixels); // at least 1
    int DrawWidth() const { return drawWidth_; }
    void SetDrawStyle(LineStyle style) { drawStyle_ = style; }
    LineStyle DrawStyle() const { return drawStyle_; }
    void SetForeColor(Rgb colour) { foreColor_ = colour; }
    Rgb ForeColor() const { return foreColor_; }
    void SetBackColor(Rgb colour) { backColor_ = colour; } // what Cls clears to
    Rgb BackColor() const { return backColor_; }
    void SetFillColor(Rgb colour) { fillColor_ = colour; }
    Rgb FillColor() const { return fillColor_; }
    void SetFillStyle(Fill fill) { fillStyle_ = fill; }
    Fill FillStyle() const { return fillStyle_; }
    void SetFontName(const QString& name) { font_.name = name; }
    void SetFontSize(double points) { font_.sizePoints = points; }
    void SetFontBold(bool bold) { font_.bold = bold; }
    void SetFontItalic(bool italic) { font_.italic = italic; }
    const CanvasFont& Font() const { return font_; }

    // Drawing.
    void Cls(); // the whole picture in the back colour
    void Line(double x1, double y1, double x2, double y2, std::optional<Rgb> colour = {});
    // A rectangle outline between two corners, filled inside with the fill colour when the fill style is
    // Solid.
    void Box(double x1, double y1, double x2, double y2, std::optional<Rgb> colour = {});
    // A rectangle between two corners filled with the colour, edges included: a box of no height is one
    // pixel high.
    void FilledBox(double x1, double y1, double x2, double y2, std::optional<Rgb> colour = {});
    void PSet(double x, double y, std::optional<Rgb> colour = {}); // a dot as wide as the pen
    // A circle of the radius (x-axis units) around (x, y), round on the device at aspect 1; aspect is the
    // ellipse's height over its width: below 1 the radius is the half width, above 1 the half height.
    void Circle(double x, double y, double radius, std::optional<Rgb> colour = {}, double aspect = 1.0);
    // Part of such a circle, counter-clockwise as seen on the device from startRadians to endRadians, both
    // measured counter-clockwise from the direction to the right; it passes through 0 when end < start, and
    // equal angles draw the whole circle. Never filled.
    void Arc(double x, double y, double radius, double startRadians, double endRadians,
             std::optional<Rgb> colour = {}, double aspect = 1.0);
    void Print(const QString& text); // in the fore colour and the current font, at the current position
    double TextWidth(const QString& text) const;  // x-axis units, in the current font
    double TextHeight(const QString& text) const; // y-axis units (signed, see above), in the current font

protected:
    Canvas() = default;
    virtual void Draw(const CanvasItem& item) = 0;
    virtual QSizeF SizeTwips() const = 0;
    virtual QSizeF MeasureTextTwips(const QString& text, const CanvasFont& font) const = 0;

    // For backends: user units to twips from the top-left corner, y down, and the signed twips per unit.
    QPointF ToTwips(QPointF user) const;
    double TwipsPerUnitX() const;
    double TwipsPerUnitY() const;
    // The half width and half height of a Circle or Arc item, in twips.
    QSizeF RadiiTwips(const CanvasItem& item) const;

private:
    CanvasPen pen(std::optional<Rgb> colour) const;
    CanvasItem item(CanvasItem::Kind kind, QPointF p1, QPointF p2, std::optional<Rgb> colour) const;

    bool userScale_ = false;
    double scaleLeft_ = 0, scaleTop_ = 0, scaleWidth_ = 0, scaleHeight_ = 0; // with userScale_
    QPointF current_;
    int drawWidth_ = 1;
    LineStyle drawStyle_ = LineStyle::Solid;
    Rgb foreColor_{0, 0, 0};
    Rgb backColor_{255, 255, 255};
    Rgb fillColor_{0, 0, 0};
    Fill fillStyle_ = Fill::Transparent;
    CanvasFont font_;
};

// Prints text with its top-left corner at (x, y), as the drawings place their labels.
inline void PrintAt(Canvas& canvas, double x, double y, const QString& text) {
    canvas.MoveTo(x, y);
    canvas.Print(text);
}

// A text written in the "Symbol" font's letters as the Greek letters that font shows, for drawings that
// name Greek symbols by their Latin letter: "l" becomes λ, "f" φ, "q" θ, "m" the micro sign µ. Other
// characters are kept.
QString SymbolFontText(const QString& latin);

} // namespace vorlanta
