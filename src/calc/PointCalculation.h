#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "app/AppState.h"

namespace vorlanta {

// A row of Systems: one radiating source, its inputs and the results of its last main-tab calculation.
// Numbers are single precision as stored. Text fields hold a null QString where the row holds no
// value; MaxSizeAntenna is the one number whose empty value the calculation itself repairs.
struct SourceRecord {
    QString SystemName; // "System name"
    QString Description;
    QString TypeSystem;
    float Pnad = 0.0f;    // W
    float Fnad = 0.0f;    // MHz
    float TluJed = 0.0f;  // dB/100 m
    float DlugFid = 0.0f; // m
    float TluDod = 0.0f;  // dB
    float TluCalk = 0.0f; // dB
    float ZyskMax = 0.0f; // dBd
    float ERP = 0.0f;     // W; holds the EIRP
    float ERP_TV = 0.0f;  // W
    float Hfi = 0.0f;     // dB
    float Vteta = 0.0f;   // V/V
    float FF = 0.0f;      // V/V
    float hant = 0.0f;    // m
    float hodb = 0.0f;    // m
    float OdlPoziom = 0.0f;
    float alfa = 0.0f; // degrees
    float KatPio = 0.0f;
    float Odleglosc = 0.0f; // m
    float FM_E = 0.0f;      // V/m
    float FM_S = 0.0f;      // mW/m2
    float E_7V = 0.0f;      // m
    float S_01W = 0.0f;     // m
    float AverageTrans = 0.0f;
    std::optional<float> MaxSizeAntenna = 0.0f; // m; empty: no value in the row
    QString VRPfile;                            // "" or null: no pattern file
    float ThermalPub = 0.0f;                    // %
    float ThermalOcc = 0.0f;                    // %
    float OdlX = 0.0f;                          // m, east
    float OdlY = 0.0f;                          // m, north
    float Azymut = 0.0f;                        // degrees clockwise from north
    float KierObl = 0.0f;                       // degrees clockwise from north
    float Downtilt = 0.0f;                      // degrees, positive downwards
    int Kolejnosc = 0;
};

// A row of Systems2: one point of the line results of a source. For the main tab the point fields of
// the source's own Systems row play this part (see the overload of ComputePointExposure below).
struct PointRecord {
    QString Systemname;
    float Hfi = 0.0f;
    float Vteta = 0.0f;
    float FF = 0.0f;
    float OdlPoziom = 0.0f; // m along the calculation line from its start
    float alfa = 0.0f;
    float KatPio = 0.0f;
    float Odleglosc = 0.0f;
    float FM_E = 0.0f;
    float FM_S = 0.0f;
    float E_7V = 0.0f;
    float S_01W = 0.0f;
    float ThermalPub = 0.0f;
    float ThermalOcc = 0.0f;
    float KierObl = 0.0f;
};

// The values of the project's GeneralData row that a point calculation reads (m, site plane); the
// defaults are those of a new project.
struct GeneralDataRecord {
    float PointHeight = 0.0f;
    float Pkt1X = 0.0f;
    float Pkt1Y = 0.0f;
    float Pkt2X = 0.0f;
    float Pkt2Y = 1.0f;
};

// The 30 values a point calculation returns, in this order. Members no step sets are 0.
struct PointResult {
    double TotalAttenuation = 0;                // 0  dB
    double Eirp = 0;                            // 1  W
    double EirpAfterService = 0;                // 2  W
    double HrpAttenuation = 0;                  // 3  dB
    double VrpFactor = 0;                       // 4  V/V
    double PatternFactor = 0;                   // 5  V/V
    double DepressionAngle = 0;                 // 6  degrees
    double AntennaDistance = 0;                 // 7  m
    double FieldStrength = 0;                   // 8  V/m
    double PowerDensity = 0;                    // 9  mW/m2
    double ComplianceDistancePublic = 0;        // 10 m
    double ComplianceDistanceOccupational = 0;  // 11 m
    double Wavelength = 0;                      // 12 m
    double ValidityRadius = 0;                  // 13 m
    double FarFieldDistance = 0;                // 14 m
    double MagneticField = 0;                   // 15 A/m
    double GainDbi = 0;                         // 16 dBi
    double PublicFieldLevel = 0;                // 17 V/m
    double PublicDensityLevel = 0;              // 18 W/m2
    double OccupationalFieldLevel = 0;          // 19 V/m
    double OccupationalDensityLevel = 0;        // 20 W/m2
    double ThermalQuotientPublic = 0;           // 21 %
    double AllThermalPublic = 0;                // 22 %
    double ThermalQuotientOccupational = 0;     // 23 %
    double AllThermalOccupational = 0;          // 24 %
    double Erp = 0;                             // 25 W
    double StimulationQuotientPublic = 0;       // 26 %
    double AllStimulationPublic = 0;            // 27 %
    double StimulationQuotientOccupational = 0; // 28 %
    double AllStimulationOccupational = 0;      // 29 %
};
static_assert(sizeof(PointResult) == 30 * sizeof(double));

// The compliance-distance indicators of the main window after a calculation: the note
// "Compliance distance(s) may be overestimated" (Label20) and the colours of the public (Text19) and
// occupational (Text20) distance boxes, for the copy with index `copy` (0 main tab, 1 selected-source
// tab; -1: a calculation for tab 2, which drives none).
struct ComplianceIndicators {
    int copy = -1;
    bool noteShown = false;
    bool publicRaised = false;       // the public distance was raised to its floor
    bool occupationalRaised = false; // the occupational distance was raised to its floor

