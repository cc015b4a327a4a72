#pragma once

// A working folder with its Library, an open working copy of a project with embedded patterns, and a
// pattern memory and header texts holding something recognisable, to see what a pattern load changes.

#include <QString>
#include <QStringList>
#include <charconv>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/CurrentPattern.h"
#include "patterns/PatternHeaderTexts.h"
#include "patterns/PatternLookup.h"
#include "platform/db/Database.h"
#include "support/TempWorkingDirectory.h"
#include "support/builders/PatternFileBuilder.h"
#include "support/builders/ProjectBuilder.h"

namespace vorlanta::test {

inline const QString kPatternTestPassword = QStringLiteral("p4tt3rnt3st5only00");

// Values of the patterns already embedded in the project: source 2 and source 3 hold two-cut patterns.
inline float EmbeddedValue(int kol, int record) {
    return 0.01f * static_cast<float>(kol) + 0.0001f * static_cast<float>(record);
}

// Fills every member of a pattern memory with something no pattern file holds.
inline void FillRecognisably(PatternMemory& pattern) {
    PatternCut sevens{};
    sevens.fill(7.0f);
    PatternCut eights{};
    eights.fill(8.0f);
    pattern.ReplaceCuts(sevens, eights);
    Pattern3DRows rows(361);
    for (auto& row : rows) {
        row.values.fill(9.0f);
        row.text = QStringLiteral("earlier record text");
    }
    pattern.Replace3DTable(rows);
    pattern.SetPatternGain(7.5f);
    pattern.VrpChartAngles.fill(-1.0f);
    pattern.VrpChartValues.fill(-2.0f);
    pattern.HrpChartAngles.fill(-3.0f);
    pattern.HrpChartValues.fill(-4.0f);
    pattern.PatternHorizontalBeamwidth = 77.0f;
    pattern.PatternAntennaName = QStringLiteral("earlier antenna");
    pattern.PatternAntennaHeight = 7777.0f;
    pattern.PatternVerticalBeamwidth = 7.7f;
    pattern.PatternDowntilt = 77.7f;
    pattern.PatternFrequency = 777.0f;
    pattern.SetSource(9, QStringLiteral("earlier.vlp"));
}

// Every member of two pattern memories compared, `what` naming the case.
inline void ExpectSamePattern(const PatternMemory& actual, const PatternMemory& expected,
                              const std::string& what) {
    EXPECT_EQ(actual.VrpTable(), expected.VrpTable()) << what;
    EXPECT_EQ(actual.HrpTable(), expected.HrpTable()) << what;
    ASSERT_EQ(actual.Pattern3DTable().size(), expected.Pattern3DTable().size()) << what;
    for (std::size_t phi = 0; phi < actual.Pattern3DTable().size(); ++phi) {
        EXPECT_EQ(actual.Pattern3DTable()[phi].values, expected.Pattern3DTable()[phi].values) << what << phi;
        EXPECT_EQ(actual.Pattern3DTable()[phi].text, expected.Pattern3DTable()[phi].text) << what << phi;
    }
    EXPECT_EQ(actual.PatternGain(), expected.PatternGain()) << what;
    EXPECT_EQ(actual.VrpChartAngles, expected.VrpChartAngles) << what;
    EXPECT_EQ(actual.VrpChartValues, expected.VrpChartValues) << what;
    EXPECT_EQ(actual.HrpChartAngles, expected.HrpChartAngles) << what;
    EXPECT_EQ(actual.HrpChartValues, expected.HrpChartValues) << what;
    EXPECT_EQ(actual.PatternHorizontalBeamwidth, expected.PatternHorizontalBeamwidth) << what;
    EXPECT_EQ(actual.PatternAntennaName, expected.PatternAntennaName) << what;
    EXPECT_EQ(actual.PatternAntennaHeight, expected.PatternAntennaHeight) << what;
    EXPECT_EQ(actual.PatternVerticalBeamwidth, expected.PatternVerticalBeamwidth) << what;
    EXPECT_EQ(actual.PatternDowntilt, expected.PatternDowntilt) << what;
    EXPECT_EQ(actual.PatternFrequency, expected.PatternFrequency) << what;
    EXPECT_EQ(actual.HoldsSourcePattern(), expected.HoldsSourcePattern()) << what;
    EXPECT_EQ(actual.LoadedSourceOrder(), expected.LoadedSourceOrder()) << what;
    EXPECT_EQ(actual.LoadedPatternFile(), expected.LoadedPatternFile()) << what;
}

// A stored value as text: singles in their shortest form ("2.15"), Null as "NULL".
inline std::string ValueText(const db::Value& value) {
    if (value.isNull())
        return "NULL";
    if (value.typeId() == QMetaType::Float) {
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.toFloat()).ptr;
        return std::string(buffer, end);
    }
    return value.toString().toStdString();
}

// The rows of a query as text, one line per row, values parted by "|".
inline std::vector<std::string> QueryRows(db::Database& database, const QString& sql) {
    auto rows = database.OpenRecordset(sql);
    std::vector<std::string> lines;
    if (rows->RecordCount() == 0)
        return lines;
    for (rows->MoveFirst(); !rows->IsEof(); rows->MoveNext()) {
        std::string line;
        for (int i = 0; i < rows->FieldCount(); ++i)
            line += (i > 0 ? "|" : "") + ValueText(rows->Field(i));
        lines.push_back(line);
    }
    return lines;
}

// What the project holds of embedded patterns: every header row, and per Kol the count and sums of the
// point rows (row order included through the rowids).
inline std::vector<std::string> EmbeddedPatterns(db::Database& database) {
    std::vector<std::string> lines =
        QueryRows(database, QStringLiteral("SELECT rowid, * FROM HRP_VRP_header ORDER BY rowid"));
    for (const std::string& line :
         QueryRows(database, QStringLiteral("SELECT Kol, count(*), total(Kol_rek), total(HRP_Angle), "
                                            "total(VRP_Angle), total(F_value), total(rowid * F_value) "
                                            "FROM HRP_VRP GROUP BY Kol ORDER BY Kol")))
        lines.push_back(line);
    return lines;
}

class PatternFixture : public ::testing::Test {
public:
    void SetUp() override {
        std::filesystem::create_directories(library);
        ProjectBuilder builder(4);
        builder.source(1).WithPattern(TwoCutPattern([](int record) { return EmbeddedValue(2, record); }));
        builder.source(2).WithPattern(TwoCutPattern([](int record) { return EmbeddedValue(3, record); }));
        builder.Write(workingCopy, kPatternTestPassword);
        project = db::Database::Open(workingCopy, kPatternTestPassword);
        places.workingDirectory = home.path();
        std::filesystem::create_directories(projectFolder);
        places.projectPath = QString::fromStdString((projectFolder / "site.exp").string());
        FillRecognisably(pattern);
        texts.PatternHeaderText = QStringLiteral("work text");
        texts.PatternHeaderSaved = QStringLiteral("saved header line");
    }
    void TearDown() override {
        if (project)
            project->Close();
    }

    std::filesystem::path Library(const char* name) const { return library / name; }

    TempWorkingDirectory home;
    std::filesystem::path library = home.path() / "Library";
    std::filesystem::path projectFolder = home.path() / "projects"; // where the project file lies
    std::filesystem::path workingCopy = home.path() / "Temp.exp";
    std::shared_ptr<db::Database> project;
    PatternPlaces places;
    PatternMemory pattern;
    PatternHeaderTexts texts;
    QByteArray key = DefaultPatternKey();
};

} // namespace vorlanta::test
