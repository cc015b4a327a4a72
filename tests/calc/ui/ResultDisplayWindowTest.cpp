#include <QColor>
#include <QGroupBox>
#include <QPalette>

#include "platform/ui/Controls.h"
#include "platform/ui/Twips.h"
#include "project/ui/ProjectWindowFixture.h"

namespace vorlanta::ui {
namespace {

const QString kOutsideModel = QStringLiteral(
    "Receiving point is located outside area appropriate for calculation using model applied in "
    "Vorlanta. This leads to \"0\" values as results of calculations");
const QString kRadiatingNearField = QStringLiteral(
    "Receiving point located in radiating near-field region. The field calculation does not take into "
    "account the antenna size (point-source model is used). Results of calculations may overestimate or "
    "underestimate real values !");
const QString kReactiveNearField =
    QStringLiteral("Observation point is located in inductive near-field region "
                   "in which calculations using Vorlanta are not valid !");
const QColor kRed(255, 0, 0);
const QColor kGrey(224, 224, 224);

// One source on the worked example's line (points along the line at its height, so the distance R from
// the antenna is the distance typed into Text14), E = 7.04 sqrt(EIRP / 1.64) / R.
class ResultDisplayWindowTest : public test_support::ProjectWindowTest {
protected:
    void openSource(float powerW, float frequencyMHz, float antennaSizeM) {
        test::ProjectBuilder builder(0);
        test_support::WorkedExampleLine(builder);
        test_support::WorkedExampleSource(builder.AddSource(QStringLiteral("FM 1"), 1))
            .Set("Pnad", powerW)
            .Set("Fnad", frequencyMHz)
            .Set("MaxSizeAntenna", antennaSizeM);
        builder.AddLinePoint(QStringLiteral("FM 1"), 10.0f);
        builder.AddLinePoint(QStringLiteral("FM 1"), 0.0f);
        open(builder);
    }
    // Types the text into the box, presses Enter and leaves the box for the comments box.
    void enter(const char* name, const char* typed) {
        typeInto(QString::fromLatin1(name), QString::fromLatin1(typed));
        QTest::mouseClick(box(QStringLiteral("Text29")), Qt::LeftButton);
    }
    QColor background(const char* name) const {
        return box(QString::fromLatin1(name))->palette().color(QPalette::Base);
    }
    bool shown(const char* name) const { return IsVisibleProperty(control(QString::fromLatin1(name))); }
};

// E, S and H switch to the smaller unit below 1 V/m, 1000 mW/m2 and 1 A/m. 10 kW: E = 704 / R V/m.
TEST_F(ResultDisplayWindowTest, FieldsAndDensitiesSwitchTheirUnits) {
    openSource(10000.0f, 1000.0f, 0.0f); // wavelength 0.30 m: no note at these distances
    struct Case {
        const char* distance;
        const char* field;
        const char* fieldUnit;
        const char* density;
        const char* densityUnit;
        int squareLeftTwips;
        const char* magnetic;
        const char* magneticUnit;
    };
    const Case cases[] = {
        // 704 V/m, 1,314,631 mW/m2, 1.867 A/m
        {"1", "704.00", "[V/m]", "1314.631", "[W/m  ]", 4730, "1.867", "[A/m]"},
        // 7.04 V/m, 131.463 mW/m2, 18.674 mA/m
        {"100", "7.04", "[V/m]", "131.463", "[mW/m  ]", 4850, "18.674", "[mA/m]"},
        // 70.4 mV/m, 0.0131 mW/m2, 0.187 mA/m
        {"10000", "70.40", "[mV/m]", "0.013", "[mW/m  ]", 4850, "0.187", "[mA/m]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        enter("Text14_0", c.distance);
        EXPECT_EQ(text("Text17_0"), QString::fromLatin1(c.field));
        EXPECT_EQ(label("Label37_0")->text(), QString::fromLatin1(c.fieldUnit));
        EXPECT_EQ(text("Text18_0"), QString::fromLatin1(c.density));
        EXPECT_EQ(label("Label38_0")->text(), QString::fromLatin1(c.densityUnit));
        EXPECT_EQ(label("Label56_0")->x(), Twips(c.squareLeftTwips));
        EXPECT_EQ(text("Text28_0"), QString::fromLatin1(c.magnetic));
        EXPECT_EQ(label("Label54_0")->text(), QString::fromLatin1(c.magneticUnit));
    }

    // The EIRP typed with no transmitter power: 1 W shows in W, 0.9996 W in mW, and so do the corrected
    // EIRP and the ERP (EIRP / 1.64). A box that shows mW is read in mW.
    enter("Text1_0", "0");
    struct Power {
        const char* typed;
        float storedW;
        const char* eirp;
        const char* unit;
        const char* erp;
        const char* erpUnit;
    };
    for (const Power& p : {Power{"1", 1.0f, "1.0", "[W]", "609.8", "[mW]"},
                           Power{"0.9996", 0.9996f, "999.6", "[mW]", "609.5", "[mW]"},
                           Power{"3280", 3.28f, "3.3", "[W]", "2.0", "[W]"}}) {
        SCOPED_TRACE(p.typed);
        enter("Text7_0", p.typed);
        EXPECT_FLOAT_EQ(field("ERP").toFloat(), p.storedW);
        EXPECT_EQ(text("Text7_0"), QString::fromLatin1(p.eirp));
        EXPECT_EQ(label("Label80_0")->text(), QString::fromLatin1(p.unit));
        EXPECT_EQ(text("Text8_0"), QString::fromLatin1(p.eirp));
        EXPECT_EQ(label("Label29_0")->text(), QString::fromLatin1(p.unit));
        EXPECT_EQ(text("Text39_0"), QString::fromLatin1(p.erp));
        EXPECT_EQ(label("Label28_0")->text(), QString::fromLatin1(p.erpUnit));
    }
}

// The angle from the zenith in Text15 of each tab: an antenna 10 m above the point and 10 m away is seen
// at 45 degrees below its horizontal (135.0), a point straight below at 180.0.
TEST_F(ResultDisplayWindowTest, TheAngleFromTheZenithOnEveryTab) {
    openSource(100.0f, 100.0f, 1.0f);
    enter("Text12_0", "12");
    enter("Text14_0", "10");
    EXPECT_EQ(text("Text15_0"), QStringLiteral("135.0"));
    EXPECT_EQ(text("Text16_0"), QStringLiteral("14.14"));
    clickTab(2);
    EXPECT_EQ(text("Text15_2"), QStringLiteral("135.0"));
    EXPECT_EQ(text("Text16_2"), QStringLiteral("14.14"));
    clickTab(1);
    ASSERT_EQ(linePoints().rowCount(), 2);
    EXPECT_EQ(text("Text15_1"), QStringLiteral("180.0")); // the point at 0 m
    EXPECT_EQ(text("Text16_1"), QStringLiteral("10.00"));
    clickRow(grid("DBGrid2"), 1, 4);
    EXPECT_EQ(text("Text15_1"), QStringLiteral("135.0"));
    EXPECT_EQ(text("Text16_1"), QStringLiteral("14.14"));
}

// The notes of the main tab at, just below and just above their thresholds. Antenna 10 m at 100 MHz:
// model start B = 0.62 * 100 * 100 / 299.7925 = 20.681 m, far-field start A = 66.713 m (more than three
// wavelengths, 9 m), so the radiating near field ends at C = A; the field values are suppressed within
// the validity radius, 20.681 m.
TEST_F(ResultDisplayWindowTest, NotesAppearWhereTheirThresholdsSay) {
    openSource(100.0f, 100.0f, 10.0f);
    struct Case {
        const char* antennaSize;
        const char* distance;
        const QString* regionNote; // nullptr: hidden
        bool reactive;             // Frame12 shown, E, S and H red
        const char* field;         // "": suppressed
    };
    const Case cases[] = {
        {"10", "20.68", &kOutsideModel, true, ""},           // below B, and within the validity radius
        {"10", "20.69", &kRadiatingNearField, true, "3.40"}, // just above B
        {"10", "66.71", &kRadiatingNearField, true, "1.06"}, // shown distance just below A
        {"10", "66.72", nullptr, false, "1.06"},             // just above A and C
        // Without an antenna size: B = A = 0 and C is three shown wavelengths, 9.00 m.
        {"0", "8.99", &kRadiatingNearField, false, "7.83"},
        {"0", "9", &kRadiatingNearField, false, "7.82"}, // at C
        {"0", "9.01", nullptr, false, "7.81"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.antennaSize) + " m antenna at " + c.distance + " m");
        enter("Text23_0", c.antennaSize);
        enter("Text14_0", c.distance);
        EXPECT_EQ(shown("Frame7_0"), c.regionNote != nullptr);
        if (c.regionNote) {
            EXPECT_EQ(label("Label81_0")->text(), *c.regionNote);
        }
        EXPECT_EQ(shown("Frame12"), c.reactive);
        for (const char* name : {"Text17_0", "Text18_0", "Text28_0"})
            EXPECT_EQ(background(name), c.reactive ? kRed : kGrey) << name;
        EXPECT_EQ(text("Text17_0"), QString::fromLatin1(c.field));
        if (c.reactive) {
            EXPECT_EQ(label("Label98_0")->text(), kReactiveNearField);
        }
        EXPECT_TRUE(shown("Frame2"));
    }

    // The main beam as far as the shown decimals tell: HRP 0.0000 and VRP 1.0000.
    struct Beam {
        const char* hrp;
        const char* vrp;
        bool mainBeam;
    };
    for (const Beam& b :
         {Beam{"0", "1", true}, Beam{"0", "0.99996", true}, Beam{"0", "0.99994", false},
          Beam{"0.00004", "1", true}, Beam{"0.0001", "1", false}, Beam{"-0.0001", "1", false}}) {
        SCOPED_TRACE(std::string(b.hrp) + " dB, " + b.vrp);
        enter("Text9_0", b.hrp);
        enter("Text10_0", b.vrp);
        EXPECT_EQ(shown("Frame4_0"), b.mainBeam);
    }
}

// With "SHOW" the near-field values are computed and shown; the boxes still turn red within A, but the
// note stays hidden.
TEST_F(ResultDisplayWindowTest, ShownNearFieldValuesAreComputedWithoutTheNote) {
    start({QStringLiteral("SHOW")});
    openSource(100.0f, 100.0f, 10.0f);
    enter("Text14_0", "20.68");
    EXPECT_EQ(text("Text17_0"), QStringLiteral("3.40")); // 70.4 / 20.68 V/m
    EXPECT_FALSE(shown("Frame12"));
    EXPECT_EQ(background("Text17_0"), kRed);
    EXPECT_EQ(label("Label81_0")->text(), kOutsideModel);
}

} // namespace
} // namespace vorlanta::ui
