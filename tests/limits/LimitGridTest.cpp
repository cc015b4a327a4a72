#include <gtest/gtest.h>

#include "calc/ReferenceLevels.h"
#include "limits/LimitGrid.h"
#include "limits/LimitsFixture.h"
#include "program/ProgramSettings.h"
#include "support/TempWorkingDirectory.h"

namespace vorlanta {
namespace {

TEST(LimitGridTest, FormulaLabelShowsTheRowsNumbers) {
    const auto row = [](std::optional<float> lim, std::optional<float> a, std::optional<float> b,
                        std::optional<float> fun = 0.0f) {
        return LimitCells{10.0f, lim, fun, a, b};
    };
    const QString first = QStringLiteral("Type function:\n");
    const QString letters = QStringLiteral("Limit = B + E * F ^ (A)\n");
    const struct {
        const char* why;
        std::optional<LimitCells> cells;
        QString expected;
    } cases[] = {
        {"B empty, A negative", row(87.0f, -0.5f, std::nullopt),
         first + letters + QStringLiteral("Limit = 0 +  87 * F ^ (-.5)\n")},
        {"A zero", row(61.0f, 0.0f, std::nullopt),
         first + letters + QStringLiteral("Limit = 0 +  61 * F ^ (0)\n")},
        {"A a half", row(3.0f, 0.5f, 0.0f), first + letters + QStringLiteral("Limit = 0 +  3 * F ^ (.5)\n")},
        {"negative B and E", row(-1.5f, 1.0f, -2.25f),
         first + letters + QStringLiteral("Limit =-2.25 + -1.5 * F ^ (1)\n")},
        {"Fun 1", row(87.0f, 0.0f, 0.0f, 1.0f), first},
        {"Fun empty", row(87.0f, 0.0f, 0.0f, std::nullopt), first},
        {"no row", std::nullopt, first},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LimitFormulaText(c.cells), c.expected) << c.why;
}

TEST(LimitGridTest, KeyFilterPassesNumberKeysAndDropsTheRestWithABeep) {
    for (int code = 0; code < 256; ++code) {
        const bool passes = (code >= '0' && code <= '9') || code == ',' || code == '-' || code == '.' ||
                            code == 13 || code == 27 || code == '%' || code == '&' || code == '\'' ||
                            code == '(';
        bool beep = false;
        EXPECT_EQ(FilterLimitGridKey(code, &beep), passes ? code : 0) << code;
        EXPECT_EQ(beep, !passes) << code;
    }
    EXPECT_EQ(FilterLimitGridKey(8), 0); // Backspace too
}

TEST(LimitGridTest, RecordSourcesAsTheGridsAreBoundToThem) {
    EXPECT_EQ(LimitRecordSource(LimitTab::Public), QStringLiteral("SELECT *  FROM Pub  ORDER BY Fre ;"));
    EXPECT_EQ(LimitRecordSource(LimitTab::Occupational),
              QStringLiteral("SELECT *  FROM Occ  ORDER BY Fre ;"));
}

TEST(LimitGridTest, ReloadTakesTheRowsSortedAndLeavesTheRecordsetWhereItWas) {
    test::TempWorkingDirectory home;
    const QString password = DefaultDatabasePassword();
    const auto path = home.path() / "Edit.def";
    test::WriteLimitsFile(path, password,
                          {{10.0f, 87.0f, -0.5f}, {400.0f, 28.0f, 0.0f}, {2000.0f, 1.375f, 0.5f, 0.0f}},
                          {{300000.0f, 70.0f, 0.0f}});
    auto database = db::Database::Open(path, password);
    auto pub = database->OpenRecordset(LimitRecordSource(LimitTab::Public));
    // The 400 MHz row's F becomes 5000: the set keeps its order, the table in memory is sorted.
    pub->MoveFirst();
    pub->MoveNext();
    pub->Edit();
    pub->SetField(QStringLiteral("Fre"), 5000.0f);
    pub->Update();
    ASSERT_EQ(pub->AbsolutePosition(), 1);

    LimitsInForce limits;
    limits.UseIcnirpLimits = false;
    ReloadLimitTable(limits, LimitTab::Public, *pub);
    EXPECT_EQ(pub->AbsolutePosition(), 1);
    ASSERT_EQ(limits.PublicLimitRows, 3);
    EXPECT_EQ(limits.PublicLimitTable[1].Fre, 2000.0f);
    EXPECT_EQ(limits.PublicLimitTable[2].Fre, 5000.0f);
    EXPECT_EQ(limits.PublicLimitTable[0].Par2, 0.0f); // empty B
    EXPECT_DOUBLE_EQ(PublicFieldLimit(limits, 100), 13.75);
    EXPECT_EQ(limits.OccupationalLimitRows, 0); // the other tab's table is not touched

    // A table without rows keeps one row of zeros and counts none.
    database->Execute(QStringLiteral("DELETE FROM Occ"));
    auto occ = database->OpenRecordset(LimitRecordSource(LimitTab::Occupational));
    limits.OccupationalLimitRows = 7;
    ReloadLimitTable(limits, LimitTab::Occupational, *occ);
    EXPECT_EQ(limits.OccupationalLimitRows, 0);
    ASSERT_EQ(limits.OccupationalLimitTable.size(), 1u);
    EXPECT_EQ(limits.OccupationalLimitTable[0].Fre, 0.0f);
    occ.reset();
    pub.reset();
    database->Close();
}

} // namespace
} // namespace vorlanta
