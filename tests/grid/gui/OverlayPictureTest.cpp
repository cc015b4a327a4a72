/*
 * Checks the path from a grid result to the overlay files: the grid is painted to an image,
 * encoded as PNG, its chunks are patched, and the files are written. The patch is tested on real
 * encoder output, on a list of chunks built by hand and on damaged bytes, where an Error is an
 * accepted outcome. The tests share one small worked grid, whose colours and sizes are known in
 * advance.
 */
#include <QImage>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include "grid/gui/OverlayPicture.h"
#include "platform/Error.h"
#include "support/TempWorkingDirectory.h"

namespace vorlanta {
namespace {

GridResult WorkedGrid() {
    // Side 20 at step 10 gives 3 points a side, so the loops below fill indexes 0 to 2. Ref takes
    // the column first, while the table is written row by row; -1 marks a point within a radius.
    GridResult result = MakeGridResult(20, 10, 2.0f);
    const float cells[3][3] = {
        {3.491989f, 6.901814f, 3.697401f}, {6.901814f, -1, 8.216446f}, {3.697401f, 8.216446f, -1}};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            result.Ref(k, r) = cells[r][k];
    return result;
}

// Lays out one PNG chunk: four length bytes, highest first, the type letters, the data and four
// CRC bytes. The length counts the data alone, so a chunk is 12 bytes longer than its data.
QByteArray Chunk(const char* type, const QByteArray& data) {
    QByteArray chunk;
    const quint32 length = static_cast<quint32>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk += static_cast<char>((length >> shift) & 0xFF);
    chunk += type;
    chunk += data;
    chunk += QByteArray(4, '\0'); // the patch keeps CRCs as they are; these chunks are cut anyway
    return chunk;
}

TEST(OverlayPicture, TransparencyChunkIsFixed) {
    EXPECT_EQ(TransparencyChunkHex(), QStringLiteral("0000000674524E53FFFFFFFFFFFF9EBD4B32"));
}

TEST(OverlayPicture, PngHasTheTransparencyChunkAfterItsHeader) {
    ScaleColorTable colours;
    BuildScaleColors(colours, 0);
    const GridResult grid = WorkedGrid();
    const QImage ticked = OverlayImage(grid, colours, 10.0f, true);
    // The picture of 10000 x 8000 twips at 15 a pixel is 667 x 533 pixels; unticked, the 7000-twip
    // square alone is left, 467 pixels a side.
    EXPECT_EQ(ticked.size(), QSize(667, 533));
    const QImage plain = OverlayImage(grid, colours, 10.0f, false);
    EXPECT_EQ(plain.size(), QSize(467, 467));

    const QByteArray png = PatchOverlayChunks(EncodeOverlayPng(ticked));
    // The signature takes 8 bytes and the header chunk 4 + 4 + 13 + 4 = 25, so the chunk after it
    // starts at offset 33.
    EXPECT_EQ(png.mid(33, 18).toHex().toUpper(), QByteArray("0000000674524E53FFFFFFFFFFFF9EBD4B32"));
    for (const char* type : {"sRGB", "gAMA", "cHRM", "PLTE"})
        EXPECT_FALSE(png.contains(type)) << type;
    EXPECT_TRUE(png.endsWith(QByteArray("IEND\xAE\x42\x60\x82\r\n", 10)));

    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(png, "PNG"));
    EXPECT_EQ(decoded.size(), QSize(667, 533));
    EXPECT_EQ(qAlpha(decoded.pixel(10, 10)), 0) << "white is transparent";
    // Cell (2, 1) of the ticked picture: x 500 + 2 x 7000/3 .. and y 7500 - 7000/3 .. twips.
    const QRgb cell = decoded.pixel((500 + 2 * 7000 / 3 + 1000) / 15, (7500 - 7000 / 3 - 1000) / 15);
    EXPECT_EQ(qAlpha(cell), 255);
    EXPECT_EQ(QColor(cell).rgb(), QColor(150, 50, 50).rgb());
    const QRgb near = decoded.pixel((500 + 7000 / 3 + 1000) / 15, (7500 - 7000 / 3 - 1000) / 15);
    EXPECT_EQ(QColor(near).rgb(), QColor(150, 150, 150).rgb()) << "cells within a radius are grey";
    EXPECT_EQ(QColor(decoded.pixel(8200 / 15, 7400 / 15)).rgb(), QColor(255, 255, 255).rgb())
        << "the bar's lowest band is white";
    EXPECT_EQ(QColor(decoded.pixel(8200 / 15, 600 / 15)).rgb(), QColor(120, 0, 0).rgb());

