/*
 * Paints the grid's cells as an image and turns it into the two overlay files. OverlayImage makes
 * the picture; WriteOverlayFiles takes it, saves a bitmap in memory, encodes a PNG with libpng and
 * passes that through PatchOverlayChunks before either file is written. The transparency is added
 * to the finished PNG bytes, not by the encoder, so the bitmap does not have it.
 */
#include "grid/gui/OverlayPicture.h"

#include <QBuffer>
#include <QtEndian>
#include <array>
#include <png.h>
#include <vector>

#include "grid/GridMap.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/gui/PainterCanvas.h"

namespace vorlanta {

namespace {

constexpr int kTwipsPerPixel = 15;

// Rounds to the nearest pixel: 10000 twips give 667, 8000 give 533 and 7000 give 467.
int Pixels(int twips) {
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

// The reflected CRC-32 that PNG uses, worked out a byte at a time. The table is rebuilt on each
// call, which costs little for the ten bytes it is used on here.
quint32 Crc32(const unsigned char* bytes, std::size_t count) {
    std::array<quint32, 256> table{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 entry = i;
        for (int bit = 0; bit < 8; ++bit)
            entry = (entry & 1u) ? (entry >> 1) ^ 0xEDB88320u : entry >> 1;
        table[i] = entry;
    }
    quint32 crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < count; ++i)
        crc = (crc >> 8) ^ table[(crc ^ bytes[i]) & 0xFFu];
    return ~crc;
}

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<QByteArray*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

void PngFlush(png_structp) {}

// libpng requires that an error handler does not return. This one keeps the message in the
// caller's string, then jumps to the setjmp in EncodeOverlayPng, which frees the structs and
// throws.
[[noreturn]] void PngError(png_structp png, png_const_charp message) {
    auto* text = static_cast<QString*>(png_get_error_ptr(png));
    if (text)
        *text = QString::fromLatin1(message);
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

} // namespace

QImage OverlayImage(const GridResult& result, const ScaleColorTable& colours, float scaleMaximum,
                    bool gridLines) {
    const int width = gridLines ? 10000 : 7000;
    const int height = gridLines ? 8000 : 7000;
    return PaintedImage(Pixels(width), Pixels(height), [&](Canvas& canvas) {
        const double origin = gridLines ? 500.0 : 0.0;
        float maximum = scaleMaximum;
        if (gridLines)
            DrawScaleLegend(canvas, colours, maximum, 1, 0, QLatin1Char('.'));
        // Replaced after the legend is drawn, so the legend still gets the maximum as given.
        // Against 0, CellColourIndex would put every positive value at entry 1000.
        if (maximum == 0.0f)
            maximum = 1.0f;
        DrawGridCells(canvas, result, colours, maximum, 0, result.cells - 1, kNearFieldGrey, origin);
    });
}

QString TransparencyChunkHex() {
    const unsigned char typeAndData[] = {116, 82, 78, 83, 255, 255, 255, 255, 255, 255};
    const quint32 crc = Crc32(typeAndData, sizeof typeAndData);
    // The text opens with the data length, 6, which the CRC does not cover. QString::number writes
    // no leading zeros; these bytes give all eight digits.
    return QStringLiteral("0000000674524E53FFFFFFFFFFFF") + QString::number(crc, 16).toUpper();
}

QByteArray EncodeOverlayPng(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray out;
    QString failure;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, PngError, PngWarning);
    if (!png)
        throw Error(QStringLiteral("The overlay picture cannot be encoded."));
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw Error(QStringLiteral("The overlay picture cannot be encoded."));
    }
    // Made before setjmp, so that a jump back does not skip its destructor.
    std::vector<png_bytep> rows(static_cast<std::size_t>(rgb.height()));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw Error(QStringLiteral("The overlay picture cannot be encoded: %1").arg(failure));
    }
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rgb.width()), static_cast<png_uint_32>(rgb.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The pointers lead into rgb's own pixels, so rgb must stay alive and unchanged until the
    // image is written.
    for (int y = 0; y < rgb.height(); ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(rgb.constScanLine(y));
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

QByteArray PatchOverlayChunks(const QByteArray& png) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    const auto malformed = [] {
        return Error(QStringLiteral("The overlay picture is not a valid PNG file."));
    };
    if (!png.startsWith(signature))
        throw malformed();
    QByteArray out = signature;
    const QByteArray chunk = QByteArray::fromHex(TransparencyChunkHex().toLatin1());
    qsizetype at = signature.size();
    bool first = true;
    bool ended = false;
    while (at < png.size() && !ended) {
        // A chunk takes at least 12 bytes: length, type and CRC, 4 each. This test also keeps the
        // subtraction in the next one from going below 0.
        if (png.size() - at < 12)
            throw malformed();
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        if (length > static_cast<quint32>(png.size() - at - 12))
            throw malformed();
        const QByteArray type = png.mid(at + 4, 4);
        const qsizetype total = 12 + static_cast<qsizetype>(length);
        if (first && type != "IHDR")
            throw malformed();
        // An existing tRNS is dropped too, so that the inserted one is the only one. The other
        // chunks are copied whole, with their CRCs unchecked.
        if (type != "sRGB" && type != "gAMA" && type != "cHRM" && type != "tRNS")
            out += png.mid(at, total);
        // Placed after IHDR, the chunk comes before the image data, as PNG requires. An IHDR has
        // 13 data bytes, so the walk goes on from 8 + 25 = 33.
        if (first)
            out += chunk;
        first = false;
        ended = type == "IEND";
        at += total;
    }
    // Reached without IEND when the data stops early, even right after the signature. Bytes that
    // follow IEND are not copied.
    if (!ended)
        throw malformed();
    out += "\r\n";
    return out;
}

void WriteOverlayFiles(const QImage& image, const std::filesystem::path& folder) {
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
        throw Error(QStringLiteral("The overlay picture cannot be made."));
    // Both files are complete in memory before the first write, so a failed encoding leaves the
    // folder as it was.
    const QByteArray png = PatchOverlayChunks(EncodeOverlayPng(image));
    files::WriteFileAtomically(folder / "test.bmp", bitmap);
    files::WriteFileAtomically(folder / "test.png", png);
}

} // namespace vorlanta
