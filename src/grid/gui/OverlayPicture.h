#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <filesystem>

#include "grid/GridResult.h"
#include "grid/ScaleColors.h"

namespace vorlanta {

// The picture that the map page lays over the online map: the cells of the last grid run on white, cells
// within a validity radius grey. With grid lines: 10000 x 8000 twips, the cells in (500, 500)-(7500, 7500)
// and the colour bar in (8000, 500)-(8500, 7500); without: 7000 x 7000 twips of cells alone. A "Max scale"
// of 0 colours the cells against 1.
QImage OverlayImage(const GridResult& result, const ScaleColorTable& colours, float scaleMaximum,
                    bool gridLines);

// "0000000674524E53FFFFFFFFFFFF9EBD4B32": the transparency chunk that makes white transparent, its CRC-32
// worked out from its type and data.
QString TransparencyChunkHex();

// The image as an 8-bit truecolour PNG (no palette, no sRGB, gAMA or cHRM chunk), in memory. Fails
// (vorlanta::Error) when the encoder does.
QByteArray EncodeOverlayPng(const QImage& image);

// The PNG edited for the page: the chunks sRGB, gAMA and cHRM cut out, the transparency chunk inserted
// right after IHDR, and CR LF appended after IEND. Walks the chunks; fails (vorlanta::Error) on bytes that
// are not a well-formed PNG.
QByteArray PatchOverlayChunks(const QByteArray& png);

// Writes "test.bmp" and "test.png" of the overlay into `folder`, each replaced whole. Fails
// (vorlanta::Error) when a file cannot be written.
void WriteOverlayFiles(const QImage& image, const std::filesystem::path& folder);

} // namespace vorlanta
