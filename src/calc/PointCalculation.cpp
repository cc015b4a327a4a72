#include "calc/PointCalculation.h"

#include <QLatin1StringView>
#include <cmath>
#include <cstring>

#include "calc/PatternInterpolation.h"
#include "calc/ReferenceLevels.h"

namespace vorlanta {

namespace {

constexpr double kDbdToDbi = 2.14;          // gain over the half-wave dipole to gain over the isotrope
constexpr double kEirpPerErp = 1.64;        // EIRP = 1.64 x ERP
constexpr double kFieldConstant = 7.04;     // E = 7.04 x sqrt(ERP) / r, in V/m with ERP in W and r in m
constexpr double kLightMHzMetre = 299.7925; // wavelength in m = 299.7925 / f in MHz
constexpr double kFreeSpaceImpedance = 377.0;
constexpr double kGroundReflectionFactor = 1.6;
constexpr double kNoPatternValueDb = -100.0; // attenuation shown for a horizontal pattern value of 0

// Every field the calculation stores goes through single precision, and is used as stored afterwards.
float Store(double value) {
    return static_cast<float>(value);
}

// Rounding to two decimals with a half going to the even neighbour.
double RoundTo2(double value) {
    return std::nearbyint(value * 100.0) / 100.0;
}

// A quotient whose reference level is 0 (no level at that frequency) is 0.
double Quotient(double numerator, double level) {
    return level != 0.0 ? numerator / level : 0.0;
}

// Brings an angle in degrees into [0, 360); NaN and infinities count as 0.
double ReduceDegrees(double angle) {
    if (!std::isfinite(angle))
        return 0.0;
    // fmod(a, 360) is a itself for |a| < 360; skipping the call there changes no result.
    double reduced = (angle > -360.0 && angle < 360.0) ? angle : std::fmod(angle, 360.0);
    if (reduced < 0.0)
        reduced += 360.0;
    if (!(reduced < 360.0))
        reduced = 0.0;
    return reduced;
}

// The coefficient of the type of service; the comparison is exact and case-sensitive.
constexpr double kServiceCoefficients[] = {1.0, 0.7, 0.6, 1.25};
int ServiceKind(const QString& typeSystem) {
    if (typeSystem == QLatin1StringView("TV PAL") || typeSystem == QLatin1StringView("TV SECAM"))
        return 1;
    if (typeSystem == QLatin1StringView("TV NTSC"))
        return 2;
    if (typeSystem == QLatin1StringView("AM"))
        return 3;
    return 0; // "DRM", any other text, empty
}

char16_t UpperCased(char16_t c) {
    if (c < 128)
        return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
    return QChar(c).toUpper().unicode();
}

// True when the upper-cased file name contains "USER.VLP", the mark of a user pattern whose gain is the
// source's own. Looks only around the dots of the name and builds no upper-cased copy: this runs for
// every point of a line or grid run.
bool IsUserPattern(const QString& fileName) {
    static constexpr char16_t kBefore[] = u"USER";
    static constexpr char16_t kAfter[] = u"VLP";
    const QStringView name(fileName);
    for (qsizetype dot = name.indexOf(u'.', 4); dot >= 0 && dot + 3 < name.size();
         dot = name.indexOf(u'.', dot + 1)) {
        bool match = true;
        for (int i = 0; i < 4 && match; ++i)
            match = UpperCased(name[dot - 4 + i].unicode()) == kBefore[i];
        for (int i = 0; i < 3 && match; ++i)
            match = UpperCased(name[dot + 1 + i].unicode()) == kAfter[i];
        if (match)
            return true;
    }
    return false;
}

bool IsNationalVariant(const AppState& state) {
    return state.NationalVariant == QLatin1StringView("PL");
}

// A quotient enters the per-source table only as a number; NaN or an infinity (from nonsense inputs)
// counts as 0, so that it cannot stay in the totals once the source is repaired.
double Finite(double value) {
    return std::isfinite(value) ? value : 0.0;
}

// Each all-sources total is the sum of its kind over the table. Summing afresh (rather than moving the
// single-precision total by the difference) keeps that exact: a source that once had a huge quotient
// leaves no rounding residue in the total after it is recomputed with sane values.
void SumTotals(AppState& state) {
    double sums[4] = {};
    for (const auto& column : state.SourceQuotients)
        for (std::size_t kind = 0; kind < 4; ++kind)
            sums[kind] += column[kind];
    state.TotalThermalPublic = Store(sums[0]);
    state.TotalThermalOccupational = Store(sums[1]);
    state.TotalStimulationPublic = Store(sums[2]);
    state.TotalStimulationOccupational = Store(sums[3]);
}

// The all-sources totals a main-tab calculation returns.
void ReportTotals(const AppState& state, PointResult& r) {
    r.AllThermalPublic = state.TotalThermalPublic;
    r.AllThermalOccupational = state.TotalThermalOccupational;
    r.AllStimulationPublic = state.TotalStimulationPublic;
    r.AllStimulationOccupational = state.TotalStimulationOccupational;
}

} // namespace

bool IsTwoCutPatternFile(const QString& fileName) {
    return fileName.endsWith(QLatin1StringView("VLP"), Qt::CaseInsensitive);
}

ComplianceFieldValues ComplianceDistanceFields(double fMHz, bool nationalPL) {
    if (nationalPL)
        return {7.0, 20.0};
    // A frequency on a shared boundary belongs to the lower band. No band covers a negative frequency
    // or NaN; they take the values of 0 MHz.
    if (!(fMHz > 0.0))
        return {28.0, 61.0};
    if (fMHz <= 1.0)
        return {87.0, 610.0};
    if (fMHz <= 10.0)
        return {87.0 / std::sqrt(fMHz), 610.0 / fMHz};
    if (fMHz <= 400.0)
        return {28.0, 61.0};
    if (fMHz <= 2000.0)
        return {1.375 * std::sqrt(fMHz), 3.0 * std::sqrt(fMHz)};
    return {61.0, 137.0};
}

void ClearSourceQuotients(AppState& state, int sourceCount) {
    state.TotalThermalPublic = 0.0f;
    state.TotalThermalOccupational = 0.0f;
    state.TotalStimulationPublic = 0.0f;
    state.TotalStimulationOccupational = 0.0f;
    state.SourceQuotients.assign(static_cast<std::size_t>(sourceCount > 0 ? sourceCount : 1),
                                 std::array<double, 4>{});
}

namespace {

// The point-independent terms of a source: steps 5 and 7 to 10, the typed factor of step 12, the
// reference levels of step 18 (built-in levels only) and the floors of step 16. A function of `in`
// alone: with UseIcnirpLimits set (as `in` records) the reference levels read nothing of `state` but
// PiValue, which `in` holds.
detail::SourceTerms ComputeSourceTerms(const detail::SourceTermsInput& in, const AppState& state) {
    detail::SourceTerms t;
    const double f = in.Fnad;
    const double size = in.MaxSizeAntenna;

    // Step 5: wavelength and the field regions. No frequency (0, negative, NaN): all 0.
    const double sizeTerm = size * size * f / kLightMHzMetre; // D^2 f / 299.7925
    if (f > 0.0) {
        t.wavelength = kLightMHzMetre / f;
        t.validityRadius = 0.62 * sizeTerm;
        if (t.wavelength > t.validityRadius)
            t.validityRadius = t.wavelength;
        const double threeWavelengths = 899.3775 / f;
        t.farFieldDistance = threeWavelengths >= 2.0 * sizeTerm ? threeWavelengths : 2.0 * sizeTerm;
    }

    // Step 7: gain. A library pattern brings its own gain, except a user pattern ("USER.VLP").
    if (in.gainFromPattern) {
        t.gainDbi = in.PatternGain;
        t.ZyskMax = Store(in.PatternGain - kDbdToDbi);
    } else {
        t.ZyskMax = in.ZyskMax;
        t.gainDbi = in.ZyskMax + kDbdToDbi;
    }

    // Step 8: total attenuation.
    t.attenuation = in.TluDod + static_cast<double>(in.TluJed) * in.DlugFid / 100.0;
    t.TluCalk = Store(t.attenuation);

    // Step 9: EIRP. With no power the EIRP the user may have typed into ERP stands.
    const double eirp =
        kEirpPerErp * in.Pnad * std::pow(10.0, -t.attenuation / 10.0) * std::pow(10.0, t.ZyskMax / 10.0);
    if (eirp != 0.0) {
        t.ERP = Store(eirp);
        t.eirp = eirp;
        t.storedErp = true;
    } else {
        t.ERP = in.ERP;
        t.eirp = in.ERP;
    }
    t.erp = t.ERP / kEirpPerErp;

    // Step 10: type-of-service coefficient.
    t.eirpAfterService = kServiceCoefficients[in.serviceKind] * t.ERP;
    t.ERP_TV = Store(t.eirpAfterService);

    // Step 12 without a pattern file: the user's factors.
    if (in.typedFactors)
        t.typedFactor = in.Vteta * std::pow(10.0, in.Hfi / 20.0);

    // Step 14's K, from the EIRP after the service coefficient as stored; no power gives no field.
    const double erpTv = t.ERP_TV;
    t.k = erpTv > 0.0 ? std::sqrt(erpTv / kEirpPerErp) : 0.0;

    // Step 16: the omnidirectional distances bound the directional ones from below, up to the validity
    // radius (0 without a frequency: then no floor raises anything).
    t.complianceFields = ComplianceDistanceFields(f, in.nationalPL != 0);
    const double omniPublic = kFieldConstant * t.k / t.complianceFields.publicField;
    const double omniOccupational = kFieldConstant * t.k / t.complianceFields.occupationalField;
    t.floorPublic = t.validityRadius < omniPublic ? t.validityRadius : omniPublic;
    t.floorOccupational = t.validityRadius < omniOccupational ? t.validityRadius : omniOccupational;

    // Step 18 with the built-in levels.
    if (in.builtInLevels) {
        t.publicFieldLevel = PublicFieldLimit(state, f);
        t.publicDensityLevel = PublicDensityLimit(state, f);
        t.occupationalFieldLevel = OccupationalFieldLimit(state, f);
        t.occupationalDensityLevel = OccupationalDensityLimit(state, f);
    }
    return t;
}

bool SameText(const QString& a, const QString& b) {
    return a.constData() == b.constData() && a.size() == b.size();
}

const detail::TextFlagsMemo& MemoisedTextFlags(detail::TextFlagsMemo& memo, const SourceRecord& source,
                                               const AppState& state) {
    const PatternMemory& pattern = state.CurrentPattern;
    if (memo.valid && SameText(memo.VRPfile, source.VRPfile) &&
        SameText(memo.TypeSystem, source.TypeSystem) &&
        SameText(memo.NationalVariant, state.NationalVariant) &&
        SameText(memo.LoadedPatternFile, pattern.LoadedPatternFile) && memo.Kolejnosc == source.Kolejnosc &&
        memo.LoadedSourceOrder == pattern.LoadedSourceOrder &&
        memo.HoldsSourcePattern == pattern.HoldsSourcePattern)
        return memo;
    memo.VRPfile = source.VRPfile;
    memo.TypeSystem = source.TypeSystem;
    memo.NationalVariant = state.NationalVariant;
    memo.LoadedPatternFile = pattern.LoadedPatternFile;
    memo.Kolejnosc = source.Kolejnosc;
    memo.LoadedSourceOrder = pattern.LoadedSourceOrder;
    memo.HoldsSourcePattern = pattern.HoldsSourcePattern;
    memo.hasPatternFile = !source.VRPfile.isEmpty();
    memo.twoCut = memo.hasPatternFile && IsTwoCutPatternFile(source.VRPfile);
    memo.gainFromPattern = memo.hasPatternFile && !IsUserPattern(source.VRPfile);
    memo.patternAvailable = !memo.hasPatternFile || pattern.HoldsPatternOf(source.Kolejnosc, source.VRPfile);
    memo.nationalPL = IsNationalVariant(state);
    memo.serviceKind = ServiceKind(source.TypeSystem);
    memo.valid = true;
    return memo;
}

// Bitwise equality of two inputs (a NaN equals itself, 0 and -0 differ: equal bits give equal terms).
bool SameInput(const detail::SourceTermsInput& a, const detail::SourceTermsInput& b) {
    constexpr std::size_t kWords = sizeof(detail::SourceTermsInput) / sizeof(std::uint32_t);
    static_assert(sizeof(detail::SourceTermsInput) == 17 * sizeof(std::uint32_t),
                  "4-byte members, no padding");
    std::uint32_t wordsA[kWords];
    std::uint32_t wordsB[kWords];
    std::memcpy(wordsA, &a, sizeof a);
    std::memcpy(wordsB, &b, sizeof b);
    std::uint32_t difference = 0;
    for (std::size_t i = 0; i < kWords; ++i)
        difference |= wordsA[i] ^ wordsB[i];
    return difference == 0;
}

const detail::SourceTerms& MemoisedSourceTerms(detail::SourceTermsMemo& memo,
                                               const detail::SourceTermsInput& in, const AppState& state) {
    if (!memo.valid || !SameInput(memo.input, in)) {
        memo.terms = ComputeSourceTerms(in, state);
        memo.input = in;
        memo.valid = true;
    }
    return memo.terms;
}

} // namespace

PointOutcome ComputePointExposure(PointCalculationContext& context, SourceRecord& source, PointRecord& point,
                                  const GeneralDataRecord& general, int tab, bool groundReflection) {
    AppState& state = context.state;
    const PatternMemory& pattern = state.CurrentPattern;
    const double pi = state.PiValue;
    const auto degrees = [pi](double radians) { return radians * 180.0 / pi; };
    const bool mainTab = tab == 0;

    PointOutcome outcome;
    PointResult& r = outcome.result;
    outcome.indicators.copy = (tab == 0 || tab == 1) ? tab : -1;

    const detail::TextFlagsMemo& text = MemoisedTextFlags(context.textMemo, source, state);
    const bool hasPatternFile = text.hasPatternFile;
    outcome.patternAvailable = text.patternAvailable;
    const bool available = outcome.patternAvailable;
    const bool twoCut = text.twoCut;

    // Step 1: the observation height of every calculation is the project's.
    source.hodb = general.PointHeight;

    // Step 2: the point at distance OdlPoziom from the line's start towards its further point; a line
    // without a direction puts it at the origin.
    const double lineDx = static_cast<double>(general.Pkt2X) - general.Pkt1X;
    const double lineDy = static_cast<double>(general.Pkt2Y) - general.Pkt1Y;
    const double lineLength = std::sqrt(lineDx * lineDx + lineDy * lineDy);
    double pointX = 0.0;
    double pointY = 0.0;

    // Step 3: azimuth from the antenna to the point, clockwise from north, -180 up to 180.
    if (lineLength == 0.0) {
        point.KierObl = 0.0f;
    } else {
        const double along = point.OdlPoziom;
        pointX = general.Pkt1X + lineDx * along / lineLength;
        pointY = general.Pkt1Y + lineDy * along / lineLength;
        const double dx = pointX - source.OdlX;
        const double dy = pointY - source.OdlY;
        double azimuth;
        if (dy > 0.0)
            azimuth = RoundTo2(degrees(std::atan(dx / dy)));
        else if (dy < 0.0)
            azimuth = RoundTo2(degrees(std::atan(dx / dy))) + (dx > 0.0 ? 180.0 : -180.0);
        else if (dx > 0.0)
            azimuth = 90.0;
        else if (dx < 0.0)
            azimuth = -90.0;
        else if (general.Pkt2Y != general.Pkt1Y)
            azimuth = RoundTo2(degrees(std::atan(lineDx / lineDy))); // the line's axis, no half turn
        else
            azimuth = general.Pkt2X > general.Pkt1X ? 90.0 : -90.0;
        point.KierObl = Store(azimuth);
    }

    // Step 4.
    state.SourceThermalPublic = 0.0f;
    state.SourceThermalOccupational = 0.0f;

    // Steps 5, 7 to 10 and the source's part of 12, 14, 16 and 18: the same for every point.
    detail::SourceTermsInput in{};
    in.gainFromPattern = text.gainFromPattern;
    in.typedFactors = !hasPatternFile;
    in.builtInLevels = state.UseIcnirpLimits;
    in.nationalPL = text.nationalPL;
    in.serviceKind = text.serviceKind;
    in.Pnad = source.Pnad;
    in.TluJed = source.TluJed;
    in.DlugFid = source.DlugFid;
    in.TluDod = source.TluDod;
    in.ZyskMax = in.gainFromPattern ? 0.0f : source.ZyskMax;
    in.PatternGain = in.gainFromPattern ? pattern.PatternGain : 0.0f;
    in.ERP = source.ERP;
    in.Vteta = in.typedFactors ? source.Vteta : 0.0f;
    in.Hfi = in.typedFactors ? source.Hfi : 0.0f;
    in.Fnad = source.Fnad;
    in.MaxSizeAntenna = source.MaxSizeAntenna.value_or(0.0f); // an empty size counts as 0 (step 15)
    in.PiValue = state.PiValue;
    const detail::SourceTerms& terms = MemoisedSourceTerms(context.memo, in, state);
    const double f = source.Fnad;
    r.Wavelength = terms.wavelength;
    r.ValidityRadius = terms.validityRadius;
    r.FarFieldDistance = terms.farFieldDistance;

    // Step 6: on the main tab the source's column of the quotient table is replaced below, and the
    // totals are summed again from the table at the end.
    std::array<double, 4>* quotients = nullptr;
    if (mainTab && context.sourcePosition >= 0) {
        const auto position = static_cast<std::size_t>(context.sourcePosition);
        if (state.SourceQuotients.size() <= position)
            state.SourceQuotients.resize(position + 1, std::array<double, 4>{});
        quotients = &state.SourceQuotients[position];
    }

    // Steps 7 to 10: gain, total attenuation, EIRP and ERP, type-of-service coefficient.
    source.TluCalk = terms.TluCalk;
    r.TotalAttenuation = source.TluCalk;
    if (available) {
        r.GainDbi = terms.gainDbi;
        if (in.gainFromPattern) {
            source.ZyskMax = terms.ZyskMax;
            outcome.storedZyskMax = true;
        }
        r.Eirp = terms.eirp;
        if (terms.storedErp) {
            source.ERP = terms.ERP;
            outcome.storedErp = true;
        }
        r.Erp = terms.erp;
        r.EirpAfterService = terms.eirpAfterService;
        source.ERP_TV = terms.ERP_TV;
    }

    // Step 11: horizontal distance and depression angle (positive below the antenna).
    const double hx = pointX - source.OdlX;
    const double hy = pointY - source.OdlY;
    const double horizontal = std::sqrt(hx * hx + hy * hy);
    const double heightDifference = static_cast<double>(source.hant) - source.hodb;
    double depression;
    if (horizontal != 0.0)
        depression = degrees(std::atan(heightDifference / horizontal));
    else
        depression = heightDifference > 0.0 ? 90.0 : (heightDifference < 0.0 ? -90.0 : 0.0);
    point.alfa = Store(depression);
    r.DepressionAngle = depression;

    // Step 12: pattern factor towards the point.
    if (available) {
        double factor;
        if (!hasPatternFile) {
            r.VrpFactor = source.Vteta;
            r.HrpAttenuation = source.Hfi;
            factor = terms.typedFactor;
        } else {
            const double phi = ReduceDegrees(static_cast<double>(point.KierObl) - source.Azymut);
            const double alfa = point.alfa;
            if (twoCut) {
                float hrpAngle = Store(phi);
                float vrpAngle = Store(alfa - source.Downtilt);
                const float h = InterpolateHrp(pattern, hrpAngle);
                const float v = InterpolateVrp(pattern, vrpAngle);
                point.Vteta = v;
                r.VrpFactor = v;
                r.HrpAttenuation = h > 0.0f ? 20.0 * std::log10(static_cast<double>(h)) : kNoPatternValueDb;
                point.Hfi = Store(r.HrpAttenuation);
                outcome.storedPointCuts = true;
                factor = static_cast<double>(point.Vteta) * h;
            } else {
                float phiAngle = Store(phi);
                float thetaAngle = Store(90.0 + alfa - source.Downtilt); // from straight up
                factor = InterpolatePattern3D(pattern, phiAngle, thetaAngle);
            }
        }
        point.FF = Store(factor);
        r.PatternFactor = factor;
    }

    // Step 13: distance from the antenna to the point.
    const double distance = std::sqrt(horizontal * horizontal + heightDifference * heightDifference);
    point.Odleglosc = Store(distance);
    r.AntennaDistance = distance;

    // Step 15: an empty antenna size is stored as 0.
    if (!source.MaxSizeAntenna) {
        source.MaxSizeAntenna = 0.0f;
        outcome.storedMaxSizeAntenna = true;
    }

    // Step 18: reference levels at the source's frequency.
    if (in.builtInLevels) {
        r.PublicFieldLevel = terms.publicFieldLevel;
        r.PublicDensityLevel = terms.publicDensityLevel;
        r.OccupationalFieldLevel = terms.occupationalFieldLevel;
        r.OccupationalDensityLevel = terms.occupationalDensityLevel;
    } else {
        r.PublicFieldLevel = PublicFieldLimit(state, f);
        r.PublicDensityLevel = PublicDensityLimit(state, f);
        r.OccupationalFieldLevel = OccupationalFieldLimit(state, f);
        r.OccupationalDensityLevel = OccupationalDensityLimit(state, f);
    }

    if (!available) {
        // Without the source's own pattern it contributes nothing to the totals.
        if (quotients) {
            *quotients = {};
            SumTotals(state);
        }
        if (mainTab)
            ReportTotals(state, r);
        return outcome;
    }

    // Step 14: field strength.
    const double k = terms.k;
    const double storedDistance = point.Odleglosc;
    const double field = storedDistance != 0.0 ? kFieldConstant * point.FF * k / storedDistance : 0.0;
    point.FM_E = Store(field);
    r.FieldStrength = field;
    if (groundReflection) {
        point.FM_E = Store(point.FM_E * kGroundReflectionFactor);
        r.FieldStrength = point.FM_E;
    }

    // Step 17: power density; inside the validity radius the values are suppressed when so set.
    const double storedField = point.FM_E;
    double density = 1000.0 * (storedField * storedField) / kFreeSpaceImpedance;
    if (state.HideNearFieldResults && storedDistance <= r.ValidityRadius) {
        density = 0.0;
        r.FieldStrength = 0.0;
        point.FM_E = 0.0f;
    }
    point.FM_S = Store(density);
    r.PowerDensity = density;

    // Step 19: directional compliance distances, without the ground-reflection factor.
    const double directional = kFieldConstant * point.FF * k;
    r.ComplianceDistancePublic = directional / terms.complianceFields.publicField;
    r.ComplianceDistanceOccupational = directional / terms.complianceFields.occupationalField;
    point.E_7V = Store(r.ComplianceDistancePublic);
    point.S_01W = Store(r.ComplianceDistanceOccupational);

    // Step 20: floors, compared in single precision so the note does not flicker on rounding noise.
    if (point.E_7V < Store(terms.floorPublic)) {
        point.E_7V = Store(terms.floorPublic);
        r.ComplianceDistancePublic = terms.floorPublic;
        outcome.indicators.publicRaised = true;
    }
    if (point.S_01W < Store(terms.floorOccupational)) {
        point.S_01W = Store(terms.floorOccupational);
        r.ComplianceDistanceOccupational = terms.floorOccupational;
        outcome.indicators.occupationalRaised = true;
    }
    outcome.indicators.noteShown = outcome.indicators.publicRaised || outcome.indicators.occupationalRaised;

    // Step 21: magnetic field strength.
    r.MagneticField = point.FM_E / (120.0 * pi);

    // Step 22: the source's own quotients (S in mW/m2 against W/m2 gives percent).
    const double e = r.FieldStrength;
    const double s = r.PowerDensity;
    if (mainTab) {
        state.SourceThermalPublic = Store(Quotient(s * 0.1, r.PublicDensityLevel));
        state.SourceThermalOccupational = Store(Quotient(s * 0.1, r.OccupationalDensityLevel));
    }
    const double stimulationPublic = Quotient(e * 100.0, r.PublicFieldLevel);
    const double stimulationOccupational = Quotient(e * 100.0, r.OccupationalFieldLevel);

    // Step 23: thermal quotients count from 0.1 MHz.
    if (f >= 0.1) {
        if (quotients) {
            (*quotients)[0] = Finite(state.SourceThermalPublic);
            (*quotients)[1] = Finite(state.SourceThermalOccupational);
        }
        r.ThermalQuotientPublic = Quotient(s * 0.1, r.PublicDensityLevel);
        r.ThermalQuotientOccupational = Quotient(s * 0.1, r.OccupationalDensityLevel);
    } else if (quotients) {
        (*quotients)[0] = 0.0;
        (*quotients)[1] = 0.0;
    }
    point.ThermalPub = Store(r.ThermalQuotientPublic);
    point.ThermalOcc = Store(r.ThermalQuotientOccupational);

    // Step 24: electrical-stimulation quotients count from 0.1 to 10 MHz.
    if (f >= 0.1 && f <= 10.0) {
        if (quotients) {
            (*quotients)[2] = Finite(stimulationPublic);
            (*quotients)[3] = Finite(stimulationOccupational);
        }
        r.StimulationQuotientPublic = stimulationPublic;
        r.StimulationQuotientOccupational = stimulationOccupational;
    } else if (quotients) {
        (*quotients)[2] = 0.0;
        (*quotients)[3] = 0.0;
    }

    if (quotients)
        SumTotals(state);
    if (mainTab)
        ReportTotals(state, r);
    return outcome;
}

PointOutcome ComputePointExposure(PointCalculationContext& context, SourceRecord& source,
                                  const GeneralDataRecord& general, int tab, bool groundReflection) {
    // The point fields of the source's own row; the calculation reads none of them from `source`, so
    // working on a copy and putting it back equals working on the one row.
    PointRecord point;
    point.Hfi = source.Hfi;
    point.Vteta = source.Vteta;
    point.FF = source.FF;
    point.OdlPoziom = source.OdlPoziom;
    point.alfa = source.alfa;
    point.KatPio = source.KatPio;
    point.Odleglosc = source.Odleglosc;
    point.FM_E = source.FM_E;
    point.FM_S = source.FM_S;
    point.E_7V = source.E_7V;
    point.S_01W = source.S_01W;
    point.ThermalPub = source.ThermalPub;
    point.ThermalOcc = source.ThermalOcc;
    point.KierObl = source.KierObl;

    const PointOutcome outcome = ComputePointExposure(context, source, point, general, tab, groundReflection);

    source.Hfi = point.Hfi;
    source.Vteta = point.Vteta;
    source.FF = point.FF;
    source.alfa = point.alfa;
    source.Odleglosc = point.Odleglosc;
    source.FM_E = point.FM_E;
    source.FM_S = point.FM_S;
    source.E_7V = point.E_7V;
    source.S_01W = point.S_01W;
    source.ThermalPub = point.ThermalPub;
    source.ThermalOcc = point.ThermalOcc;
    source.KierObl = point.KierObl;
    return outcome;
}

} // namespace vorlanta
