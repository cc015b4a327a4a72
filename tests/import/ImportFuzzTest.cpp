/*
 * Feeds damaged source files to the five pattern imports and accepts two results: a written file
 * that reads back, or an Error that leaves the destination untouched. Each Kind pairs a valid text
 * with the import that takes it; every round mutates that text, resets the destination and runs
 * the import. One random generator with a fixed seed serves all kinds in turn, so changing the
 * order of kinds or their rounds changes the mutations of those that follow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "import/ImportFixtures.h"
#include "import/ImportSource.h"
#include "import/PatternImports.h"
#include "patterns/PatternFileFormat.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"
#include "support/builders/PatternFileBuilder.h"

namespace vorlanta {
namespace {

using test::JoinLines;

// Mutations of a valid source: bytes flipped, cut anywhere, lines dropped or doubled, random bytes.
QByteArray Mutate(const QByteArray& valid, std::mt19937& random) {
    QByteArray text = valid;
    // A random index below size, or 0 for an empty text, as a distribution from 0 to -1 is
    // undefined.
    const auto at = [&](qsizetype size) {
        return size > 0 ? std::uniform_int_distribution<qsizetype>(0, size - 1)(random) : 0;
    };
    switch (std::uniform_int_distribution<int>(0, 4)(random)) {
    case 0:
        for (int i = 0, n = std::uniform_int_distribution<int>(1, 8)(random); i < n && !text.isEmpty(); ++i)
            text[at(text.size())] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
        break;
    case 1:
        // The new length is below the old one, so at least one byte goes and the text may end up
        // empty.
        text.truncate(at(text.size()));
        break;
    case 2:
    case 3: {
        // With CR LF ends each piece keeps its CR, and the piece after the last LF is empty.
        // Dropping that piece only removes the final LF.
        QList<QByteArray> lines = text.split('\n');
        const qsizetype line = at(lines.size());
        if (random() % 2)
            lines.removeAt(line);
        else
            lines.insert(line, lines[line]);
        text = lines.join('\n');
        break;
    }
    default:
        text = QByteArray(std::uniform_int_distribution<int>(0, 4000)(random), '\0');
        for (char& c : text)
            c = static_cast<char>(random());
    }
    return text;
}

struct Kind {
    const char* name;
    QByteArray valid;
    std::function<void(const std::filesystem::path& source, const std::filesystem::path& destination)> run;
    // Selects the destination's extension, the number of rounds and the reader that checks the
    // result.
    bool threeD = false;
};

TEST(ImportFuzzTest, MutatedSourcesImportOrFailWithTheDestinationUntouched) {
    test::TempWorkingDirectory home;
    const QByteArray key = test::DefaultPatternKey();
    const PatternHeaderValues header{QStringLiteral("Fuzz"), {}, QStringLiteral("17"), {}, {}, {},
                                     QStringLiteral("900")};
    // Stays between 0.5 and 1.5, so it is valid both as a plain value and as an attenuation in dB.
    const auto smooth = [](int k) { return 1.0 + 0.5 * std::sin(k * 0.1); };
    const QByteArray maker = JoinLines(test::MakerCsvLines(smooth));
    const std::vector<Kind> kinds = {
        {"HRP/VRP CSV", JoinLines(test::HrpVrpCsvLines(smooth, smooth)),
         [&](auto& s, auto& d) { ImportHrpVrpFile(s, d, header, ';', key); }},
        {"maker CSV pair", maker,
         [&](auto& s, auto& d) {
             // The first file of the pair stays good; the mutated source takes the place of the
             // second, the elevation file.
             test::WriteBytes(home.file("good.csv"), maker);
             ImportMakerCsvPair(home.file("good.csv"), s, d, header, ',', key);
         }},
        {"Kathrein MSI", JoinLines(test::MsiLines(6, ' ', smooth, smooth)),
         [&](auto& s, auto& d) { ImportMsiFile(s, d, header, 6, ' ', key); }},
        {"Andrew MSI", JoinLines(test::MsiLines(9, '\t', smooth, smooth)),
         [&](auto& s, auto& d) { ImportMsiFile(s, d, header, 9, '\t', key); }},
        {"F(THETA, PHI) CSV", JoinLines(test::ThreeDCsvLines([](int p, int t) { return 1.0 + p + t; })),
         [&](auto& s, auto& d) { ImportThreeDFile(s, d, header, ';', key); }, true},
    };
    std::mt19937 random(20240518);
    const auto source = home.file("source.txt");
    for (const Kind& kind : kinds) {
        const auto destination = home.file(kind.threeD ? "out.vl3" : "out.vlp");
        // A 3D source has 65,341 points against a few hundred lines in the others, so it gets
        // fewer rounds.
        const int rounds = kind.threeD ? 25 : 150;
        for (int round = 0; round < rounds; ++round) {
            test::WriteBytes(source, Mutate(kind.valid, random));
            test::WriteBytes(destination, "previous file");
            try {
                // Reading back happens inside the same try: if the written file cannot be read,
                // the handler finds the destination changed and the test fails.
                kind.run(source, destination);
                // What was written reads back.
                if (kind.threeD)
                    ReadPattern3DFile(destination);
                else
                    ReadPatternLibraryFile(destination);
            } catch (const WrongImportData&) {
                ASSERT_EQ(test::ReadBytes(destination), QByteArray("previous file"))
                    << kind.name << " " << round;
            } catch (const Error& error) {
                ASSERT_FALSE(error.description().isEmpty()) << kind.name;
                ASSERT_EQ(test::ReadBytes(destination), QByteArray("previous file"))
                    << kind.name << " " << round << ": " << error.description().toStdString();
            }
        }
        // No temporary left beside the destination.
        for (const std::string& name : test::FolderEntries(home.path()))
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
}

} // namespace
} // namespace vorlanta
