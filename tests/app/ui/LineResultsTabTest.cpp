#include <QColor>
#include <QPalette>
#include <QSignalSpy>

#include "platform/ui/Controls.h"
#include "project/ui/ProjectWindowFixture.h"
#include "support/ui/Screenshot.h"

namespace vorlanta::ui {
namespace {

// Two worked-example sources (E = 70.4 / R V/m, S = 1000 E^2 / 377 mW/m2, H = E / 120 pi A/m) on one line,
// the first with line points at 200 m and 50 m (stored in that order), the second with one at 10 m.
class LineResultsTabTest : public test_support::ProjectWindowTest {
protected:
    void SetUp() override {
        ProjectWindowTest::SetUp();
        test::ProjectBuilder builder(0);
        test_support::WorkedExampleLine(builder);
        test_support::WorkedExampleSource(builder.AddSource(QStringLiteral("FM 1"), 1));
        test_support::WorkedExampleSource(builder.AddSource(QStringLiteral("FM 2"), 2));
        builder.AddLinePoint(QStringLiteral("FM 1"), 200.0f);
        builder.AddLinePoint(QStringLiteral("FM 1"), 50.0f);
        builder.AddLinePoint(QStringLiteral("FM 2"), 10.0f);
        open(builder);
    }
    QString cell(int row, const char* field) const {
        return linePoints()
            .data(linePoints().index(row, linePoints().fieldColumn(QString::fromLatin1(field))))
            .toString();
    }
    QColor background(const char* name) const {
        return box(QString::fromLatin1(name))->palette().color(QPalette::Base);
    }
    // FM_S of a source's line points as stored, in ascending distance.
    std::vector<float> storedDensities(const QString& source) {
        auto rows = session().Database().OpenRecordset(
            QStringLiteral("SELECT FM_S FROM Systems2 WHERE Systemname = ? ORDER BY OdlPoziom"), {source});
        std::vector<float> values;
        for (int row = 0; row < rows->RecordCount(); ++row)
            values.push_back(rows->RowField(row, 0).toFloat());
        return values;
    }
};

TEST_F(LineResultsTabTest, TheSelectedLinePointIsComputedOnTab1) {
    clickTab(1);
    QTableView* lineGrid = grid("DBGrid2");
    EXPECT_EQ(focused(), lineGrid);
    EXPECT_TRUE(form->Data3.IsBound());
    ASSERT_EQ(linePoints().rowCount(), 2);
    // In ascending distance, shown in the grid's formats.
    EXPECT_EQ(cell(0, "OdlPoziom"), QStringLiteral("50.00"));
    EXPECT_EQ(cell(1, "OdlPoziom"), QStringLiteral("200.00"));
    for (int column = 0; column < linePoints().columnCount(); ++column)
        EXPECT_EQ(lineGrid->isColumnHidden(column), column != 4 && column != 9) << column;
    for (const char* name :
         {"Frame5_1", "Frame8", "Frame9", "Frame10", "Frame11", "Check1_1", "Command13", "Command15"})
        EXPECT_TRUE(IsVisibleProperty(control(QString::fromLatin1(name)))) << name;

    // The first point, 50 m: E = 1.408 V/m, S = 5.2585 mW/m2, H = 3.735 mA/m.
    struct Shown {
        const char* box;
        const char* text;
    };
    const auto expectShown = [&](std::initializer_list<Shown> shown, const char* where) {
        for (const Shown& s : shown)
            EXPECT_EQ(text(s.box), QString::fromLatin1(s.text)) << where << " " << s.box;
    };
    expectShown({{"Text16_1", "50.00"},
                 {"Text15_1", "90.0"},
                 {"Text14_1", "50"},
                 {"Text17_1", "1.41"},
                 {"Text18_1", "5.259"},
                 {"Text28_1", "3.735"},
                 {"Text7_1", "164.0"},
                 {"Text36_1", "0.00"},
                 {"Text38_1", "0.00"},
                 {"Text41_1", "0.00"},
                 {"Text43_1", "0.00"}},
                "50 m");
    EXPECT_EQ(label("Label37_1")->text(), QStringLiteral("[V/m]"));
    EXPECT_EQ(label("Label38_1")->text(), QStringLiteral("[mW/m  ]"));
    EXPECT_EQ(label("Label54_1")->text(), QStringLiteral("[mA/m]"));
    for (const char* name : {"Text17_1", "Text18_1", "Text28_1", "Text19_1", "Text20_1"})
        EXPECT_EQ(background(name), QColor(255, 255, 192)) << name;
    EXPECT_EQ(cell(0, "FM_S"), QStringLiteral("5.2585")); // stored into the point and shown at once
    EXPECT_EQ(cell(1, "FM_S"), QStringLiteral("0.0000"));

    // Another row: that point is computed and stored.
    clickRow(lineGrid, 1, 4);
    ASSERT_EQ(linePoints().currentRow(), 1);
    expectShown({{"Text16_1", "200.00"}, {"Text14_1", "200"}, {"Text17_1", "352.00"}, {"Text18_1", "0.329"}},
                "200 m");
    EXPECT_EQ(label("Label37_1")->text(), QStringLiteral("[mV/m]"));
    EXPECT_EQ(cell(1, "FM_S"), QStringLiteral("0.3287"));
    // Results written by a recalculation are no change of the user's.
    EXPECT_FALSE(session().HasUnsavedChanges());

    test::SaveScreenshot(*form, QStringLiteral("Form1-tab1-line-results.png"));
    test::SaveScreenshot(*lineGrid, QStringLiteral("Form1-tab1-line-grid.png")); // its captions up close

    // Another source made current while tab 1 is shown: its own line points, and the first source's
    // rows keep their results.
    sources().setCurrentRow(1);
    EXPECT_EQ(form->SelectedSourceCaption(), QStringLiteral("Source - FM 2"));
    ASSERT_EQ(linePoints().rowCount(), 1);
    EXPECT_EQ(cell(0, "OdlPoziom"), QStringLiteral("10.00"));
    expectShown({{"Text16_1", "10.00"}, {"Text17_1", "7.04"}}, "10 m of FM 2");
    const std::vector<float> first = storedDensities(QStringLiteral("FM 1"));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NEAR(first[0], 1000.0 * 1.408 * 1.408 / 377.0, 1e-4);
    EXPECT_NEAR(first[1], 1000.0 * 0.352 * 0.352 / 377.0, 1e-5);

    // Leaving tab 1 releases the line points.
    clickTab(0);
    EXPECT_FALSE(form->Data3.IsBound());
    EXPECT_EQ(linePoints().rowCount(), 0);
}

TEST_F(LineResultsTabTest, ASourceWithoutLinePointsShowsNoResultsOnTab1) {
    // A third source, without line points, becomes current.
    form->Controls().eAddSystem->trigger();
    ASSERT_EQ(sources().currentRow(), 2);
    box(QStringLiteral("Text17_1"))->setText(QStringLiteral("earlier"));
    clickTab(1);
    EXPECT_EQ(linePoints().rowCount(), 0);
    for (const char* name :
         {"Frame5_1", "Frame8", "Frame9", "Frame10", "Frame11", "Check1_1", "Command13", "Command15"})
        EXPECT_FALSE(IsVisibleProperty(control(QString::fromLatin1(name)))) << name;
    EXPECT_EQ(text("Text17_1"), QStringLiteral("earlier")); // nothing computed
}

// The grids and bound boxes show what a recalculation stored into the current source: the bearing box
// and the orientation list follow a move of the source.
TEST_F(LineResultsTabTest, FieldsStoredByARecalculationAreShownAtOnce) {
    QSignalSpy cells(&sources(), &QAbstractItemModel::dataChanged);
    const int bearing = sources().fieldColumn(QStringLiteral("KierObl"));
    clickTab(2);
    typeInto(QStringLiteral("Text48"), QStringLiteral("10")); // the source 10 m east of the line
    QTest::mouseClick(box(QStringLiteral("Text49")), Qt::LeftButton);
    // From (10, 0) to the point (0, 100): atan(-10 / 100) = -5.71 degrees, to two decimals.
    EXPECT_NEAR(field("KierObl").toDouble(), -5.71, 1e-5);
    EXPECT_EQ(text("Text51_2"), FieldText(field("KierObl"), sources().decimalSeparator()));
    bool told = false;
    for (const QList<QVariant>& change : cells) {
        const auto from = change.at(0).value<QModelIndex>();
        const auto to = change.at(1).value<QModelIndex>();
        told =
            told || (from.column() <= bearing && bearing <= to.column() && from.row() <= 0 && 0 <= to.row());
    }
    EXPECT_TRUE(told) << "DBGrid3 was not told of the new bearing";
}

} // namespace
} // namespace vorlanta::ui