    // A "Max scale" of 0 colours the cells as 1 does.
    EXPECT_EQ(OverlayImage(grid, colours, 0.0f, false), OverlayImage(grid, colours, 1.0f, false));
}

TEST(OverlayPicture, PatchCutsColourChunksAndWalksTheList) {
    const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    const QByteArray ihdr = Chunk("IHDR", QByteArray(13, '\1'));
    // A data byte that spells a chunk type must not be taken for one.
    const QByteArray text = Chunk("tEXt", QByteArray("sRGBgAMA"));
    const QByteArray png = signature + ihdr + Chunk("sRGB", QByteArray(1, '\0')) +
                           Chunk("gAMA", QByteArray(4, '\0')) + Chunk("cHRM", QByteArray(32, '\0')) + text +
                           Chunk("IDAT", QByteArray(5, 'x')) + Chunk("IEND", {});
    const QByteArray patched = PatchOverlayChunks(png);
    // The chunks cut take 12 + 1, 12 + 4 and 12 + 32 bytes, 73 together; the transparency chunk
    // adds 18 and the closing line break 2.
    EXPECT_EQ(patched.size(), png.size() - 73 + 18 + 2);
    EXPECT_EQ(patched.mid(33, 18).toHex().toUpper(), QByteArray("0000000674524E53FFFFFFFFFFFF9EBD4B32"));
    EXPECT_TRUE(patched.contains(text));
}

TEST(OverlayPicture, MalformedPngsAreRefusedWithoutACrash) {
    ScaleColorTable colours;
    BuildScaleColors(colours, 1);
    const QByteArray good = EncodeOverlayPng(OverlayImage(WorkedGrid(), colours, 10.0f, false));
    QRandomGenerator random(17);
    int refused = 0;
    for (int round = 0; round < 500; ++round) {
        QByteArray bytes = good;
        const int kind = round % 3;
        if (kind == 0)
            bytes.truncate(static_cast<qsizetype>(random.bounded(static_cast<quint32>(bytes.size()))));
        // One to four bytes are overwritten within the first 64, where the signature, the header
        // chunk and the start of the following chunk lie. The fixed seed repeats the same damage
        // in each test run.
        for (int flips = 0; flips < 1 + round % 4; ++flips)
            bytes[static_cast<qsizetype>(
                random.bounded(static_cast<quint32>(qMin<qsizetype>(bytes.size(), 64))))] =
                static_cast<char>(random.bounded(256));
        try {
            const QByteArray patched = PatchOverlayChunks(bytes);
            EXPECT_TRUE(patched.endsWith("\r\n"));
        } catch (const Error& error) {
            EXPECT_FALSE(error.description().isEmpty());
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
    for (const QByteArray& bad : {QByteArray(), QByteArray("\x89PNG\r\n\x1a\n", 8), QByteArray("GIF89a")})
        EXPECT_THROW(PatchOverlayChunks(bad), Error);
}

TEST(OverlayPicture, FilesAreWrittenWholeOrNotAtAll) {
    test::TempWorkingDirectory home;
    ScaleColorTable colours;
    BuildScaleColors(colours, 0);
    const QImage image = OverlayImage(WorkedGrid(), colours, 10.0f, true);
    WriteOverlayFiles(image, home.path());
    QImage bitmap;
    ASSERT_TRUE(bitmap.load(QString::fromStdString((home.path() / "test.bmp").string())));
    EXPECT_EQ(bitmap.size(), QSize(667, 533));
    EXPECT_TRUE(std::filesystem::exists(home.path() / "test.png"));
    // A folder that does not exist is not created: the write fails with an Error.
    EXPECT_THROW(WriteOverlayFiles(image, home.path() / "missing" / "folder"), Error);
}

} // namespace
} // namespace vorlanta
