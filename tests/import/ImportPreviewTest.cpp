/*
 * Checks the import window's helpers on short literal lines: the column preview of a source, and
 * the name, frequency and gain picked up from header lines or a file name.
 */
#include <gtest/gtest.h>

#include "import/ImportPreview.h"

namespace vorlanta {
namespace {

TEST(ImportPreviewTest, FieldsFillTenColumns) {
    // Mixes CR LF, LF and CR in one text; the final line end adds no fifth line.
    const QByteArray text = "abcdefghijkl;abc; vwxyz\r\nsecond\nthird\rfourth\r\n";
    const QStringList lines = ImportPreviewLines(text, ';', 11);
    ASSERT_EQ(lines.size(), 4);
    // A field shorter than ten characters is padded to ten, so abc gets seven blanks. The twelve
    // letters of the first field are kept whole and push the rest along; the blank before vwxyz is
    // dropped.
    EXPECT_EQ(lines[0], QStringLiteral("abcdefghijklabc       vwxyz"));
    EXPECT_EQ(lines[1], QStringLiteral("second"));
    EXPECT_EQ(lines[3], QStringLiteral("fourth"));
    EXPECT_EQ(ImportPreviewLines(text, ';', 2).size(), 2);
    // The byte B0 is read as Latin-1, and the degree sign counts as one character of the ten.
    EXPECT_EQ(ImportPreviewLines("a\xB0;b", ';', 11)[0], QStringLiteral("a°        b"));
}

TEST(ImportPreviewTest, MsiPickUp) {
    struct Case {
        const char* line;
        bool dipole;
        const char* name;
        const char* frequency;
        const char* gain;
    };
    // With dipole set, 2.15 is added to the gain: 15.85 + 2.15 = 18. The flag alone decides,
    // whether or not the line says dBd. The result uses the decimal separator passed in, here a
    // comma.
    const Case cases[] = {
        {"NAME K742215", true, "K742215", nullptr, nullptr},
        {"FREQUENCY 925", true, nullptr, "925", nullptr},
        {"FREQUENCY 1800 MHz", true, nullptr, "1800 MHz", nullptr},
        {"GAIN 15.85 dBd", true, nullptr, nullptr, "18"},
        {"GAIN 15.85", true, nullptr, nullptr, "18"},
        {"GAIN 15.85 dBd", false, nullptr, nullptr, "15,85"},
        {"GAIN 15,85", false, nullptr, nullptr, "15,85"},
        {"COMMENT x", true, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        PickedUpHeader header;
        PickUpMsiLine(QString::fromLatin1(c.line), c.dipole, QLatin1Char(','), header);
        // "-" stands for a value that was not picked up, which keeps it apart from an empty one.
        EXPECT_EQ(header.antennaName.value_or("-"), c.name ? QString::fromLatin1(c.name) : "-") << c.line;
        EXPECT_EQ(header.frequency.value_or("-"), c.frequency ? QString::fromLatin1(c.frequency) : "-")
            << c.line;
        EXPECT_EQ(header.gain.value_or("-"), c.gain ? QString::fromLatin1(c.gain) : "-") << c.line;
    }
}

TEST(ImportPreviewTest, MakerCsvPickUp) {
    struct Case {
        const char* line;
        int index;
        const char* frequency;
        const char* gain;
    };
    // The frequency is the word before MHz. The gain is the fourth field at index 3, the first
    // line after three header lines; the same text at index 4 gives none.
    const Case cases[] = {
        {"Frequency 925 MHz", 2, "925", nullptr}, {"925 MHz", 0, "925", nullptr},
        {"MHz first", 0, nullptr, nullptr},       {"0,1,0,16.5", 3, nullptr, "16.5"},
        {"0, 1 , 0 , 0.5 ", 3, nullptr, ".5"},    {"0,1,0", 3, nullptr, nullptr},
        {"0,1,0,16.5", 4, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        PickedUpHeader header;
        PickUpMakerCsvLine(QString::fromLatin1(c.line), c.index, true, QLatin1Char(','), header);
        EXPECT_EQ(header.frequency.value_or("-"), c.frequency ? QString::fromLatin1(c.frequency) : "-")
            << c.line;
        EXPECT_EQ(header.gain.value_or("-"), c.gain ? QString::fromLatin1(c.gain) : "-") << c.line;
    }
}

TEST(ImportPreviewTest, AntennaNameFromFileName) {
    // The folder, the extension and the closing _X go; a name without an underscore stays whole.
    EXPECT_EQ(AntennaNameFromFileName("/data/AB12_0900_X.csv"), QStringLiteral("AB12_0900"));
    EXPECT_EQ(AntennaNameFromFileName("C:\\data\\pattern.csv"), QStringLiteral("pattern"));
    EXPECT_EQ(AntennaNameFromFileName("plain"), QStringLiteral("plain"));
}

} // namespace
} // namespace vorlanta
