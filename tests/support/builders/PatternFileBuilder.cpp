/*
 * Turns index-to-value functions into the arrays and rows that the pattern writers take. Each cut
 * is sampled afresh from the builder's current functions whenever it is asked for, so a function
 * replaced between two calls changes the next result. The write methods pass those samples on with
 * the header and key and store nothing in the builder.
 */
#include "support/builders/PatternFileBuilder.h"

#include <utility>

namespace vorlanta::test {

namespace {

// Samples 361 entries, indexes 0 to 360 inclusive, so a full turn has both its start and its end
// point.
PatternCut Cut(const std::function<float(int)>& value) {
    PatternCut cut{};
    for (int i = 0; i < 361; ++i)
        cut[i] = value(i);
    return cut;
}

} // namespace

float LibraryVerticalValue(int index) {
    return 0.1f + static_cast<float>(index) / 1000.0f;
}

float LibraryHorizontalValue(int index) {
    return 0.5f + static_cast<float>(index) / 1000.0f;
}

float LibraryVerticalAngle(int index) {
    return static_cast<float>(index) + 0.25f;
}

float LibraryHorizontalAngle(int index) {
    return static_cast<float>(index) + 0.5f;
}

// The + 1 keeps the first value above zero: (0, 0) gives 1 / 65341, and the last point (360, 180)
// gives (65160 + 180 + 1) / 65341 = 1.
float ThreeDValue(int phi, int theta) {
    return static_cast<float>(181 * phi + theta + 1) / 65341.0f;
}

PatternHeaderValues DefaultPatternHeader() {
    PatternHeaderValues values;
    values.antennaName = QStringLiteral("Test panel 1");
    values.antennaHeight = QStringLiteral("1290");
    values.gain = QStringLiteral("17.5");
    values.horizontalBeamwidth = QStringLiteral("65");
    values.verticalBeamwidth = QStringLiteral("7.5");
    values.downtilt = QStringLiteral("2");
    values.frequency = QStringLiteral("900");
    return values;
}

QByteArray DefaultPatternKey() {
    return DefaultPatternScrambleKey().toLatin1();
}

PatternFileBuilder& PatternFileBuilder::WithHeader(PatternHeaderValues values) {
    header = std::move(values);
    return *this;
}

PatternFileBuilder& PatternFileBuilder::WithKey(QByteArray scrambleKey) {
    key = std::move(scrambleKey);
    return *this;
}

PatternCut PatternFileBuilder::VerticalValues() const {
    return Cut(verticalValue);
}

PatternCut PatternFileBuilder::HorizontalValues() const {
    return Cut(horizontalValue);
}

PatternCut PatternFileBuilder::VerticalAngles() const {
    return Cut(verticalAngle);
}

PatternCut PatternFileBuilder::HorizontalAngles() const {
    return Cut(horizontalAngle);
}

std::vector<std::array<float, 181>> PatternFileBuilder::ThreeDValues() const {
    std::vector<std::array<float, 181>> rows(361);
    for (int phi = 0; phi < 361; ++phi)
        for (int theta = 0; theta < 181; ++theta)
            rows[static_cast<std::size_t>(phi)][theta] = threeDValue(phi, theta);
    return rows;
}

// The four cuts share one type, so the compiler would accept them in a wrong order: angles come
// before values, and vertical before horizontal.
void PatternFileBuilder::WriteLibraryFile(const std::filesystem::path& path) const {
    WritePatternLibraryFile(path, header, VerticalAngles(), VerticalValues(), HorizontalAngles(),
                            HorizontalValues(), key);
}

void PatternFileBuilder::Write3DFile(const std::filesystem::path& path) const {
    WritePattern3DFile(path, header, ThreeDValues(), key);
}

} // namespace vorlanta::test
