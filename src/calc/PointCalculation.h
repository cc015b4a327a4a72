#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "calc/CalculationSettings.h"
#include "calc/CurrentPattern.h"
#include "calc/ExposureTotals.h"
#include "calc/LimitsInForce.h"

namespace vorlanta {

// The fields of an observation point that a point calculation writes, and OdlPoziom, which places the
// point. Rows of Systems and of Systems2 both hold them; for the main tab the source's own Systems row is
// the point.
struct PointFields {
    float Hfi = 0.0f;        // dB; on a source row without a pattern file the user's horizontal attenuation
    float Vteta = 0.0f;      // V/V; on a source row without a pattern file the user's vertical factor
    float FF = 0.0f;         // V/V, the combined pattern factor towards the point
    float OdlPoziom = 0.0f;  // m along the calculation line from its start
    float alfa = 0.0f;       // degrees below the antenna's horizontal
    float KatPio = 0.0f;     // never written by the calculation
    float Odleglosc = 0.0f;  // m from the antenna
    float FM_E = 0.0f;       // V/m
    float FM_S = 0.0f;       // mW/m2
    float E_7V = 0.0f;       // m, public compliance distance
    float S_01W = 0.0f;      // m, occupational compliance distance
    float ThermalPub = 0.0f; // %
    float ThermalOcc = 0.0f; // %
    float KierObl = 0.0f;    // degrees clockwise from north, from the antenna to the point
};

// A row of Systems: one radiating source, its inputs and the results of its last main-tab calculation.
// Numbers are single precision as stored. Text fields hold a null QString where the row holds no
// value; MaxSizeAntenna is the one number whose empty value the calculation itself repairs.
struct SourceRecord : PointFields {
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
    float hant = 0.0f;    // m
    float hodb = 0.0f;    // m
    float AverageTrans = 0.0f;
    std::optional<float> MaxSizeAntenna = 0.0f; // m; empty: no value in the row
    QString VRPfile;                            // "" or null: no pattern file
    float OdlX = 0.0f;                          // m, east
    float OdlY = 0.0f;                          // m, north
    float Azymut = 0.0f;                        // degrees clockwise from north
    float Downtilt = 0.0f;                      // degrees, positive downwards
    int Kolejnosc = 0;
};

// A row of Systems2: one point of the line results of a source.
struct PointRecord : PointFields {
    QString Systemname;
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

// The tab a calculation is made for. SelectedSource also stands for every line or grid run.
enum class CalculationTab { Sources = 0, SelectedSource = 1, Orientation = 2 };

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

// What a calculation found for the main window's compliance-distance indicators: the note
// "Compliance distance(s) may be overestimated" (Label20) and the public (Text19) and occupational
// (Text20) distance boxes. The window chooses how to show them (see calc/ui/ResultDisplay).
struct ComplianceIndicators {
    int copy = -1; // the copy the calculation drives: 0 main tab, 1 selected-source tab, -1 none (tab 2)
    bool noteShown = false;
    bool publicRaised = false;       // the public distance was raised to its floor
    bool occupationalRaised = false; // the occupational distance was raised to its floor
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
// public and occupational, in the mode EN or with the national values of mode PL.
struct ComplianceFieldValues {
    double publicField;
    double occupationalField;
};
ComplianceFieldValues ComplianceDistanceFields(double fMHz, bool nationalPL);

namespace detail {
struct PointCalculationMemo;
}

// What a point calculation reads and moves of the program's state: the calculation settings, the limits
// in force (through the reference-level functions), the loaded pattern and the exposure totals. The
// parts are held by reference and read afresh at every call; a context may serve any sequence of calls
// on any sources (what it keeps between calls is exact: a line or grid run computes one source at many
// points, and the terms that do not depend on the point are reused while all their inputs are the same).
class PointCalculationContext {
public:
    PointCalculationContext(const CalculationSettings& calculation, const LimitsInForce& limits,
                            const PatternMemory& pattern, ExposureTotals& totals, int sourcePosition = 0);
    ~PointCalculationContext();
    PointCalculationContext(const PointCalculationContext&) = delete;
    PointCalculationContext& operator=(const PointCalculationContext&) = delete;

    const CalculationSettings& calculation;
    const LimitsInForce& limits;
    const PatternMemory& pattern;
    ExposureTotals& totals;
    // The source's position in the source list (from 0): its column of SourceQuotients on the main tab.
    // A position past the end grows the table with zeroed columns; a negative one leaves the table and
    // the totals alone.
    int sourcePosition = 0;
    // False where nothing reads a two-cut pattern's horizontal attenuation at the point (a grid run keeps
    // only the point's fields that it maps): then its logarithm is not taken, so the point's Hfi keeps
    // what it held, the result's HrpAttenuation is 0 and storedPointCuts is false (Vteta is stored all the
    // same, and every other value is as with true).
    bool hrpAttenuationRead = true;

private:
    std::unique_ptr<detail::PointCalculationMemo> memo_;
    friend PointOutcome ComputePointExposure(PointCalculationContext&, SourceRecord&, PointFields&,
                                             const GeneralDataRecord&, CalculationTab, bool);
};

// Computes one source at one observation point. groundReflection multiplies the field strength by 1.6.
// The source's Azymut, Downtilt, VRPfile, OdlX and OdlY are read from `source`; callers replace their
// empty values by 0 or "" first. Stores the computed fields into `source` and `point` (each rounded to
// single precision when it is stored, and used as stored afterwards); `point` may be `source` itself. On
// the main tab replaces the source's column of SourceQuotients and sets each total to the sum of its kind
// over the table. Allocates nothing (unless the table must grow) and touches no window or database.
PointOutcome ComputePointExposure(PointCalculationContext& context, SourceRecord& source, PointFields& point,
                                  const GeneralDataRecord& general, CalculationTab tab,
                                  bool groundReflection);

// The same with the source's own Systems row as the point (tabs Sources and Orientation, and opening a
// project).
inline PointOutcome ComputePointExposure(PointCalculationContext& context, SourceRecord& source,
                                         const GeneralDataRecord& general, CalculationTab tab,
                                         bool groundReflection) {
    return ComputePointExposure(context, source, source, general, tab, groundReflection);
}

// True when the pattern file name (VRPfile) selects the two-cut layout: its last three characters are
// "VLP" in any case. Every other non-empty name is a three-dimensional pattern.
bool IsTwoCutPatternFile(const QString& fileName);

} // namespace vorlanta
