#pragma once

// The point calculation as it was before it was made faster, with its own context; the records and the
// outcome are the program's. See PointCalculationReference.cpp.

#include <memory>

#include "calc/PointCalculation.h"

namespace vorlanta::reference {

ComplianceFieldValues ComplianceDistanceFields(double fMHz, bool nationalPL);
bool IsTwoCutPatternFile(const QString& fileName);

namespace detail {
struct PointCalculationMemo;
}

class ReferenceContext {
public:
    ReferenceContext(const CalculationSettings& calculation, const LimitsInForce& limits,
                     const PatternMemory& pattern, ExposureTotals& totals, int sourcePosition = 0);
    ~ReferenceContext();
    ReferenceContext(const ReferenceContext&) = delete;
    ReferenceContext& operator=(const ReferenceContext&) = delete;

    const CalculationSettings& calculation;
    const LimitsInForce& limits;
    const PatternMemory& pattern;
    ExposureTotals& totals;
    int sourcePosition = 0;
    std::unique_ptr<detail::PointCalculationMemo> memo_;
};

PointOutcome ComputePointExposureReference(ReferenceContext& context, SourceRecord& source,
                                           PointFields& point, const GeneralDataRecord& general,
                                           CalculationTab tab, bool groundReflection);

} // namespace vorlanta::reference
