#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/Canvas.h"

namespace vorlanta {

// A canvas that keeps every primitive drawn on it, in the order drawn, for tests of drawings.
//
// Text is measured by a fixed rule, so that tests can work positions out by hand: every character is half
// an em wide and a line is 1.2 em high, an em being the font size in twips (20 twips a point), whatever
// the font name, bold or italic. An 8-point text of n characters is n * 80 twips wide and 192 twips high.
class RecordingCanvas : public Canvas {
public:
    RecordingCanvas(double widthTwips, double heightTwips);

    const std::vector<CanvasItem>& Items() const { return items_; }
    std::vector<CanvasItem> ItemsOfKind(CanvasItem::Kind kind) const;
    QStringList Texts() const;        // the printed texts, in order
    QStringList Descriptions() const; // Describe of every item, in order
    void ClearRecord() { items_.clear(); }

protected:
    void Draw(const CanvasItem& item) override { items_.push_back(item); }
    QSizeF SizeTwips() const override { return size_; }
    QSizeF MeasureTextTwips(const QString& text, const CanvasFont& font) const override;

private:
    QSizeF size_;
    std::vector<CanvasItem> items_;
};

// One line that names the primitive and its figures, for expected lists and failure messages:
// "Line (0,3950)-(9700,3950) #aaaaaa w1 solid", "Text (50,50) #000000 \"Top view\" MS Sans Serif 8.25".
QString Describe(const CanvasItem& item);

} // namespace vorlanta
