#include <gtest/gtest.h>

#include <cmath>

#include "calc/PointCalculation.h"
#include "calc/ui/ResultDisplay.h"
#include "support/WorkedExample.h"

namespace vorlanta {
namespace {

const Rgb kGrey{224, 224, 224};
const Rgb kPaleYellow{255, 255, 192};
const Rgb kOrange{255, 192, 128};

TEST(ResultDisplay, ComplianceBoxColourRule) {
    struct Case {
        int copy;
        bool raised;
        Rgb colour;
    };
    const Case cases[] = {
        {0, false, kGrey},
        {1, false, kPaleYellow}, // the read-only mirror on the selected-source tab
        {0, true, kOrange},
        {1, true, kOrange},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComplianceBoxColor(c.copy, c.raised), c.colour) << c.copy << " " << c.raised;
}

// The colours of both boxes after real calculations of the worked example and its variants: the
// indicators a calculation returns choose each box's colour on their own.
TEST(ResultDisplay, BoxColoursFollowTheCalculatedIndicators) {
    struct Case {
        const char* name;
        CalculationTab tab;
        float Pnad; // W
        float Vteta;
        float Hfi; // dB
        Rgb publicBox, occupationalBox;
    };
    const Case cases[] = {
        // FF 1: both distances equal their floors and are not raised.
        {"worked example, main tab", CalculationTab::Sources, 100, 1, 0, kGrey, kGrey},
        {"worked example, selected source", CalculationTab::SelectedSource, 100, 1, 0, kPaleYellow,
         kPaleYellow},
        // FF 0: both distances 0, raised to their floors.
        {"no radiation towards the point, main tab", CalculationTab::Sources, 100, 0, 0, kOrange, kOrange},
        {"no radiation towards the point, selected source", CalculationTab::SelectedSource, 100, 0, 0,
         kOrange, kOrange},
        // 10 kW: K = 100, floors = validity radius 2.9979 m. FF 0.316: 7.95 m and 3.65 m stay.
        {"strong source, FF 0.316", CalculationTab::SelectedSource, 10000, 1, -10, kPaleYellow, kPaleYellow},
        // FF 0.178: public 704 FF / 28 = 4.47 m stays, occupational 704 FF / 61 = 2.05 m is raised.
        {"strong source, FF 0.178", CalculationTab::SelectedSource, 10000, 1, -15, kPaleYellow, kOrange},
        {"strong source, FF 0.178, main tab", CalculationTab::Sources, 10000, 1, -15, kGrey, kOrange},
    };
    for (const Case& c : cases) {
        CalculationSettings calculation;
        LimitsInForce limits;
        PatternMemory pattern;
        ExposureTotals totals;
        PointCalculationContext context(calculation, limits, pattern, totals);
        SourceRecord source = test::WorkedExampleSource();
        source.Pnad = c.Pnad;
        source.Vteta = c.Vteta;
        source.Hfi = c.Hfi;
        PointRecord point;
        point.OdlPoziom = 100.0f;
        const ComplianceIndicators indicators =
            ComputePointExposure(context, source, point, test::WorkedExampleLine(), c.tab, false).indicators;
        EXPECT_EQ(ComplianceBoxColor(indicators.copy, indicators.publicRaised), c.publicBox) << c.name;
        EXPECT_EQ(ComplianceBoxColor(indicators.copy, indicators.occupationalRaised), c.occupationalBox)
            << c.name;
    }
}

} // namespace
} // namespace vorlanta
