#include "calc/PointCalculation.h"

#include <QLatin1StringView>
#include <bit>
#include <cmath>
#include <cstdint>

#include "calc/PatternInterpolation.h"
#include "calc/ReferenceLevels.h"
#include "calc/SourceRules.h"

namespace vorlanta {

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
    double magneticDivisor = 0; // 120 pi, the free-space impedance with the settings' pi
};

// The terms of the source computed last, reused while every input they depend on is bitwise the same.
struct SourceTermsMemo {
    bool valid = false;
    SourceTermsInput input{};
    SourceTerms terms;
    // The outcome as the terms begin it, without [0] and with [1] the source's pattern: every point's
    // outcome starts as a copy of one (a copy of 256 bytes of memory is cheaper than clearing them, which
    // takes a string instruction, and then setting the terms one by one).
    PointOutcome prepared[2];
};

// What a calculation takes from texts (the source's pattern file name and type of service, the identity
// of the loaded pattern), kept while the very same text buffers are in use: the memo holds a copy of each
// text, and a QString whose buffer is shared is never changed in place (a change gives it a buffer of its
// own), so the same buffer means the same text. (Texts made with QString::fromRawData over a buffer that
// is then changed would defeat this; none of these are.)
struct TextFlagsMemo {
    bool valid = false;
    QString VRPfile, TypeSystem, LoadedPatternFile;
    int Kolejnosc = 0;
    int LoadedSourceOrder = 0;
    bool HoldsSourcePattern = false;
    // The flags.
    bool hasPatternFile = false;
    bool twoCut = false;
    bool gainFromPattern = false;
    bool patternAvailable = true;
    int serviceKind = 0;
};

// The calculation line's direction and length, kept while its two points stay bitwise the same.
struct LineMemo {
    bool valid = false;
    float Pkt1X = 0, Pkt1Y = 0, Pkt2X = 0, Pkt2Y = 0;
    double lineDx = 0, lineDy = 0, lineLength = 0;
};

struct PointCalculationMemo {
    SourceTermsMemo terms;
    TextFlagsMemo text;
    LineMemo line;
};

} // namespace detail

