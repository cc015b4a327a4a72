#pragma once

// The grid's worked case: two FM sources, A at (0, 0) with 100 W and B at (10, 10) with 25 W, both 2 m
// high at 100 MHz with typed factors (Vteta 1, Hfi 0, no gain or losses), antenna size 1 m; observation
// height 2 m; the main line (0, 0) towards (0, 1), 0 to 20 m in steps of 5; a square of 20 m in steps of
// 10 m (N = 3). Its cells, south row first, are given below as the formula gives them.

#include <array>

#include "support/builders/ProjectBuilder.h"

namespace vorlanta::test {

// Entry (k, r) of the worked case: point k west to east, row r south to north; -1 within a validity
// radius (A's at the centre, B's at the north-east corner).
inline constexpr std::array<std::array<float, 3>, 3> kWorkedGridCells = {{
    {3.491989f, 6.901814f, 3.697401f},
    {6.901814f, -1.0f, 8.216446f},
    {3.697401f, 8.216446f, -1.0f},
}};

inline SourceSpec& WorkedGridSource(SourceSpec& source, double x, double y, float power) {
    return source.Set("TypeSystem", db::Value(QStringLiteral("FM")))
        .Set("Pnad", db::Value(power))
        .Set("Fnad", db::Value(100.0f))
        .Set("hant", db::Value(2.0f))
        .Set("MaxSizeAntenna", db::Value(1.0f))
        .Set("Vteta", db::Value(1.0f))
        .Set("Hfi", db::Value(0.0f))
        .Set("ZyskMax", db::Value(0.0f))
        .Set("TluJed", db::Value(0.0f))
        .Set("DlugFid", db::Value(0.0f))
        .Set("TluDod", db::Value(0.0f))
        .Set("OdlX", db::Value(static_cast<float>(x)))
        .Set("OdlY", db::Value(static_cast<float>(y)))
        .Set("Azymut", db::Value(0.0f))
        .Set("Downtilt", db::Value(0.0f));
}

inline ProjectBuilder WorkedGridProject() {
    ProjectBuilder builder(0);
    WorkedGridSource(builder.AddSource(QStringLiteral("A"), 1), 0, 0, 100.0f);
    WorkedGridSource(builder.AddSource(QStringLiteral("B"), 2), 10, 10, 25.0f);
    builder.SetGeneral("PointHeight", db::Value(2.0f))
        .SetGeneral("Pkt1X", db::Value(0.0f))
        .SetGeneral("Pkt1Y", db::Value(0.0f))
        .SetGeneral("Pkt2X", db::Value(0.0f))
        .SetGeneral("Pkt2Y", db::Value(1.0f))
        .SetGeneral("PointFrom", db::Value(0.0f))
        .SetGeneral("PointTo", db::Value(20.0f))
        .SetGeneral("PointStep", db::Value(5.0f))
        .SetGeneral("SqDim", db::Value(20.0))
        .SetGeneral("StCal", db::Value(10.0));
    return builder;
}

} // namespace vorlanta::test
