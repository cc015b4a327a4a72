#pragma once

namespace vorlanta {

struct AppState;

// Reference levels at frequency fMHz: field levels in V/m, density levels in W/m2; 0 where no band
// or user row covers the frequency. They read the limits in force (built-in ICNIRP levels while
// UseIcnirpLimits is set, else the user tables) and PiValue from the state at every call.
double OccupationalFieldLimit(const AppState& state, double fMHz);
double PublicFieldLimit(const AppState& state, double fMHz);
double OccupationalDensityLimit(const AppState& state, double fMHz);
double PublicDensityLimit(const AppState& state, double fMHz);

} // namespace vorlanta