namespace {

using detail::SourceTerms;
using detail::SourceTermsInput;
using detail::TextFlagsMemo;

constexpr double kDbdToDbi = 2.14;      // gain over the half-wave dipole to gain over the isotrope
constexpr double kEirpPerErp = 1.64;    // EIRP = 1.64 x ERP
constexpr double kFieldConstant = 7.04; // E = 7.04 x sqrt(ERP) / r, in V/m with ERP in W and r in m
constexpr double kFreeSpaceImpedance = 377.0;
constexpr double kGroundReflectionFactor = 1.6;
constexpr double kNoPatternValueDb = -100.0; // attenuation shown for a horizontal pattern value of 0

// Every field the calculation stores goes through single precision, and is used as stored afterwards.
float Store(double value) {
    return static_cast<float>(value);
}

// The nearest whole number, a half going to the even one: nearbyint in the rounding mode the program
// runs in, without the library call nearbyint takes on this target. Adding 2^52 to a magnitude below 2^52
// leaves no fraction bits, so the sum is rounded to the nearest whole number (ties to even), and taking
// 2^52 away again is exact; copysign gives a negative number that rounds to 0 the -0 that nearbyint gives.
// Larger magnitudes are whole already; NaN and infinities stay as they are.
double RoundHalfEven(double value) {
    constexpr double kTwoTo52 = 4503599627370496.0;
    const double magnitude = std::fabs(value);
    if (!(magnitude < kTwoTo52))
        return value;
    return std::copysign((magnitude + kTwoTo52) - kTwoTo52, value);
}

// Rounding to two decimals with a half going to the even neighbour.
double RoundTo2(double value) {
    return RoundHalfEven(value * 100.0) / 100.0;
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

// A quotient enters the per-source table only as a number; NaN or an infinity (from nonsense inputs)
// counts as 0, so that it cannot stay in the totals once the source is repaired.
double Finite(double value) {
    return std::isfinite(value) ? value : 0.0;
}

// Each all-sources total is the sum of its kind over the table. Summing afresh (rather than moving the
// single-precision total by the difference) keeps that exact: a source that once had a huge quotient
// leaves no rounding residue in the total after it is recomputed with sane values.
void SumTotals(ExposureTotals& totals) {
    double sums[4] = {};
    for (const auto& column : totals.SourceQuotients)
        for (std::size_t kind = 0; kind < 4; ++kind)
            sums[kind] += column[kind];
    totals.TotalThermalPublic = Store(sums[0]);
    totals.TotalThermalOccupational = Store(sums[1]);
    totals.TotalStimulationPublic = Store(sums[2]);
    totals.TotalStimulationOccupational = Store(sums[3]);
}

// The all-sources totals a main-tab calculation returns.
void ReportTotals(const ExposureTotals& totals, PointResult& r) {
    r.AllThermalPublic = totals.TotalThermalPublic;
    r.AllThermalOccupational = totals.TotalThermalOccupational;
    r.AllStimulationPublic = totals.TotalStimulationPublic;
    r.AllStimulationOccupational = totals.TotalStimulationOccupational;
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

PointCalculationContext::PointCalculationContext(const CalculationSettings& calculation,
                                                 const LimitsInForce& limits, const PatternMemory& pattern,
                                                 ExposureTotals& totals, int sourcePosition)
    : calculation(calculation), limits(limits), pattern(pattern), totals(totals),
      sourcePosition(sourcePosition), memo_(std::make_unique<detail::PointCalculationMemo>()) {}

PointCalculationContext::~PointCalculationContext() = default;

namespace {

// The point-independent terms of a source: field regions, power budget, the typed pattern factor, the
// compliance-distance floors and (with the built-in levels) the reference levels. A function of `in`
// alone: with UseIcnirpLimits set (as `in` records) the reference levels read nothing of `limits`.
// Kept out of line, as it runs only when the source changes, so that the per-point path stays short.
[[gnu::noinline]] SourceTerms ComputeSourceTerms(const SourceTermsInput& in, const LimitsInForce& limits) {
    SourceTerms t;
    const double f = in.Fnad;
    const double size = in.MaxSizeAntenna;

    // Wavelength and the field regions. No frequency (0, negative, NaN): all 0.
    const double sizeTerm = size * size * f / kLightMHzMetre; // D^2 f / 299.7925
    if (f > 0.0) {
        t.wavelength = kLightMHzMetre / f;
        t.validityRadius = ValidityRadius(f, size);
        const double threeWavelengths = 899.3775 / f;
        t.farFieldDistance = threeWavelengths >= 2.0 * sizeTerm ? threeWavelengths : 2.0 * sizeTerm;
    }

    // Gain. A library pattern brings its own gain, except a user pattern ("USER.VLP").
    if (in.gainFromPattern) {
        t.gainDbi = in.PatternGain;
        t.ZyskMax = Store(in.PatternGain - kDbdToDbi);
    } else {
        t.ZyskMax = in.ZyskMax;
        t.gainDbi = in.ZyskMax + kDbdToDbi;
    }

    // Total attenuation of feeder and additional losses.
    t.attenuation = in.TluDod + static_cast<double>(in.TluJed) * in.DlugFid / 100.0;
    t.TluCalk = Store(t.attenuation);

    // EIRP, from the unrounded attenuation and ZyskMax as stored. With no power the EIRP the user may have
    // typed into ERP stands.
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

    // The EIRP after the type-of-service coefficient.
    t.eirpAfterService = kServiceCoefficients[in.serviceKind] * t.ERP;
    t.ERP_TV = Store(t.eirpAfterService);

    // Without a pattern file the user's factors give the pattern factor.
    if (in.typedFactors)
        t.typedFactor = in.Vteta * std::pow(10.0, in.Hfi / 20.0);

    // The field's power term, from the EIRP after the service coefficient as stored; no power gives no
    // field.
    const double erpTv = t.ERP_TV;
    t.k = erpTv > 0.0 ? std::sqrt(erpTv / kEirpPerErp) : 0.0;

    // The omnidirectional distances bound the directional ones from below, up to the validity radius (0
    // without a frequency: then no floor raises anything).
    t.complianceFields = ComplianceDistanceFields(f, in.nationalPL != 0);
    const double omniPublic = kFieldConstant * t.k / t.complianceFields.publicField;
    const double omniOccupational = kFieldConstant * t.k / t.complianceFields.occupationalField;
    t.floorPublic = t.validityRadius < omniPublic ? t.validityRadius : omniPublic;
    t.floorOccupational = t.validityRadius < omniOccupational ? t.validityRadius : omniOccupational;

    t.magneticDivisor = 120.0 * static_cast<double>(in.PiValue);

    if (in.builtInLevels) {
        t.publicFieldLevel = PublicFieldLimit(limits, f);
        t.publicDensityLevel = PublicDensityLimit(limits, in.PiValue, f);
        t.occupationalFieldLevel = OccupationalFieldLimit(limits, f);
        t.occupationalDensityLevel = OccupationalDensityLimit(limits, in.PiValue, f);
    }
    return t;
}

bool SameText(const QString& a, const QString& b) {
    return a.constData() == b.constData() && a.size() == b.size();
}

// Takes the flags afresh from the texts; out of line like ComputeSourceTerms.
[[gnu::noinline]] void RefreshTextFlags(TextFlagsMemo& memo, const SourceRecord& source,
                                        const PatternMemory& pattern) {
    memo.VRPfile = source.VRPfile;
    memo.TypeSystem = source.TypeSystem;
    memo.LoadedPatternFile = pattern.LoadedPatternFile();
    memo.Kolejnosc = source.Kolejnosc;
    memo.LoadedSourceOrder = pattern.LoadedSourceOrder();
    memo.HoldsSourcePattern = pattern.HoldsSourcePattern();
    memo.hasPatternFile = !source.VRPfile.isEmpty();
    memo.twoCut = memo.hasPatternFile && IsTwoCutPatternFile(source.VRPfile);
    memo.gainFromPattern = memo.hasPatternFile && !IsUserPattern(source.VRPfile);
    memo.patternAvailable = !memo.hasPatternFile || pattern.HoldsPatternOf(source.Kolejnosc, source.VRPfile);
    memo.serviceKind = ServiceKind(source.TypeSystem);
    memo.valid = true;
}

const TextFlagsMemo& MemoisedTextFlags(TextFlagsMemo& memo, const SourceRecord& source,
                                       const PatternMemory& pattern) {
    if (!memo.valid || !SameText(memo.VRPfile, source.VRPfile) ||
        !SameText(memo.TypeSystem, source.TypeSystem) ||
        !SameText(memo.LoadedPatternFile, pattern.LoadedPatternFile()) ||
        memo.Kolejnosc != source.Kolejnosc || memo.LoadedSourceOrder != pattern.LoadedSourceOrder() ||
        memo.HoldsSourcePattern != pattern.HoldsSourcePattern())
        RefreshTextFlags(memo, source, pattern);
    return memo;
}

// The bits of a member (a NaN equals itself, 0 and -0 differ: equal bits give equal terms).
template <typename T> std::uint32_t Bits(T value) {
    static_assert(sizeof(T) == sizeof(std::uint32_t));
    return std::bit_cast<std::uint32_t>(value);
}

// Bitwise equality of two inputs, member by member: the fresh input is compared where the compiler holds
// it, without being read back from memory as a whole.
bool SameInput(const SourceTermsInput& a, const SourceTermsInput& b) {
    static_assert(sizeof(SourceTermsInput) == 17 * sizeof(std::uint32_t), "every member compared below");
    const std::uint32_t difference =
        (Bits(a.Pnad) ^ Bits(b.Pnad)) | (Bits(a.TluJed) ^ Bits(b.TluJed)) |
        (Bits(a.DlugFid) ^ Bits(b.DlugFid)) | (Bits(a.TluDod) ^ Bits(b.TluDod)) |
        (Bits(a.ZyskMax) ^ Bits(b.ZyskMax)) | (Bits(a.ERP) ^ Bits(b.ERP)) | (Bits(a.Vteta) ^ Bits(b.Vteta)) |
        (Bits(a.Hfi) ^ Bits(b.Hfi)) | (Bits(a.Fnad) ^ Bits(b.Fnad)) |
        (Bits(a.MaxSizeAntenna) ^ Bits(b.MaxSizeAntenna)) | (Bits(a.PatternGain) ^ Bits(b.PatternGain)) |
        (Bits(a.PiValue) ^ Bits(b.PiValue)) | (Bits(a.serviceKind) ^ Bits(b.serviceKind)) |
        (Bits(a.gainFromPattern) ^ Bits(b.gainFromPattern)) | (Bits(a.typedFactors) ^ Bits(b.typedFactors)) |
        (Bits(a.builtInLevels) ^ Bits(b.builtInLevels)) | (Bits(a.nationalPL) ^ Bits(b.nationalPL));
    return difference == 0;
}

// What the point-independent terms of this source are worked out from, with the inputs its case does
// not use held as 0 so that they cannot make the memo miss.
SourceTermsInput SourceTermsInputOf(const SourceRecord& source, const TextFlagsMemo& text,
                                    const PointCalculationContext& context) {
    SourceTermsInput in{};
    in.gainFromPattern = text.gainFromPattern;
    in.typedFactors = !text.hasPatternFile;
    in.builtInLevels = context.limits.UseIcnirpLimits;
    in.nationalPL = context.calculation.NationalVariant == NationalVariant::PL;
    in.serviceKind = text.serviceKind;
    in.Pnad = source.Pnad;
    in.TluJed = source.TluJed;
    in.DlugFid = source.DlugFid;
    in.TluDod = source.TluDod;
    in.ZyskMax = in.gainFromPattern ? 0.0f : source.ZyskMax;
    in.PatternGain = in.gainFromPattern ? context.pattern.PatternGain() : 0.0f;
    in.ERP = source.ERP;
    in.Vteta = in.typedFactors ? source.Vteta : 0.0f;
    in.Hfi = in.typedFactors ? source.Hfi : 0.0f;
    in.Fnad = source.Fnad;
    in.MaxSizeAntenna = source.MaxSizeAntenna.value_or(0.0f); // an empty size counts as 0
    in.PiValue = context.calculation.PiValue;
    return in;
}

// The members of the outcome that the source's terms give, as StoreSourceTerms leaves them: the field
// regions and the total attenuation always, with the pattern also the gain and the powers, and the
// reference levels when they are the built-in ones (other levels are read at every call).
PointOutcome PreparedOutcome(const SourceTerms& terms, const SourceTermsInput& in, bool available) {
    PointOutcome outcome;
    PointResult& r = outcome.result;
    r.Wavelength = terms.wavelength;
    r.ValidityRadius = terms.validityRadius;
    r.FarFieldDistance = terms.farFieldDistance;
    r.TotalAttenuation = terms.TluCalk;
    if (available) {
        r.GainDbi = terms.gainDbi;
        outcome.storedZyskMax = in.gainFromPattern != 0;
        r.Eirp = terms.eirp;
        outcome.storedErp = terms.storedErp;
        r.Erp = terms.erp;
        r.EirpAfterService = terms.eirpAfterService;
    }
    if (in.builtInLevels) {
        r.PublicFieldLevel = terms.publicFieldLevel;
        r.PublicDensityLevel = terms.publicDensityLevel;
        r.OccupationalFieldLevel = terms.occupationalFieldLevel;
        r.OccupationalDensityLevel = terms.occupationalDensityLevel;
    }
    return outcome;
}

const detail::SourceTermsMemo& MemoisedSourceTerms(detail::SourceTermsMemo& memo, const SourceTermsInput& in,
                                                   const LimitsInForce& limits) {
    if (!memo.valid || !SameInput(memo.input, in)) {
        memo.terms = ComputeSourceTerms(in, limits);
        memo.input = in;
        memo.prepared[0] = PreparedOutcome(memo.terms, in, false);
        memo.prepared[1] = PreparedOutcome(memo.terms, in, true);
        memo.valid = true;
    }
    return memo;
}

// Where the point lies as seen from the antenna. The observation height of every calculation is the
// project's (stored as the source's hodb); the point lies at OdlPoziom along the calculation line from
// its start towards its further point, or at the origin when the line has no direction. Stores the
// azimuth KierObl (clockwise from north, -180 up to 180), the depression angle alfa (positive below the
// antenna) and the distance Odleglosc, and returns them as stored. (The steps after it take the stored
// values from here rather than from the record, which keeps them out of memory on the way.)
struct StoredGeometry {
    float KierObl, alfa, Odleglosc;
};
StoredGeometry StoreGeometry(SourceRecord& source, PointFields& point, const GeneralDataRecord& general,
                             const detail::LineMemo& line, double pi, PointResult& r) {
    const auto degrees = [pi](double radians) { return radians * 180.0 / pi; };
    // Read before anything is stored: the point may be the source's own row.
    const double sourceX = source.OdlX;
    const double sourceY = source.OdlY;
    const double antennaHeight = source.hant;
    const float storedHeight = general.PointHeight;
    const double observationHeight = storedHeight;

    const double lineDx = line.lineDx;
    const double lineDy = line.lineDy;
    const double lineLength = line.lineLength;
    double pointX = 0.0;
    double pointY = 0.0;
    if (lineLength != 0.0) {
        const double along = point.OdlPoziom;
        pointX = general.Pkt1X + lineDx * along / lineLength;
        pointY = general.Pkt1Y + lineDy * along / lineLength;
    }
    const double dx = pointX - sourceX;
    const double dy = pointY - sourceY;

    StoredGeometry stored{0.0f, 0.0f, 0.0f};
    if (lineLength != 0.0) {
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
        stored.KierObl = Store(azimuth);
    }

    const double horizontal = std::sqrt(dx * dx + dy * dy);
    const double heightDifference = antennaHeight - observationHeight;
    double depression;
    if (horizontal != 0.0)
        depression = degrees(std::atan(heightDifference / horizontal));
    else
        depression = heightDifference > 0.0 ? 90.0 : (heightDifference < 0.0 ? -90.0 : 0.0);
    stored.alfa = Store(depression);
    r.DepressionAngle = depression;

    const double distance = std::sqrt(horizontal * horizontal + heightDifference * heightDifference);
    stored.Odleglosc = Store(distance);
    r.AntennaDistance = distance;

    source.hodb = storedHeight;
    point.KierObl = stored.KierObl;
    point.alfa = stored.alfa;
    point.Odleglosc = stored.Odleglosc;
    return stored;
}

// The line's direction and length, worked out again only when one of its points moves.
const detail::LineMemo& MemoisedLine(detail::LineMemo& memo, const GeneralDataRecord& general) {
    const std::uint32_t difference =
        (Bits(memo.Pkt1X) ^ Bits(general.Pkt1X)) | (Bits(memo.Pkt1Y) ^ Bits(general.Pkt1Y)) |
        (Bits(memo.Pkt2X) ^ Bits(general.Pkt2X)) | (Bits(memo.Pkt2Y) ^ Bits(general.Pkt2Y));
    if (!memo.valid || difference != 0) {
        memo.Pkt1X = general.Pkt1X;
        memo.Pkt1Y = general.Pkt1Y;
        memo.Pkt2X = general.Pkt2X;
        memo.Pkt2Y = general.Pkt2Y;
        memo.lineDx = static_cast<double>(general.Pkt2X) - general.Pkt1X;
        memo.lineDy = static_cast<double>(general.Pkt2Y) - general.Pkt1Y;
        memo.lineLength = std::sqrt(memo.lineDx * memo.lineDx + memo.lineDy * memo.lineDy);
        memo.valid = true;
    }
    return memo;
}

// The source's own terms, stored in its row as they are used: the total attenuation always; with the
// source's pattern also the gain (ZyskMax, from a library pattern), the EIRP (ERP, when not 0) and the
// EIRP after the service coefficient (ERP_TV). An empty antenna size is stored as 0. The outcome, begun
// from PreparedOutcome, also gets the reference levels in force at the source's frequency when they are
// not the built-in ones.
void StoreSourceTerms(const SourceTerms& terms, const SourceTermsInput& in, bool available,
                      const PointCalculationContext& context, SourceRecord& source, PointOutcome& outcome) {
    PointResult& r = outcome.result;
    source.TluCalk = terms.TluCalk;
    if (available) {
        if (in.gainFromPattern)
            source.ZyskMax = terms.ZyskMax;
        if (terms.storedErp)
            source.ERP = terms.ERP;
        source.ERP_TV = terms.ERP_TV;
    }

    if (!source.MaxSizeAntenna) {
        source.MaxSizeAntenna = 0.0f;
        outcome.storedMaxSizeAntenna = true;
    }

    if (!in.builtInLevels) {
        const double f = source.Fnad;
        const float pi = context.calculation.PiValue;
        r.PublicFieldLevel = PublicFieldLimit(context.limits, f);
        r.PublicDensityLevel = PublicDensityLimit(context.limits, pi, f);
        r.OccupationalFieldLevel = OccupationalFieldLimit(context.limits, f);
        r.OccupationalDensityLevel = OccupationalDensityLimit(context.limits, pi, f);
    }
}

// The combined pattern factor FF towards the point: from the user's typed factors, from the two cuts of
// a library pattern (whose values the point keeps in Vteta and Hfi), or from the three-dimensional
// pattern, read at the azimuth offset from the antenna's azimuth and the angle below its tilted beam.
float StorePatternFactor(const SourceRecord& source, PointFields& point, const StoredGeometry& geometry,
                         const PatternMemory& pattern, const TextFlagsMemo& text, const SourceTerms& terms,
                         bool hrpAttenuationRead, PointOutcome& outcome) {
    PointResult& r = outcome.result;
    double factor;
    if (!text.hasPatternFile) {
        r.VrpFactor = source.Vteta;
        r.HrpAttenuation = source.Hfi;
        factor = terms.typedFactor;
    } else {
        const double phi = ReduceDegrees(static_cast<double>(geometry.KierObl) - source.Azymut);
        const double alfa = geometry.alfa;
        if (text.twoCut) {
            float hrpAngle = Store(phi);
            float vrpAngle = Store(alfa - source.Downtilt);
            const float h = InterpolateHrp(pattern, hrpAngle);
            const float v = InterpolateVrp(pattern, vrpAngle);
            point.Vteta = v;
            r.VrpFactor = v;
            if (hrpAttenuationRead) {
                r.HrpAttenuation = h > 0.0f ? 20.0 * std::log10(static_cast<double>(h)) : kNoPatternValueDb;
                point.Hfi = Store(r.HrpAttenuation);
                outcome.storedPointCuts = true;
            }
            factor = static_cast<double>(v) * h;
        } else {
            float phiAngle = Store(phi);
            float thetaAngle = Store(90.0 + alfa - source.Downtilt); // from straight up
            factor = InterpolatePattern3D(pattern, phiAngle, thetaAngle);
        }
    }
    const float stored = Store(factor);
    point.FF = stored;
    r.PatternFactor = factor;
    return stored;
}

// Field strength, power density and magnetic field at the point, from the stored factor and distance.
// Ground reflection raises the stored field by 1.6. Inside the validity radius the model does not hold:
// there the field values are suppressed when HideNearFieldResults is set.
// The field strength and power density as the result holds them, for the quotients.
struct FieldValues {
    double field, density;
};
FieldValues StoreFields(const SourceTerms& terms, const CalculationSettings& settings, bool groundReflection,
                        float storedDistanceValue, float FF, PointFields& point, PointResult& r) {
    const double storedDistance = storedDistanceValue;
    double field = storedDistance != 0.0 ? kFieldConstant * FF * terms.k / storedDistance : 0.0;
    float FM_E = Store(field);
    if (groundReflection) {
        FM_E = Store(FM_E * kGroundReflectionFactor);
        field = FM_E;
    }

    const double storedField = FM_E;
    double density = 1000.0 * (storedField * storedField) / kFreeSpaceImpedance; // mW/m2
    if (settings.HideNearFieldResults && storedDistance <= terms.validityRadius) {
        density = 0.0;
        field = 0.0;
        FM_E = 0.0f;
    }
    point.FM_E = FM_E;
    point.FM_S = Store(density);
    r.FieldStrength = field;
    r.PowerDensity = density;

    r.MagneticField = FM_E / terms.magneticDivisor;
    return {field, density};
}

// The compliance distances in the direction of the point (without the ground-reflection factor), each
// raised to its floor where it falls below it. The comparison is made in single precision, so the note
// does not flicker on rounding noise.
void StoreComplianceDistances(const SourceTerms& terms, float FF, PointFields& point, PointOutcome& outcome) {
    PointResult& r = outcome.result;
    const double directional = kFieldConstant * FF * terms.k;
    double publicDistance = directional / terms.complianceFields.publicField;
    double occupationalDistance = directional / terms.complianceFields.occupationalField;
    float E_7V = Store(publicDistance);
    float S_01W = Store(occupationalDistance);

    ComplianceIndicators& indicators = outcome.indicators;
    const bool publicRaised = E_7V < Store(terms.floorPublic);
    if (publicRaised) {
        E_7V = Store(terms.floorPublic);
        publicDistance = terms.floorPublic;
    }
    const bool occupationalRaised = S_01W < Store(terms.floorOccupational);
    if (occupationalRaised) {
        S_01W = Store(terms.floorOccupational);
        occupationalDistance = terms.floorOccupational;
    }
    point.E_7V = E_7V;
    point.S_01W = S_01W;
    r.ComplianceDistancePublic = publicDistance;
    r.ComplianceDistanceOccupational = occupationalDistance;
    indicators.publicRaised = publicRaised;
    indicators.occupationalRaised = occupationalRaised;
    indicators.noteShown = publicRaised || occupationalRaised;
}

// The exposure quotients in percent of the reference levels (S in mW/m2 against levels in W/m2): thermal
// from 0.1 MHz, electrical stimulation from 0.1 to 10 MHz. A main-tab calculation keeps the source's own
// thermal quotients in SourceThermalPublic / Occupational and replaces its column of the quotient table
// (`quotients`, when it has one).
void StoreQuotients(double f, bool mainTab, std::array<double, 4>* quotients, ExposureTotals& totals,
                    const FieldValues& values, PointFields& point, PointResult& r) {
    const double e = values.field;
    const double s = values.density;
    const bool thermal = f >= 0.1;
    double thermalPublic = 0.0;
    double thermalOccupational = 0.0;
    if (mainTab || thermal) {
        thermalPublic = Quotient(s * 0.1, r.PublicDensityLevel);
        thermalOccupational = Quotient(s * 0.1, r.OccupationalDensityLevel);
    }
    if (mainTab) {
        totals.SourceThermalPublic = Store(thermalPublic);
        totals.SourceThermalOccupational = Store(thermalOccupational);
    }

    if (thermal) {
        if (quotients) {
            (*quotients)[0] = Finite(totals.SourceThermalPublic);
            (*quotients)[1] = Finite(totals.SourceThermalOccupational);
        }
        r.ThermalQuotientPublic = thermalPublic;
        r.ThermalQuotientOccupational = thermalOccupational;
    } else {
        if (quotients) {
            (*quotients)[0] = 0.0;
            (*quotients)[1] = 0.0;
        }
        thermalPublic = 0.0;
        thermalOccupational = 0.0;
    }
    point.ThermalPub = Store(thermalPublic);
    point.ThermalOcc = Store(thermalOccupational);

    // Electrical stimulation only below 10 MHz: its quotients are worked out only there.
    if (thermal && f <= 10.0) {
        const double stimulationPublic = Quotient(e * 100.0, r.PublicFieldLevel);
        const double stimulationOccupational = Quotient(e * 100.0, r.OccupationalFieldLevel);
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
}

// The source's column of the quotient table on the main tab (grown when the position is past its end);
// none for a negative position or another tab.
std::array<double, 4>* QuotientColumn(ExposureTotals& totals, int sourcePosition, bool mainTab) {
    if (!mainTab || sourcePosition < 0)
        return nullptr;
    const auto position = static_cast<std::size_t>(sourcePosition);
    if (totals.SourceQuotients.size() <= position)
        totals.SourceQuotients.resize(position + 1, std::array<double, 4>{});
    return &totals.SourceQuotients[position];
}

} // namespace

PointOutcome ComputePointExposure(PointCalculationContext& context, SourceRecord& source, PointFields& point,
                                  const GeneralDataRecord& general, CalculationTab tab,
                                  bool groundReflection) {
    detail::PointCalculationMemo& memo = *context.memo_;
    ExposureTotals& totals = context.totals;
    const bool mainTab = tab == CalculationTab::Sources;

    const TextFlagsMemo& text = MemoisedTextFlags(memo.text, source, context.pattern);

    // The source's terms that do not depend on the point, reused while their inputs stay the same. The
    // inputs are taken before anything is stored (the point may be the source's own row).
    const SourceTermsInput in = SourceTermsInputOf(source, text, context);
    const detail::SourceTermsMemo& sourceMemo = MemoisedSourceTerms(memo.terms, in, context.limits);
    const SourceTerms& terms = sourceMemo.terms;

    PointOutcome outcome = sourceMemo.prepared[text.patternAvailable ? 1 : 0];
    PointResult& r = outcome.result;
    outcome.indicators.copy = mainTab ? 0 : (tab == CalculationTab::SelectedSource ? 1 : -1);
    outcome.patternAvailable = text.patternAvailable;

    // Only a main-tab calculation leaves the source's thermal quotients behind.
    totals.SourceThermalPublic = 0.0f;
    totals.SourceThermalOccupational = 0.0f;
    std::array<double, 4>* const quotients = QuotientColumn(totals, context.sourcePosition, mainTab);

    const StoredGeometry geometry =
        StoreGeometry(source, point, general, MemoisedLine(memo.line, general), in.PiValue, r);
    StoreSourceTerms(terms, in, outcome.patternAvailable, context, source, outcome);

    if (outcome.patternAvailable) {
        const float FF = StorePatternFactor(source, point, geometry, context.pattern, text, terms,
                                            context.hrpAttenuationRead, outcome);
        const FieldValues values =
            StoreFields(terms, context.calculation, groundReflection, geometry.Odleglosc, FF, point, r);
        StoreComplianceDistances(terms, FF, point, outcome);
        StoreQuotients(source.Fnad, mainTab, quotients, totals, values, point, r);
    } else if (quotients) {
        *quotients = {}; // without its own pattern the source contributes nothing to the totals
    }
    if (quotients)
        SumTotals(totals);
    if (mainTab)
        ReportTotals(totals, r);
    return outcome;
}

} // namespace vorlanta
