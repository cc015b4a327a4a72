#include "calc/PointCalculation.h"

#include <QLatin1StringView>
#include <cmath>

#include "calc/PatternInterpolation.h"
#include "calc/ReferenceLevels.h"

namespace vorlanta {

namespace {

constexpr double kDbdToDbi = 2.14;         // gain over the half-wave dipole to gain over the isotrope
constexpr double kEirpPerErp = 1.64;       // EIRP = 1.64 x ERP
constexpr double kFieldConstant = 7.04;    // E = 7.04 x sqrt(ERP) / r, in V/m with ERP in W and r in m
constexpr double kLightMHzMetre = 299.7925; // wavelength in m = 299.7925 / f in MHz
constexpr double kFreeSpaceImpedance = 377.0;
constexpr double kGroundReflectionFactor = 1.6;
constexpr double kNoPatternValueDb = -100.0; // attenuation shown for a horizontal pattern value of 0

// Every field the calculation stores goes through single precision, and is used as stored afterwards.
float Store(double value) { return static_cast<float>(value); }

// Rounding to two decimals with a half going to the even neighbour.
double RoundTo2(double value) { return std::nearbyint(value * 100.0) / 100.0; }

// A quotient whose reference level is 0 (no level at that frequency) is 0.
double Quotient(double numerator, double level) { return level != 0.0 ? numerator / level : 0.0; }

// Brings an angle in degrees into [0, 360); NaN and infinities count as 0.
double ReduceDegrees(double angle) {
    if (!std::isfinite(angle))
        return 0.0;
    double reduced = std::fmod(angle, 360.0);
    if (reduced < 0.0)
        reduced += 360.0;
    if (!(reduced < 360.0))
        reduced = 0.0;
    return reduced;
}

// The coefficient of the type of service; the comparison is exact and case-sensitive.
double ServiceCoefficient(const QString& typeSystem) {
    if (typeSystem == QLatin1StringView("TV PAL") || typeSystem == QLatin1StringView("TV SECAM"))
        return 0.7;
    if (typeSystem == QLatin1StringView("TV NTSC"))
        return 0.6;
    if (typeSystem == QLatin1StringView("AM"))
        return 1.25;
    return 1.0; // "DRM", any other text, empty
}

// True when the upper-cased text contains `upperNeedle` (ASCII upper case). Walks the characters once
// without building an upper-cased copy: this runs for every point of a line or grid run.
bool ContainsUpperCased(const QString& text, QLatin1StringView upperNeedle) {
    const qsizetype n = upperNeedle.size();
    const qsizetype last = text.size() - n;
    const QChar* chars = text.constData();
    const auto upper = [](char16_t c) -> char16_t {
        if (c < 128)
            return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
        return QChar(c).toUpper().unicode();
    };
    for (qsizetype start = 0; start <= last; ++start) {
        qsizetype i = 0;
        while (i < n && upper(chars[start + i].unicode()) == static_cast<char16_t>(upperNeedle[i].unicode()))
            ++i;
        if (i == n)
            return true;
    }
    return false;
}

bool IsNationalVariant(const AppState& state) { return state.NationalVariant == QLatin1StringView("PL"); }

// A quotient enters the per-source table only as a number; NaN or an infinity (from nonsense inputs)
// counts as 0, so that it cannot stay in the totals once the source is repaired.
double Finite(double value) { return std::isfinite(value) ? value : 0.0; }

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

    // Step 5: wavelength and the field regions. No frequency (0, negative, NaN): all 0.
    const double f = source.Fnad;
    const double antennaSize = source.MaxSizeAntenna.value_or(0.0f);
    const double sizeTerm = antennaSize * antennaSize * f / kLightMHzMetre; // D^2 f / 299.7925
    if (f > 0.0) {
        r.Wavelength = kLightMHzMetre / f;
        r.ValidityRadius = 0.62 * sizeTerm;
        if (r.Wavelength > r.ValidityRadius)
            r.ValidityRadius = r.Wavelength;
        const double threeWavelengths = 899.3775 / f;
        r.FarFieldDistance = threeWavelengths >= 2.0 * sizeTerm ? threeWavelengths : 2.0 * sizeTerm;
    }

    // Step 6: on the main tab the source's column of the quotient table is replaced below, and the
    // totals are summed again from the table at the end.
    std::array<double, 4>* quotients = nullptr;
    if (mainTab && context.sourcePosition >= 0) {
        const auto position = static_cast<std::size_t>(context.sourcePosition);
        if (state.SourceQuotients.size() <= position)
            state.SourceQuotients.resize(position + 1, std::array<double, 4>{});
        quotients = &state.SourceQuotients[position];
    }

    const bool hasPatternFile = !source.VRPfile.isEmpty();
    outcome.patternAvailable = !hasPatternFile || pattern.HoldsPatternOf(source.Kolejnosc, source.VRPfile);
    const bool available = outcome.patternAvailable;

    // Step 7: gain. A library pattern brings its own gain, except a user pattern ("USER.VLP").
    if (available) {
        if (hasPatternFile && !ContainsUpperCased(source.VRPfile, QLatin1StringView("USER.VLP"))) {
            r.GainDbi = pattern.PatternGain;
            source.ZyskMax = Store(pattern.PatternGain - kDbdToDbi);
            outcome.storedZyskMax = true;
        } else {
            r.GainDbi = source.ZyskMax + kDbdToDbi;
        }
    }

    // Step 8: total attenuation.
    const double attenuation = source.TluDod + static_cast<double>(source.TluJed) * source.DlugFid / 100.0;
    source.TluCalk = Store(attenuation);
    r.TotalAttenuation = source.TluCalk;

