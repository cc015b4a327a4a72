/*
 * Feeds text and files to the curve import and compares the points, the y maximum and the label
 * that come back. In the first test rows go out through SourceLineCsvText and return through
 * ParseCurveText, so export and import must agree on the format. Tables of small texts then fix
 * what is tolerated and what throws Error, and a seeded loop checks that damaged exports end in
 * one of these two ways.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <random>

#include "charts/CurveImport.h"
#include "line/LineCsv.h"
#include "platform/Error.h"
#include "support/TempWorkingDirectory.h"

namespace vorlanta {
namespace {

TEST(CurveImport, ReadsTheLineResultsExportBack) {
    const std::vector<std::pair<float, float>> rows = {
        {0, 0}, {50, 5.258525f}, {100, 1.314631f}, {150, .5842806f}};
    const QString text = SourceLineCsvText(rows, QLatin1Char(';')) + QStringLiteral("\r\n");
    const ImportedCurve curve =
        ParseCurveText(text.toLatin1(), QLatin1Char(';'), QStringLiteral("Site A.CSV"));
    ASSERT_EQ(curve.x.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_FLOAT_EQ(curve.x[i], rows[i].first) << i;
        EXPECT_FLOAT_EQ(curve.y[i], rows[i].second) << i;
    }
    EXPECT_FLOAT_EQ(curve.yMaximum, 5.258525f); // not rounded
    EXPECT_EQ(curve.label, QStringLiteral("Site A"));
}

TEST(CurveImport, SeparatorsDecimalCommasLineEndsAndLabels) {
    struct Case {
        const char* text;
        char separator;
        std::vector<float> x, y;
    };
    const Case cases[] = {
        {"h\r\n12,5;3\r\n", ';', {12.5f}, {3}},   {"h\r\n12,5,3\r\n", ',', {12}, {5.3f}},
        {"h\n1;2\n3;4\n", ';', {1, 3}, {2, 4}},   {"h\r1;2\r3;4\r", ';', {1, 3}, {2, 4}},
        {"h\r\n1;2\r\n3;4", ';', {1, 3}, {2, 4}}, {"h\r\n 1 ; 2 ;x\r\nabc;\r\n\r\n\r\n", ';', {1, 0}, {2, 0}},
        {"only a header", ';', {}, {}},           {"h\r\n-1E2;2.5D1\r\n", ';', {-100}, {25}},
    };
    for (const Case& c : cases) {
        const ImportedCurve curve = ParseCurveText(c.text, QLatin1Char(c.separator), QStringLiteral("a.csv"));
        EXPECT_EQ(curve.x, c.x) << c.text;
        ASSERT_EQ(curve.y.size(), c.y.size()) << c.text;
        for (std::size_t i = 0; i < c.y.size(); ++i)
            EXPECT_FLOAT_EQ(curve.y[i], c.y[i]) << c.text;
    }
    // Only one closing .csv is dropped, in upper or lower case; another extension stays in the
    // label.
    EXPECT_EQ(ImportedCurveLabel(QStringLiteral("X.CSV")), QStringLiteral("X"));
    EXPECT_EQ(ImportedCurveLabel(QStringLiteral("a.csv.csv")), QStringLiteral("a.csv"));
    EXPECT_EQ(ImportedCurveLabel(QStringLiteral("a.b.txt")), QStringLiteral("a.b.txt"));
    // In order: an empty line with data after it, a line without the separator, a y above the
    // largest float (about 3.4e38) and an x beyond even double.
    for (const char* bad : {"h\r\n1;2\r\n\r\n3;4\r\n", "h\r\n1 2\r\n", "h\r\n1;1e39\r\n", "h\r\n1e400;1\r\n"})
        EXPECT_THROW(ParseCurveText(bad, QLatin1Char(';'), QStringLiteral("a.csv")), Error) << bad;
}

TEST(CurveImport, FailsClearlyOnUnreadableFiles) {
    test::TempWorkingDirectory home;
    EXPECT_THROW(
        ReadCurveFile(QString::fromStdString((home.path() / "missing.csv").string()), QLatin1Char(';')),
        Error);
    // A directory exists but is no readable file; it must give Error just as a missing file does.
    EXPECT_THROW(ReadCurveFile(QString::fromStdString(home.path().string()), QLatin1Char(';')), Error);
}

// Mutated exports: either one whole curve or an error, never a crash or a hang.
TEST(CurveImport, SurvivesMutatedFiles) {
    std::vector<std::pair<float, float>> rows;
    for (int i = 0; i < 40; ++i)
        rows.emplace_back(i * 2.5f, 1000.0f / (1 + i));
    const QByteArray base = SourceLineCsvText(rows, QLatin1Char(';')).toLatin1();
    // The fixed seed gives the same 2000 texts on each run, 400 for each kind of damage, so a
    // failure can be repeated.
    std::mt19937 random(1601);
    for (int round = 0; round < 2000; ++round) {
        QByteArray text = base;
        switch (round % 5) {
        case 0:
            for (int k = 0; k < 5; ++k)
                text[static_cast<qsizetype>(random() % text.size())] = static_cast<char>(random() % 256);
            break;
        case 1:
            text.truncate(static_cast<qsizetype>(random() % text.size()));
            break;
        case 2: {
            QList<QByteArray> lines = text.split('\n');
            lines.removeAt(static_cast<qsizetype>(random() % lines.size()));
            text = lines.join('\n');
            break;
        }
        case 3: {
            QList<QByteArray> lines = text.split('\n');
            const auto at = static_cast<qsizetype>(random() % lines.size());
            lines.insert(at, lines[at]);
            text = lines.join('\n');
            break;
        }
        default:
            text.resize(static_cast<qsizetype>(random() % 300));
            for (char& c : text)
                c = static_cast<char>(random() % 256);
        }
        try {
            const ImportedCurve curve = ParseCurveText(text, QLatin1Char(';'), QStringLiteral("m.csv"));
            EXPECT_EQ(curve.x.size(), curve.y.size());
            // A NaN maximum would fail here too, since it compares false with 0.
            EXPECT_GE(curve.yMaximum, 0.0f);
        } catch (const Error& error) {
            EXPECT_FALSE(error.description().isEmpty());
        }
    }
}

} // namespace
} // namespace vorlanta
