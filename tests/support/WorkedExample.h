#pragma once

#include <QString>

#include "calc/PointCalculation.h"

// The sources and lines that the point-calculation tests and the benchmarks compute.
namespace vorlanta::test {

// The worked example: source at (0, 0), antenna 2 m high, observation height 2 m, line from (0, 0)
// towards (0, 1), point 100 m along it, typed factors Vteta 1 and Hfi 0, 100 W, no losses, 0 dBd, FM,
// 100 MHz, antenna size 1 m. By hand: EIRP 164 W, E = 7.04 sqrt(100) / 100 = 0.704 V/m.
inline SourceRecord WorkedExampleSource() {
    SourceRecord source;
    source.SystemName = QStringLiteral("FM 1");
    source.TypeSystem = QStringLiteral("FM");
    source.Pnad = 100.0f;
    source.Fnad = 100.0f;
    source.ZyskMax = 0.0f;
    source.Vteta = 1.0f;
    source.Hfi = 0.0f;
    source.hant = 2.0f;
    source.OdlPoziom = 100.0f;
    source.MaxSizeAntenna = 1.0f;
    source.Kolejnosc = 1;
    return source;
}

inline GeneralDataRecord WorkedExampleLine() {
    GeneralDataRecord general;
    general.PointHeight = 2.0f;
    general.Pkt1X = 0.0f;
    general.Pkt1Y = 0.0f;
    general.Pkt2X = 0.0f;
    general.Pkt2Y = 1.0f;
    return general;
}

// The benchmark's source: a TV transmitter with feeder losses, off the line, turned and tilted, so that
// every step of the calculation does real work. patternFile: "" for typed factors, or the file whose
// pattern is loaded for it (Kolejnosc 1).
inline SourceRecord BenchSource(const QString& patternFile) {
    SourceRecord source;
    source.SystemName = QStringLiteral("Bench source");
    source.TypeSystem = QStringLiteral("TV PAL");
    source.Pnad = 1000.0f;
    source.Fnad = 600.0f;
    source.TluJed = 2.1f;
    source.DlugFid = 60.0f;
    source.TluDod = 0.5f;
    source.ZyskMax = 10.0f;
    source.Vteta = 0.9f;
    source.Hfi = -1.5f;
    source.hant = 40.0f;
    source.MaxSizeAntenna = 2.0f;
    source.OdlX = 12.0f;
    source.OdlY = -30.0f;
    source.Azymut = 75.0f;
    source.Downtilt = 4.0f;
    source.Kolejnosc = 1;
    source.VRPfile = patternFile;
    return source;
}

// The benchmark's calculation line, from the origin towards (1, 0.6) at 1.5 m.
inline GeneralDataRecord BenchLine() {
    GeneralDataRecord general;
    general.PointHeight = 1.5f;
    general.Pkt1X = 0.0f;
    general.Pkt1Y = 0.0f;
    general.Pkt2X = 1.0f;
    general.Pkt2Y = 0.6f;
    return general;
}

} // namespace vorlanta::test