    if (available) {
        // Step 9: EIRP. With no power the EIRP the user may have typed into ERP stands.
        const double eirp = kEirpPerErp * source.Pnad * std::pow(10.0, -attenuation / 10.0) *
                            std::pow(10.0, source.ZyskMax / 10.0);
        if (eirp != 0.0) {
            source.ERP = Store(eirp);
            r.Eirp = eirp;
            outcome.storedErp = true;
        } else {
            r.Eirp = source.ERP;
        }
        r.Erp = source.ERP / kEirpPerErp;

        // Step 10: type-of-service coefficient.
        r.EirpAfterService = ServiceCoefficient(source.TypeSystem) * source.ERP;
        source.ERP_TV = Store(r.EirpAfterService);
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
        const double phi = ReduceDegrees(static_cast<double>(point.KierObl) - source.Azymut);
        const double alfa = point.alfa;
        double factor;
        if (!hasPatternFile) {
            r.VrpFactor = source.Vteta;
            r.HrpAttenuation = source.Hfi;
            factor = source.Vteta * std::pow(10.0, source.Hfi / 20.0);
        } else if (IsTwoCutPatternFile(source.VRPfile)) {
            float hrpAngle = Store(phi);
            float vrpAngle = Store(alfa - source.Downtilt);
            const float h = InterpolateHrp(pattern, hrpAngle);
            const float v = InterpolateVrp(pattern, vrpAngle);
            point.Vteta = v;
            r.VrpFactor = v;
            r.HrpAttenuation = h > 0.0f ? 20.0 * std::log10(h) : kNoPatternValueDb;
            point.Hfi = Store(r.HrpAttenuation);
            outcome.storedPointCuts = true;
            factor = static_cast<double>(point.Vteta) * h;
        } else {
            float phiAngle = Store(phi);
            float thetaAngle = Store(90.0 + alfa - source.Downtilt); // from straight up
            factor = InterpolatePattern3D(pattern, phiAngle, thetaAngle);
        }
        point.FF = Store(factor);
        r.PatternFactor = factor;
    }

    // Step 13: distance from the antenna to the point.
    const double distance = std::sqrt(horizontal * horizontal + heightDifference * heightDifference);
    point.Odleglosc = Store(distance);
    r.AntennaDistance = distance;

    // Step 15: an empty antenna size is stored as 0 (the steps above used 0 for it).
    if (!source.MaxSizeAntenna) {
        source.MaxSizeAntenna = 0.0f;
        outcome.storedMaxSizeAntenna = true;
    }

    // Step 18: reference levels at the source's frequency.
    r.PublicFieldLevel = PublicFieldLimit(state, f);
    r.PublicDensityLevel = PublicDensityLimit(state, f);
    r.OccupationalFieldLevel = OccupationalFieldLimit(state, f);
    r.OccupationalDensityLevel = OccupationalDensityLimit(state, f);

    if (!available) {
        // Without the source's own pattern it contributes nothing to the totals.
        if (quotients) {
            *quotients = {};
            SumTotals(state);
        }
        if (mainTab) {
            r.AllThermalPublic = state.TotalThermalPublic;
            r.AllThermalOccupational = state.TotalThermalOccupational;
            r.AllStimulationPublic = state.TotalStimulationPublic;
            r.AllStimulationOccupational = state.TotalStimulationOccupational;
        }
        return outcome;
    }

    // Step 14: field strength, from the EIRP after the service coefficient as stored (K = sqrt(ERP)).
    const double erpTv = source.ERP_TV;
    const double k = erpTv > 0.0 ? std::sqrt(erpTv / kEirpPerErp) : 0.0; // no power: no field
    const double storedDistance = point.Odleglosc;
    const double field = storedDistance != 0.0 ? kFieldConstant * point.FF * k / storedDistance : 0.0;
    point.FM_E = Store(field);
    r.FieldStrength = field;
    if (groundReflection) {
        point.FM_E = Store(point.FM_E * kGroundReflectionFactor);
        r.FieldStrength = point.FM_E;
    }

    // Step 16: the omnidirectional distances bound the directional ones from below, up to the
    // validity radius.
    const bool nationalPL = IsNationalVariant(state);
    const ComplianceFieldValues levels = ComplianceDistanceFields(f, nationalPL);
    const double omniPublic = kFieldConstant * k / levels.publicField;
    const double omniOccupational = kFieldConstant * k / levels.occupationalField;
    const double validity = r.ValidityRadius; // 0 without a frequency: no floor raises anything
    const double floorPublic = validity < omniPublic ? validity : omniPublic;
    const double floorOccupational = validity < omniOccupational ? validity : omniOccupational;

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
    r.ComplianceDistancePublic = directional / levels.publicField;
    r.ComplianceDistanceOccupational = directional / levels.occupationalField;
    point.E_7V = Store(r.ComplianceDistancePublic);
    point.S_01W = Store(r.ComplianceDistanceOccupational);

    // Step 20: floors, compared in single precision so the note does not flicker on rounding noise.
    if (point.E_7V < Store(floorPublic)) {
        point.E_7V = Store(floorPublic);
        r.ComplianceDistancePublic = floorPublic;
        outcome.indicators.publicRaised = true;
    }
    if (point.S_01W < Store(floorOccupational)) {
        point.S_01W = Store(floorOccupational);
        r.ComplianceDistanceOccupational = floorOccupational;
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
    if (mainTab) {
        r.AllThermalPublic = state.TotalThermalPublic;
        r.AllThermalOccupational = state.TotalThermalOccupational;
        r.AllStimulationPublic = state.TotalStimulationPublic;
        r.AllStimulationOccupational = state.TotalStimulationOccupational;
    }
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
