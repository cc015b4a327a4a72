#pragma once

// The line calculations' fixture: two identical FM sources 200 m apart on a line running north from the
// first, computed at 0, 50, .. 200 m.

#include "support/builders/ProjectBuilder.h"

namespace vorlanta::test {

// One source of the fixture: 100 W at 100 MHz without losses or gain, antenna 1 m large and 2 m high,
// no pattern file, Hfi 0 dB and Vteta 1, 100 m along the line.
inline SourceSpec& LineFixtureSource(SourceSpec& source, float x, float y) {
    source.Set("TypeSystem", QStringLiteral("FM"))
        .Set("Pnad", 100.0f)
        .Set("Fnad", 100.0f)
        .Set("TluJed", 0.0f)
        .Set("DlugFid", 0.0f)
        .Set("TluDod", 0.0f)
        .Set("ZyskMax", 0.0f)
        .Set("MaxSizeAntenna", 1.0f)
        .Set("hant", 2.0f)
        .Set("Vteta", 1.0f)
        .Set("Hfi", 0.0f)
        .Set("OdlPoziom", 100.0f)
        .Set("OdlX", x)
        .Set("OdlY", y)
        .Set("Azymut", 0.0f)
        .Set("Downtilt", 0.0f);
    return source;
}

// Sources A at (0, 0) and B at (0, 200); the line from (0, 0) towards (0, 1), 0 to 200 m in steps of
// 50 m, 2 m above the ground.
inline ProjectBuilder LineFixture() {
    ProjectBuilder builder;
    LineFixtureSource(builder.AddSource(QStringLiteral("A"), 1), 0.0f, 0.0f);
    LineFixtureSource(builder.AddSource(QStringLiteral("B"), 2), 0.0f, 200.0f);
    builder.SetGeneral("Pkt1X", 0.0f)
        .SetGeneral("Pkt1Y", 0.0f)
        .SetGeneral("Pkt2X", 0.0f)
        .SetGeneral("Pkt2Y", 1.0f)
        .SetGeneral("PointFrom", 0.0f)
        .SetGeneral("PointTo", 200.0f)
        .SetGeneral("PointStep", 50.0f)
        .SetGeneral("PointHeight", 2.0f);
    return builder;
}

// Power density (mW/m2) of one fixture source at 0, 50, 100, 150 and 200 m from it (0 within its
// validity radius of 2.998 m).
inline constexpr float kFixtureDensity[5] = {0.0f, 5.258525f, 1.314631f, 0.5842806f, 0.3286578f};

} // namespace vorlanta::test
