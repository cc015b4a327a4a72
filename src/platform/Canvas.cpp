/*
 * Turns drawing calls into CanvasItem primitives and passes each to the backend's Draw. The pen,
 * colours and font are read from the canvas at the moment of the call, so later changes of state
 * do not touch what is already drawn. Coordinates stay in user units inside the item; a backend
 * converts them with ToTwips and RadiiTwips, which use the scale held here and the backend's own
 * SizeTwips. Each primitive also moves the current position, from which Print starts.
 */
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>

namespace vorlanta {

// Keeps signed extents: right < left or bottom < top gives a negative width or height, and that
// sign is what flips an axis in ToTwips. The current position is not converted, so its numbers are
// read in the new units from here on.
void Canvas::SetScale(double left, double top, double right, double bottom) {
    userScale_ = true;
    scaleLeft_ = left;
    scaleTop_ = top;
    scaleWidth_ = right - left;
    scaleHeight_ = bottom - top;
}

void Canvas::SetTwipsScale() {
    userScale_ = false;
}

double Canvas::ScaleLeft() const {
    return userScale_ ? scaleLeft_ : 0.0;
}

double Canvas::ScaleTop() const {
    return userScale_ ? scaleTop_ : 0.0;
}

double Canvas::ScaleWidth() const {
    return userScale_ ? scaleWidth_ : SizeTwips().width();
}

double Canvas::ScaleHeight() const {
    return userScale_ ? scaleHeight_ : SizeTwips().height();
}

void Canvas::SetDrawWidth(int pixels) {
    drawWidth_ = std::max(1, pixels);
}

double Canvas::TwipsPerUnitX() const {
    // A scale of no width maps everything onto the left edge rather than dividing by 0.
    return userScale_ ? (scaleWidth_ != 0 ? SizeTwips().width() / scaleWidth_ : 0.0) : 1.0;
}

double Canvas::TwipsPerUnitY() const {
    return userScale_ ? (scaleHeight_ != 0 ? SizeTwips().height() / scaleHeight_ : 0.0) : 1.0;
}

// With top 100 and bottom -100 on a picture 2000 twips high, one unit is -10 twips: y = 100 maps
// to 0 and y = -100 to 2000.
QPointF Canvas::ToTwips(QPointF user) const {
    return {(user.x() - ScaleLeft()) * TwipsPerUnitX(), (user.y() - ScaleTop()) * TwipsPerUnitY()};
}

// Both radii come from the x scale alone, which keeps a circle round when the axes have different
// scales. A radius of 100 twips gives 100 by 50 at aspect 0.5 and 50 by 100 at aspect 2.
QSizeF Canvas::RadiiTwips(const CanvasItem& item) const {
    const double radius = std::abs(item.radius * TwipsPerUnitX());
    const double aspect = std::abs(item.aspect);
    if (aspect > 1.0)
        return {radius / aspect, radius};
    return {radius, radius * aspect};
}

CanvasPen Canvas::pen(std::optional<Rgb> colour) const {
    return {colour.value_or(foreColor_), drawWidth_, drawWidth_ > 1 ? LineStyle::Solid : drawStyle_};
}

CanvasItem Canvas::item(CanvasItem::Kind kind, QPointF p1, QPointF p2, std::optional<Rgb> colour) const {
    CanvasItem made;
    made.kind = kind;
    made.p1 = p1;
    made.p2 = p2;
    made.pen = pen(colour);
    return made;
}

// Built without item(), as clearing needs no pen. The scale, pen and font stay as they are, and
// (0, 0) is in user units, so it need not be the top left corner.
void Canvas::Cls() {
    CanvasItem clear;
    clear.kind = CanvasItem::Kind::Clear;
    clear.fill = backColor_;
    clear.pen.colour = backColor_;
    Draw(clear);
    current_ = QPointF(0, 0);
}

void Canvas::Line(double x1, double y1, double x2, double y2, std::optional<Rgb> colour) {
    Draw(item(CanvasItem::Kind::Line, {x1, y1}, {x2, y2}, colour));
    current_ = QPointF(x2, y2);
}

void Canvas::Box(double x1, double y1, double x2, double y2, std::optional<Rgb> colour) {
    CanvasItem box = item(CanvasItem::Kind::Box, {x1, y1}, {x2, y2}, colour);
    if (fillStyle_ == Fill::Solid)
        box.fill = fillColor_;
    Draw(box);
    current_ = QPointF(x2, y2);
}

void Canvas::FilledBox(double x1, double y1, double x2, double y2, std::optional<Rgb> colour) {
    CanvasItem box = item(CanvasItem::Kind::FilledBox, {x1, y1}, {x2, y2}, colour);
    // The fill follows the pen's resolved colour, whatever the fill colour and fill style are.
    box.fill = box.pen.colour;
    Draw(box);
    current_ = QPointF(x2, y2);
}

void Canvas::PSet(double x, double y, std::optional<Rgb> colour) {
    CanvasItem point = item(CanvasItem::Kind::Point, {x, y}, {x, y}, colour);
    point.pen.style = LineStyle::Solid; // a dot has no dashes
    Draw(point);
    current_ = QPointF(x, y);
}

void Canvas::Circle(double x, double y, double radius, std::optional<Rgb> colour, double aspect) {
    CanvasItem circle = item(CanvasItem::Kind::Circle, {x, y}, {x, y}, colour);
    circle.radius = radius;
    circle.aspect = aspect;
    if (fillStyle_ == Fill::Solid)
        circle.fill = fillColor_;
    Draw(circle);
    current_ = QPointF(x, y);
}

void Canvas::Arc(double x, double y, double radius, double startRadians, double endRadians,
                 std::optional<Rgb> colour, double aspect) {
    CanvasItem arc = item(CanvasItem::Kind::Arc, {x, y}, {x, y}, colour);
    arc.radius = radius;
    arc.aspect = aspect;
    arc.startRadians = startRadians;
    arc.endRadians = endRadians;
    Draw(arc);
    current_ = QPointF(x, y);
}

void Canvas::Print(const QString& text) {
    CanvasItem print = item(CanvasItem::Kind::Text, current_, current_, foreColor_);
    print.pen.style = LineStyle::Solid;
    print.text = text;
    print.font = font_;
    Draw(print);
    // Moving on by the width lets several Print calls continue one line, even with the font
    // changed between them.
    current_.setX(current_.x() + TextWidth(text));
}

double Canvas::TextWidth(const QString& text) const {
    const double perUnit = TwipsPerUnitX();
    // Dividing by the signed scale gives the width the axis's sign; a scale of no width yields 0
    // instead of a division by 0.
    return perUnit != 0 ? MeasureTextTwips(text, font_).width() / perUnit : 0.0;
}

double Canvas::TextHeight(const QString& text) const {
    const double perUnit = TwipsPerUnitY();
    return perUnit != 0 ? MeasureTextTwips(text, font_).height() / perUnit : 0.0;
}

QString SymbolFontText(const QString& latin) {
    // The Greek letters of the Symbol font's Latin positions, a..z and A..Z.
    static const char16_t lower[] = u"αβχδεφγηιϕκλµνοπθρστυϖωξψζ";
    static const char16_t upper[] = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
    QString greek = latin;
    // The loop writes to a copy of its own, so the caller's text is unchanged. The tables are
    // indexed by distance from the first letter: "d" is 3 places after "a" and becomes δ.
    for (QChar& c : greek) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            c = QChar(lower[u - u'a']);
        else if (u >= u'A' && u <= u'Z')
            c = QChar(upper[u - u'A']);
    }
    return greek;
}

} // namespace vorlanta
