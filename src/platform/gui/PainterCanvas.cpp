/*
 * Turns canvas items placed in twips into QPainter calls on a paint device. Draw opens the painter
 * through painter() at its first item, converts positions with toPixels and snap, and leaves it
 * open for later items until Finish, SetDevice or the destructor closes it. Pen, brush and font
 * stay set in that painter between items, so each case sets the ones it relies on. Measuring and
 * drawing a text go through the same PainterFonts entry, so a label is drawn in the font it was
 * measured in.
 */
#include "platform/gui/PainterCanvas.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Error.h"

namespace vorlanta {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kPenPixelsPerInch = 96.0; // pen widths count pixels of a 96-DPI screen

QColor toQColor(Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Dash patterns of a thin pen, in pixels on and off.
QList<qreal> dashPattern(LineStyle style) {
    // QPen counts dashes in pen widths, so a pen three pixels wide stretches Dash from 18 on and 6
    // off to 54 on and 18 off.
    switch (style) {
    case LineStyle::Dash:
        return {18, 6};
    case LineStyle::Dot:
        return {3, 3};
    case LineStyle::DashDot:
        return {9, 6, 3, 6};
    case LineStyle::DashDotDot:
        return {9, 3, 3, 3, 3, 3};
    case LineStyle::Solid:
        break;
    }
    return {};
}

bool isPixelImage(const QPaintDevice& device) {
    return device.devType() == QInternal::Image || device.devType() == QInternal::Pixmap;
}

// A round dot of the diameter (logical pixels) on the point's device pixel, made of whole device pixels:
// those whose centres lie within the circle, so that a 5-pixel dot is 5 pixels across in both directions.
void fillDisc(QPainter& painter, QPointF at, double diameter, const QColor& colour) {
    const double ratio = painter.device()->devicePixelRatioF();
    const int across = std::max(1, static_cast<int>(std::lround(diameter * ratio)));
    const double radius = across / 2.0;
    // An odd width centres on the middle of a pixel, an even one on the border between two. With
    // ratio 1, diameter 5 at x and y 10 gives centre 10.5 and rows 8 to 12. Row 8 lies 2 from the
    // centre, so half is 1.5 and pixels 9 to 11 are filled; the five rows come out 3, 5, 5, 5 and
    // 3 wide.
    const double centreX = std::floor(at.x() * ratio + 0.5) + (across % 2 ? 0.5 : 0.0);
    const double centreY = std::floor(at.y() * ratio + 0.5) + (across % 2 ? 0.5 : 0.0);
    for (int row = static_cast<int>(std::floor(centreY - radius)); row < centreY + radius; ++row) {
        const double dy = row + 0.5 - centreY;
        if (std::abs(dy) > radius)
            continue;
        const double half = std::sqrt(radius * radius - dy * dy);
        const int first = static_cast<int>(std::ceil(centreX - half - 0.5));
        const int last = static_cast<int>(std::floor(centreX + half - 0.5));
        if (last >= first)
            painter.fillRect(QRectF(first / ratio, row / ratio, (last - first + 1) / ratio, 1 / ratio),
                             colour);
    }
}

// Whether a document file was written to its end: a PDF finishes with its "%%EOF" marker, which a
// write lost to a full disk or a file whose folder went away never leaves behind.
bool CompleteDocumentFile(const QString& path) {
    QFile file(path);
    const qint64 size = file.size();
    // A missing file reports size 0 and so fails here like an empty one.
    if (size <= 0 || !file.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kTail = 1024;
    // A file of 1024 bytes or less is read from its start, as seeking back would give a negative
    // position.
    if (size > kTail && !file.seek(size - kTail))
        return false;
    return file.read(kTail).contains("%%EOF");
}

} // namespace

QString InstalledFontFamily(const QString& name) {
    // Looked up once, at the first call, so a font installed later is not noticed while the
    // program runs.
    static const QString sans = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* candidate : {"Liberation Sans", "DejaVu Sans"})
            if (families.contains(QLatin1String(candidate)))
                return QString::fromLatin1(candidate);
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    for (const char* alias : {"Arial", "MS Sans Serif", "Symbol"})
        if (name.compare(QLatin1String(alias), Qt::CaseInsensitive) == 0)
            return sans;
    return name.isEmpty() ? sans : name;
}

QFont ToQFont(const CanvasFont& font) {
    QFont made(InstalledFontFamily(font.name));
    // Qt accepts only point sizes above zero, so a zero or negative size becomes 8.25.
    made.setPointSizeF(font.sizePoints > 0 ? font.sizePoints : 8.25);
    made.setBold(font.bold);
    made.setItalic(font.italic);
    return made;
}

// Only a pointer to the device is kept, and it is not opened yet. The device must outlive the
// canvas, whose destructor may still end painting on it.
PainterCanvas::PainterCanvas(QPaintDevice& device)
    : device_(&device), fonts_(std::make_shared<PainterFonts>()) {}

PainterCanvas::~PainterCanvas() {
    end(); // a destructor must not throw; Finish is the way to learn of a failure
}

void PainterCanvas::SetDevice(QPaintDevice& device) {
    // Finishing comes first: if it throws, device_ still names the old device.
    Finish();
    device_ = &device;
}

bool PainterCanvas::end() {
    if (!painter_)
        return true;
    const bool ended = painter_->end();
    // The painter is dropped even when ending failed, so a second call finds nothing open and
    // returns true.
    painter_.reset();
    return ended;
}

void PainterCanvas::Finish() {
    // Noted before end() clears painter_. If nothing was painted, no document was begun and the
    // file is not checked.
    const bool painting = painter_ != nullptr;
    if (!end())
        throw Error(QStringLiteral("The picture or printer page could not be finished."));
    if (painting && !outputFile_.isEmpty() && !CompleteDocumentFile(outputFile_))
        throw Error(QStringLiteral("The document could not be finished: the file %1 was not written "
                                   "completely (the disk may be full or the folder gone).")
                        .arg(QDir::toNativeSeparators(outputFile_)));
}

void PainterCanvas::SetAntialiasing(bool on) {
    antialiasing_ = on;
    if (painter_)
        painter_->setRenderHint(QPainter::Antialiasing, on);
}

QPainter& PainterCanvas::painter() {
    if (!painter_) {
        // Stored in painter_ only after begin succeeds, so a refusal leaves the canvas closed and
        // the next item tries again.
        auto painter = std::make_unique<QPainter>();
        if (!painter->begin(device_))
            throw Error(QStringLiteral("The picture or printer page cannot be drawn on."));
        painter->setRenderHint(QPainter::Antialiasing, antialiasing_);
        painter->setRenderHint(QPainter::TextAntialiasing, true); // text is smoothed either way
        painter_ = std::move(painter);
    }
    return *painter_;
}

double PainterCanvas::devicePixelRatio() const {
    // Images and pixmaps give their width in device pixels while the painter counts logical ones;
    // the ratio links the two. Other devices are taken at 1.
    return isPixelImage(*device_) ? device_->devicePixelRatioF() : 1.0;
}

double PainterCanvas::pixelsPerTwip() const {
    return device_->logicalDpiX() / kTwipsPerInch;
}

QSizeF PainterCanvas::SizeTwips() const {
    const double ratio = devicePixelRatio();
    // An image 1600 pixels wide with ratio 2 at 96 DPI is 800 logical pixels, or 12000 twips.
    return {device_->width() / ratio * kTwipsPerInch / device_->logicalDpiX(),
            device_->height() / ratio * kTwipsPerInch / device_->logicalDpiY()};
}

// One font on one kind of device. The first four fields are the search key, the others are made
// from them. The text sizes need no resolution beside them because the entry has one.
struct PainterFonts::Font {
    CanvasFont font;
    int deviceType;
    int dpiX;
    int dpiY;
    QFont qfont;
    QFontMetricsF metrics;
    QHash<QString, QSizeF> textSizes; // logical pixels
};

PainterFonts::PainterFonts() = default;
PainterFonts::~PainterFonts() = default;

// Searches the entries in turn and adds one when none matches. They are held by pointer and never
// removed, so a returned reference stays valid when later calls grow the list.
PainterFonts::Font& PainterFonts::On(const CanvasFont& font, const QPaintDevice& device) {
    const int type = device.devType();
    const int dpiX = device.logicalDpiX();
    const int dpiY = device.logicalDpiY();
    for (const auto& each : fonts_)
        if (each->deviceType == type && each->dpiX == dpiX && each->dpiY == dpiY && each->font == font)
            return *each;
    const QFont qfont = ToQFont(font);
    fonts_.push_back(
        std::make_unique<Font>(Font{font, type, dpiX, dpiY, qfont, QFontMetricsF(qfont, &device), {}}));
    return *fonts_.back();
}

void PainterCanvas::SetFonts(std::shared_ptr<PainterFonts> fonts) {
    // Must not be null: measuring and drawing text go straight through this pointer.
    fonts_ = std::move(fonts);
}

QSizeF PainterCanvas::MeasureTextTwips(const QString& text, const CanvasFont& font) const {
    PainterFonts::Font& shown = fonts_->On(font, *device_);
    constexpr qsizetype kTextsKept = 4096; // the labels of the drawings in use; numbers come and go
    auto found = shown.textSizes.constFind(text);
    if (found == shown.textSizes.constEnd()) {
        // Emptying the whole table bounds it without tracking age. It must happen before the
        // insert, whose iterator is read below.
        if (shown.textSizes.size() >= kTextsKept)
            shown.textSizes.clear();
        found = shown.textSizes.insert(text,
                                       QSizeF(shown.metrics.horizontalAdvance(text), shown.metrics.height()));
    }
    // At 96 DPI a text 30 pixels wide gives 30 * 1440 / 96 = 450 twips.
    return {found->width() * kTwipsPerInch / device_->logicalDpiX(),
            found->height() * kTwipsPerInch / device_->logicalDpiY()};
}

double PainterCanvas::snap(double pixels) const {
    if (antialiasing_)
        return pixels;
    const double ratio = devicePixelRatio();
    // Halves go up on both sides of zero, so -0.5 becomes 0, where lround would give -1. With
    // ratio 2, 10.3 becomes floor(21.1) / 2 = 10.5.
    return std::floor(pixels * ratio + 0.5) / ratio;
}

QPointF PainterCanvas::toPixels(QPointF user) const {
    const QPointF twips = ToTwips(user);
    // At 96 DPI, 100 twips are 6.67 pixels and land on 7 when snapped.
    return {snap(twips.x() * device_->logicalDpiX() / kTwipsPerInch),
            snap(twips.y() * device_->logicalDpiY() / kTwipsPerInch)};
}

void PainterCanvas::Draw(const CanvasItem& item) {
    using Kind = CanvasItem::Kind;
    QPainter& p = painter();
    const double ratio = devicePixelRatio();
    const double onePixel = 1.0 / ratio; // one device pixel in the painter's logical units
    // Keeps a pen equally thick in inches: width 1 is 1 pixel at 96 DPI and 6.25 at 600 DPI.
    const double penPixels = item.pen.widthPixels * device_->logicalDpiX() / kPenPixelsPerInch;

    const auto pen = [&] {
        // A width of zero or a fraction still draws one device pixel.
        QPen made(toQColor(item.pen.colour), std::max(penPixels, onePixel));
        made.setCapStyle(Qt::RoundCap);
        made.setJoinStyle(Qt::RoundJoin);
        if (const QList<qreal> dashes = dashPattern(item.pen.style); !dashes.isEmpty()) {
            made.setCapStyle(Qt::FlatCap); // caps would close the gaps
            made.setDashPattern(dashes);
        }
        return made;
    };
    // A box in whole device pixels from the pixel of one corner to the pixel of the other, both included.
    const auto pixelBox = [&](QPointF a, QPointF b) {
        const QPointF from = toPixels(a), to = toPixels(b);
        // The corners may come in any order. Pixels 10 and 14 at ratio 1 give left 10 and width 5,
        // as onePixel counts the last pixel in.
        const double left = snap(std::min(from.x(), to.x())), top = snap(std::min(from.y(), to.y()));
        const double right = snap(std::max(from.x(), to.x())), bottom = snap(std::max(from.y(), to.y()));
        return QRectF(left, top, right - left + onePixel, bottom - top + onePixel);
    };
    const auto ellipseBox = [&]() {
        const QPointF centre = toPixels(item.p1);
        const QSizeF radii = RadiiTwips(item);
        // Radii are rounded apart from the centre, so equal circles keep one size wherever they
        // stand. Each axis uses its own resolution.
        const double rx = snap(radii.width() * pixelsPerTwip());
        const double ry = snap(radii.height() * device_->logicalDpiY() / kTwipsPerInch);
        return QRectF(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
    };

    switch (item.kind) {
    case Kind::Clear: {
        const QSizeF size = SizeTwips() * pixelsPerTwip();
        p.fillRect(QRectF(QPointF(0, 0), size + QSizeF(1, 1)),
                   toQColor(item.fill.value_or(Rgb{255, 255, 255})));
        break;
    }
    case Kind::Line:
        p.setPen(pen());
        p.drawLine(toPixels(item.p1), toPixels(item.p2));
        break;
    case Kind::Box: {
        const QRectF box = pixelBox(item.p1, item.p2);
        if (item.fill)
            p.fillRect(box, toQColor(*item.fill));
        p.setPen(pen());
        p.setBrush(Qt::NoBrush);
        // The outline runs along pixel positions, so the far edges step back one pixel: a box over
        // pixels 10 to 14 is drawn from 10 to 14, not to 15.
        p.drawRect(box.adjusted(0, 0, -onePixel, -onePixel));
        break;
    }
    case Kind::FilledBox:
        p.fillRect(pixelBox(item.p1, item.p2), toQColor(item.fill.value_or(item.pen.colour)));
        break;
    case Kind::Point: {
        const QPointF at = toPixels(item.p1);
        // Up to one and a half device pixels the dot is a single pixel; larger ones become a disc.
        if (penPixels * ratio <= 1.5) {
            p.fillRect(QRectF(at, QSizeF(onePixel, onePixel)), toQColor(item.pen.colour));
        } else if (antialiasing_) {
            p.setPen(Qt::NoPen);
            p.setBrush(toQColor(item.pen.colour));
            p.drawEllipse(at + QPointF(onePixel / 2, onePixel / 2), penPixels / 2, penPixels / 2);
        } else {
            fillDisc(p, at, penPixels, toQColor(item.pen.colour));
        }
        break;
    }
    case Kind::Circle:
        p.setPen(pen());
        if (item.fill)
            p.setBrush(toQColor(*item.fill));
        else
            p.setBrush(Qt::NoBrush);
        p.drawEllipse(ellipseBox());
        break;
    case Kind::Arc: {
        constexpr double turn = 2 * std::numbers::pi;
        // fmod keeps the sign, so an end before the start gains a turn: from 3π/2 to π/2 gives -π,
        // then π. Equal angles give a full circle, and the tolerance catches differences left by
        // rounding.
        double span = std::fmod(item.endRadians - item.startRadians, turn);
        if (span <= 1e-9)
            span += turn;
        const auto sixteenths = [](double radians) {
            // Qt takes arc angles in sixteenths of a degree, so a quarter turn is 1440.
            return static_cast<int>(std::lround(radians * 180.0 / std::numbers::pi * 16.0));
        };
        p.setPen(pen());
        p.setBrush(Qt::NoBrush);
        p.drawArc(ellipseBox(), sixteenths(item.startRadians), sixteenths(span));
        break;
    }
    case Kind::Text: {
        const PainterFonts::Font& font = fonts_->On(item.font, *device_);
        const QPointF topLeft = toPixels(item.p1);
        p.setFont(font.qfont);
        p.setPen(toQColor(item.pen.colour));
        // drawText places the baseline, while p1 is the top left corner, hence the ascent.
        p.drawText(QPointF(topLeft.x(), topLeft.y() + font.metrics.ascent()), item.text);
        break;
    }
    }
}

QImage PaintedImage(int widthPixels, int heightPixels, const std::function<void(Canvas&)>& draw,
                    bool antialiasing) {
    // At least one pixel each way, because an image of size zero cannot be painted on.
    QImage image(std::max(1, widthPixels), std::max(1, heightPixels), QImage::Format_RGB32);
    image.setDotsPerMeterX(3780); // 96 DPI: 15 twips a pixel
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    PainterCanvas canvas(image);
    canvas.SetAntialiasing(antialiasing);
    draw(canvas);
    // Painting must end before the image is handed out, and a failure is thrown here instead of
    // being lost in the destructor.
    canvas.Finish();
    return image;
}

} // namespace vorlanta
