/*
 * Checks how computed results are turned into a text and a unit for display, and how a distance
 * from the antenna is sorted into field regions. The formatting functions take a value and a
 * decimal separator and move between a unit and its thousandth at a threshold. The region checks
 * first derive three distances from antenna size, frequency and wavelength, then classify a
 * distance against them.
 */
#include <gtest/gtest.h>

#include "calc/ResultFormats.h"

namespace vorlanta {
namespace {

const QChar kPoint = QLatin1Char('.');

// Each unit switch at, just below and just above its threshold; the unrounded value decides.
TEST(ResultFormats, UnitSwitchesAtTheirThresholds) {
    // The formatting functions share one signature, so a function pointer lets a single table
    // drive them all.
    struct Case {
        const char* why;
        ShownValue (*show)(double, QChar);
        double value;
        const char* text;
        const char* unit;
    };
    // Power, field strength and magnetic field come in as the base unit and are multiplied by 1000
    // below 1. Density comes in as mW/m2 and is divided by 1000 from 1000 upwards. Since the
    // choice precedes rounding, 0.9999996 A/m stays in milliamperes and reads 1000.000 instead of
    // moving on to 1.000 A/m. The blanks inside the density units are part of the expected text.
    const Case cases[] = {
        {"EIRP exactly 1 W", ShownPower, 1.0, "1.0", "[W]"},
        {"EIRP just below 1 W", ShownPower, 0.9996, "999.6", "[mW]"},
        {"EIRP 164 W", ShownPower, 164.0, "164.0", "[W]"},
        {"EIRP 1.64 W", ShownPower, 1.64, "1.6", "[W]"},
        {"a huge EIRP", ShownPower, 16400000.0, "16400000.0", "[W]"},
        {"EIRP 0", ShownPower, 0.0, "0.0", "[mW]"},
        {"field 0.5 V/m", ShownFieldStrength, 0.5, "500.00", "[mV/m]"},
        {"field 0.704 V/m", ShownFieldStrength, 0.704, "704.00", "[mV/m]"},
        {"field exactly 1 V/m", ShownFieldStrength, 1.0, "1.00", "[V/m]"},
        {"field 12.345 V/m", ShownFieldStrength, 12.345, "12.35", "[V/m]"},
        {"magnetic 0.0018674 A/m", ShownMagneticField, 0.0018674, "1.867", "[mA/m]"},
        {"magnetic exactly 1 A/m", ShownMagneticField, 1.0, "1.000", "[A/m]"},
        {"magnetic 0.9999996 A/m", ShownMagneticField, 0.9999996, "1000.000", "[mA/m]"},
        {"density exactly 1000 mW/m2", ShownPowerDensity, 1000.0, "1.000", "[W/m  ]"},
        {"density 999.9994 mW/m2", ShownPowerDensity, 999.9994, "999.999", "[mW/m  ]"},
        {"density 1.3147 mW/m2", ShownPowerDensity, 1.3147, "1.315", "[mW/m  ]"},
        {"density 2500 mW/m2", ShownPowerDensity, 2500.0, "2.500", "[W/m  ]"},
    };
    for (const Case& c : cases) {
        const ShownValue shown = c.show(c.value, kPoint);
        EXPECT_EQ(shown.text, QString::fromLatin1(c.text)) << c.why;
        EXPECT_EQ(shown.unit, QString::fromLatin1(c.unit)) << c.why;
    }
    EXPECT_EQ(ShownPower(0.5, QLatin1Char(',')).text, QStringLiteral("500,0"));
    EXPECT_EQ(PowerDensitySquareLeft(false), 4730);
    EXPECT_EQ(PowerDensitySquareLeft(true), 4850);
    // The flag says that the shown number is in milliwatts: 820 mW is 0.82 W, while without it 820
    // stays as it is.
    EXPECT_DOUBLE_EQ(PowerFromShown(820.0, true), 0.82);
    EXPECT_DOUBLE_EQ(PowerFromShown(820.0, false), 820.0);
}

// A = 2 D^2 f / 299.7925, B = 0.31 A, C = max(A, 3 shown wavelengths).
TEST(ResultFormats, RegionNotesAtTheirThresholds) {
    // D = 2 m at 300 MHz: A = 2400 / 299.7925 = 8.005537, B = 2.481716; wavelength 1.00 as shown: C = A.
    const RegionDistances big = RegionDistancesFor(2.0, 300.0, 1.0);
    EXPECT_NEAR(big.farField, 8.005537, 1e-6);
    EXPECT_NEAR(big.modelStart, 2.481716, 1e-6);
    // Three wavelengths are only 3 m here, less than A, so A sets the end of the near field.
    EXPECT_DOUBLE_EQ(big.nearFieldEnd, big.farField);
    // D = 1 m at 100 MHz: A = 0.667128, three shown wavelengths 9.00 m: C = 9.
    const RegionDistances small = RegionDistancesFor(1.0, 100.0, 3.0);
    EXPECT_DOUBLE_EQ(small.nearFieldEnd, 9.0);

    // The regions are held by reference, so the distances built above must outlive the table.
    struct Case {
        const char* why;
        const RegionDistances& regions;
        double distance;
        FieldRegionNote note;
    };
    // Far below the metre-sized distances tested, yet well above the spacing of doubles near 9,
    // about 2e-15, so adding or subtracting it really moves the value across a limit.
    const double e = 1e-9;
    // Both B and C count as radiating near field: the outside-model note needs a distance strictly
    // below B, and the note goes away only strictly above C.
    const Case cases[] = {
        {"just below B", big, big.modelStart - e, FieldRegionNote::OutsideModel},
        {"at B", big, big.modelStart, FieldRegionNote::RadiatingNearField},
        {"just above B", big, big.modelStart + e, FieldRegionNote::RadiatingNearField},
        {"just below C", big, big.nearFieldEnd - e, FieldRegionNote::RadiatingNearField},
        {"at C", big, big.nearFieldEnd, FieldRegionNote::RadiatingNearField},
        {"just above C", big, big.nearFieldEnd + e, FieldRegionNote::None},
        {"three wavelengths", small, 9.0, FieldRegionNote::RadiatingNearField},
        {"beyond three wavelengths", small, 9.0 + e, FieldRegionNote::None},
        {"the worked example at 100 m", small, 100.0, FieldRegionNote::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegionNoteFor(c.distance, c.regions), c.note) << c.why;

    // D = 0: A = B = 0, the outside-area note never shows.
    const RegionDistances none = RegionDistancesFor(0.0, 100.0, 3.0);
    // C is still 3 * 3.0 = 9 m, so distance 0 is not below B = 0 and falls into the radiating near
    // field.
    EXPECT_EQ(RegionNoteFor(0.0, none), FieldRegionNote::RadiatingNearField);
    EXPECT_TRUE(InReactiveNearField(0.0, none));
    EXPECT_FALSE(InReactiveNearField(0.01, none));

    // The reactive near field: within A as shown.
    EXPECT_TRUE(InReactiveNearField(big.farField - e, big));
    EXPECT_TRUE(InReactiveNearField(big.farField, big));
    EXPECT_FALSE(InReactiveNearField(big.farField + e, big));

    EXPECT_TRUE(RegionNoteText(FieldRegionNote::OutsideModel)
                    .endsWith(QStringLiteral("This leads to \"0\" values as results of calculations")));
    EXPECT_TRUE(RegionNoteText(FieldRegionNote::RadiatingNearField)
                    .startsWith(QStringLiteral("Receiving point located in radiating near-field region.")));
}

// The first value has to be 0 and the second 1; being off by 0.0001 in either is enough to leave
// the main beam.
TEST(ResultFormats, MainBeamAsShown) {
    EXPECT_TRUE(InMainBeam(0.0, 1.0));
    EXPECT_FALSE(InMainBeam(0.0, 0.9999));
    EXPECT_FALSE(InMainBeam(-0.0001, 1.0));
}

} // namespace
} // namespace vorlanta
