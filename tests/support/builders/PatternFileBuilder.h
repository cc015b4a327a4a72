#pragma once

// Pattern files for tests and benchmarks (pattern library files, type VLP, and three-dimensional
// pattern files, type VL3), written through the program's own writer with values that tell every index
// apart, so that a reader's mix-up of index, record or cut shows.

#include <QByteArray>
#include <array>
#include <filesystem>
#include <functional>
#include <vector>

#include "calc/CurrentPattern.h"
#include "patterns/PatternFileFormat.h"

namespace vorlanta::test {

// The recognisable values the builder writes by default (linear field, all distinct, within 0..1).
float LibraryVerticalValue(int index);   // 0.1 + index / 1000
float LibraryHorizontalValue(int index); // 0.5 + index / 1000
float LibraryVerticalAngle(int index);   // index + 0.25: stored angles differ from the index
float LibraryHorizontalAngle(int index); // index + 0.5
float ThreeDValue(int phi, int theta);   // (181 * PHI + THETA + 1) / 65341

// The header values written by default: "Test panel 1", 1290 mm, 17.5 dBi, 65 and 7.5 degrees, downtilt
// 2, 900 MHz.
PatternHeaderValues DefaultPatternHeader();

// The installation's default key, as the readers take it.
QByteArray DefaultPatternKey();

class PatternFileBuilder {
public:
    PatternHeaderValues header = DefaultPatternHeader();
    QByteArray key = DefaultPatternKey();
    std::function<float(int index)> verticalValue = LibraryVerticalValue;
    std::function<float(int index)> horizontalValue = LibraryHorizontalValue;
    std::function<float(int index)> verticalAngle = LibraryVerticalAngle;
    std::function<float(int index)> horizontalAngle = LibraryHorizontalAngle;
    std::function<float(int phi, int theta)> threeDValue = ThreeDValue;

    PatternFileBuilder& WithHeader(PatternHeaderValues values);
    PatternFileBuilder& WithKey(QByteArray scrambleKey);

    // The cuts and the three-dimensional rows as they are written.
    PatternCut VerticalValues() const;
    PatternCut HorizontalValues() const;
    PatternCut VerticalAngles() const;
    PatternCut HorizontalAngles() const;
    std::vector<std::array<float, 181>> ThreeDValues() const;

    // Writes the file (replacing one of that name).
    void WriteLibraryFile(const std::filesystem::path& path) const;
    void Write3DFile(const std::filesystem::path& path) const;
};

} // namespace vorlanta::test
