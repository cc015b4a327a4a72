#pragma once

#include <cmath>

namespace vorlanta {

// The mode chosen on the command line: "EN", or the Polish mode "PL" with its national
// compliance-distance values and the window title "VorlantaPL".
enum class NationalVariant { EN, PL };

// The settings of the calculation, fixed at start-up.
struct CalculationSettings {
    // pi in single precision, the one value of pi that every angle conversion and formula uses, so
    // results match those of stored projects.
    float PiValue = static_cast<float>(4.0 * std::atan(1.0));
    vorlanta::NationalVariant NationalVariant = vorlanta::NationalVariant::EN;
    // Field values inside the validity radius are suppressed (shown as the reactive near-field note).
    bool HideNearFieldResults = true;
};

} // namespace vorlanta