    PaletteColor PublicBoxColor() const { return BoxColor(publicRaised); }
    PaletteColor OccupationalBoxColor() const { return BoxColor(occupationalRaised); }

private:
    PaletteColor BoxColor(bool raised) const {
        if (raised)
            return {255, 192, 128};
        return copy == 1 ? PaletteColor{255, 255, 192} : PaletteColor{224, 224, 224};
    }
};

// What a point calculation returns besides the fields it stores into the records.
struct PointOutcome {
    PointResult result;
    ComplianceIndicators indicators;
    // False when the source names a pattern file but CurrentPattern does not hold that source's
    // pattern: then nothing that depends on the pattern was computed or stored (gain, powers, factor,
    // fields, compliance distances, quotients are 0 in `result`; ZyskMax, ERP, ERP_TV and the point's
    // field values keep what they held), and on the main tab the source counts 0 in the totals. The
    // caller shows those results as unavailable.
    bool patternAvailable = true;
    // Fields stored only in some cases; every other field the calculation stores is stored always
    // (source: hodb, TluCalk, ERP_TV; point: KierObl, alfa, FF, Odleglosc, FM_E, FM_S, E_7V, S_01W,
    // ThermalPub, ThermalOcc; without the pattern only hodb, TluCalk, KierObl, alfa and Odleglosc).
    bool storedZyskMax = false;        // source ZyskMax (a library pattern's gain)
    bool storedErp = false;            // source ERP (a non-zero EIRP)
    bool storedPointCuts = false;      // point Vteta and Hfi (two-cut pattern)
    bool storedMaxSizeAntenna = false; // source MaxSizeAntenna (an empty value became 0)
};

// The field values (V/m) from which the compliance distances are worked out at frequency fMHz:
// public and occupational, in the mode "EN" or with the national values of mode "PL".
struct ComplianceFieldValues {
    double publicField;
    double occupationalField;
};
ComplianceFieldValues ComplianceDistanceFields(double fMHz, bool nationalPL);

namespace detail {

// Everything the point-independent terms of a source are worked out from. Only 4-byte members, so
// there is no padding and two inputs compare bytewise; inputs a case does not use are held as 0.
struct SourceTermsInput {
    float Pnad, TluJed, DlugFid, TluDod, ZyskMax, ERP, Vteta, Hfi, Fnad, MaxSizeAntenna, PatternGain, PiValue;
    std::int32_t serviceKind;     // which type-of-service coefficient applies
    std::int32_t gainFromPattern; // a library pattern's gain rules
    std::int32_t typedFactors;    // no pattern file: Vteta and Hfi give the factor
    std::int32_t builtInLevels;   // the ICNIRP levels, which depend on Fnad and PiValue only
    std::int32_t nationalPL;
};

// The terms of a source that do not depend on the observation point (powers, gain, field regions,
// reference levels, compliance-distance floors), with the values as the calculation stores them.
struct SourceTerms {
    double attenuation = 0;
    float TluCalk = 0;
    double gainDbi = 0;
    float ZyskMax = 0;
    double eirp = 0;
    float ERP = 0;
    bool storedErp = false;
    double erp = 0;
    double eirpAfterService = 0;
    float ERP_TV = 0;
    double k = 0; // sqrt(ERP_TV / 1.64) with ERP_TV as stored
    double typedFactor = 0;
    double wavelength = 0, validityRadius = 0, farFieldDistance = 0;
    double publicFieldLevel = 0, publicDensityLevel = 0, occupationalFieldLevel = 0,
           occupationalDensityLevel = 0;
    ComplianceFieldValues complianceFields{0, 0};
    double floorPublic = 0, floorOccupational = 0;
};

// The terms of the source computed last, reused while every input they depend on is bitwise the same:
// a line or grid run computes one source at many points.
struct SourceTermsMemo {
    bool valid = false;
    SourceTermsInput input{};
    SourceTerms terms;
};

// What a calculation takes from texts (the source's pattern file name and type of service, the national
// mode, the identity of the loaded pattern), kept while the very same text buffers are in use: the memo
// holds a copy of each text, and a QString whose buffer is shared is never changed in place (a change
// gives it a buffer of its own), so the same buffer means the same text. (Texts made with
// QString::fromRawData over a buffer that is then changed would defeat this; none of these are.)
struct TextFlagsMemo {
    bool valid = false;
    QString VRPfile, TypeSystem, NationalVariant, LoadedPatternFile;
    int Kolejnosc = 0;
    int LoadedSourceOrder = 0;
    bool HoldsSourcePattern = false;
    // The flags.
    bool hasPatternFile = false;
    bool twoCut = false;
    bool gainFromPattern = false;
    bool patternAvailable = true;
    bool nationalPL = false;
    int serviceKind = 0;
};

} // namespace detail

// What a point calculation reads and moves of the process-wide state: PiValue, NationalVariant,
// HideNearFieldResults, the limits in force (through the reference-level functions), CurrentPattern,
// SourceQuotients, the four all-sources totals and SourceThermalPublic / SourceThermalOccupational.
struct PointCalculationContext {
    AppState& state;
    // The source's position in the source list (from 0): its column of SourceQuotients on tab 0. A
    // position past the end grows the table with zeroed columns; a negative one leaves the table and the
    // totals alone.
    int sourcePosition = 0;
    // Kept between calls; exact (see SourceTermsMemo), so one context may serve any sequence of calls.
    detail::SourceTermsMemo memo{};
    detail::TextFlagsMemo textMemo{};
};

// Computes one source at one observation point. tab: 0 main tab, 1 selected-source tab and every line or
// grid run, 2 antenna-orientation tab (any other value: as 2). groundReflection multiplies the field
// strength by 1.6. The source's Azymut, Downtilt, VRPfile, OdlX and OdlY are read from `source`; callers
// replace their empty values by 0 or "" first. Stores the computed fields into `source` and `point`
// (each rounded to single precision when it is stored, and used as stored afterwards), and on tab 0
// replaces the source's column of SourceQuotients and sets each total to the sum of its kind over the
// table. Allocates nothing (unless the table must grow) and touches no window or database.
PointOutcome ComputePointExposure(PointCalculationContext& context, SourceRecord& source, PointRecord& point,
                                  const GeneralDataRecord& general, int tab, bool groundReflection);

// The same with the source's own Systems row as the point record (tabs 0 and 2, and opening a project).
PointOutcome ComputePointExposure(PointCalculationContext& context, SourceRecord& source,
                                  const GeneralDataRecord& general, int tab, bool groundReflection);

// Before every source is recomputed: the four totals 0 and one zeroed column of SourceQuotients per
// source (at least one column).
void ClearSourceQuotients(AppState& state, int sourceCount);

// True when the pattern file name (VRPfile) selects the two-cut layout: its last three characters are
// "VLP" in any case. Every other non-empty name is a three-dimensional pattern.
bool IsTwoCutPatternFile(const QString& fileName);

} // namespace vorlanta
