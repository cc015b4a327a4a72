/*
 * Answers what was drawn by walking the recorded items in drawing order, and turns an item into
 * one line of text. Describe picks the line's layout by the item's kind and fills it from small
 * helpers for numbers, points, colours, pens and fills, so a change to a helper alters the lines
 * of several kinds and the expected lists that quote them. Text size comes from arithmetic on the
 * font size, with no real font involved.
 */
#include "platform/RecordingCanvas.h"

namespace vorlanta {

namespace {

// Ten significant digits drop binary noise, so 0.1 + 0.2 reads "0.3", and QString::number writes
// "." whatever the system's locale.
QString number(double value) {
    return QString::number(value, 'g', 10);
}

QString point(QPointF p) {
    return QStringLiteral("(%1,%2)").arg(number(p.x()), number(p.y()));
}

QString colour(Rgb rgb) {
    return QStringLiteral("#%1%2%3")
        .arg(rgb.red, 2, 16, QLatin1Char('0'))
        .arg(rgb.green, 2, 16, QLatin1Char('0'))
        .arg(rgb.blue, 2, 16, QLatin1Char('0'));
}

QString pen(const CanvasPen& pen) {
    // Indexed by the style's numeric value, so the names must stay in the order of the pen style
    // enumerators.
    static const char* const styles[] = {"solid", "dash", "dot", "dashdot", "dashdotdot"};
    return QStringLiteral("%1 w%2 %3")
        .arg(colour(pen.colour))
        .arg(pen.widthPixels)
        .arg(QLatin1String(styles[static_cast<int>(pen.style)]));
}

// The text brings its own leading space, so callers append it directly and an item without a fill
// gets no trailing blank.
QString fill(const std::optional<Rgb>& fill) {
    return fill ? QStringLiteral(" fill ") + colour(*fill) : QString();
}

QString ellipse(const CanvasItem& item) {
    QString text = point(item.p1) + QStringLiteral(" r") + number(item.radius);
    if (item.aspect != 1.0)
        text += QStringLiteral(" aspect ") + number(item.aspect);
    return text;
}

} // namespace

RecordingCanvas::RecordingCanvas(double widthTwips, double heightTwips) : size_(widthTwips, heightTwips) {}

QSizeF RecordingCanvas::MeasureTextTwips(const QString& text, const CanvasFont& font) const {
    // size() counts UTF-16 units, so a character outside the basic plane measures as two. "Top
    // view" at 8.25 points has an em of 165 twips and measures 660 by 198.
    const double em = font.sizePoints * 20.0;
    return {text.size() * em * 0.5, em * 1.2};
}

std::vector<CanvasItem> RecordingCanvas::ItemsOfKind(CanvasItem::Kind kind) const {
    std::vector<CanvasItem> found;
    for (const CanvasItem& item : items_)
        if (item.kind == kind)
            found.push_back(item);
    return found;
}

QStringList RecordingCanvas::Texts() const {
    QStringList texts;
    for (const CanvasItem& item : items_)
        if (item.kind == CanvasItem::Kind::Text)
            texts << item.text;
    return texts;
}

QStringList RecordingCanvas::Descriptions() const {
    QStringList lines;
    for (const CanvasItem& item : items_)
        lines << Describe(item);
    return lines;
}

QString Describe(const CanvasItem& item) {
    using Kind = CanvasItem::Kind;
    switch (item.kind) {
    case Kind::Clear:
        return QStringLiteral("Clear") + fill(item.fill);
    case Kind::Line:
        return QStringLiteral("Line %1-%2 %3").arg(point(item.p1), point(item.p2), pen(item.pen));
    case Kind::Box:
        return QStringLiteral("Box %1-%2 %3").arg(point(item.p1), point(item.p2), pen(item.pen)) +
               fill(item.fill);
    case Kind::FilledBox:
        return QStringLiteral("FilledBox %1-%2").arg(point(item.p1), point(item.p2)) + fill(item.fill);
    case Kind::Point:
        return QStringLiteral("Point %1 %2").arg(point(item.p1), pen(item.pen));
    case Kind::Circle:
        return QStringLiteral("Circle %1 %2").arg(ellipse(item), pen(item.pen)) + fill(item.fill);
    case Kind::Arc:
        return QStringLiteral("Arc %1 from %2 to %3 %4")
            .arg(ellipse(item), number(item.startRadians), number(item.endRadians), pen(item.pen));
    case Kind::Text: {
        QString font = item.font.name + QLatin1Char(' ') + number(item.font.sizePoints);
        if (item.font.bold)
            font += QStringLiteral(" bold");
        if (item.font.italic)
            font += QStringLiteral(" italic");
        // One arg call fills all four places in a single pass; with chained calls, a drawn text
        // holding "%4" would itself be substituted.
        return QStringLiteral("Text %1 %2 \"%3\" %4")
            .arg(point(item.p1), colour(item.pen.colour), item.text, font);
    }
    }
    return QString();
}

} // namespace vorlanta
