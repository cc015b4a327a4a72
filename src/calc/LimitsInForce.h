#pragma once

#include <vector>

namespace vorlanta {

// One row of a user limits table: the band from the previous row's Fre (0 for the first) up to its own,
// with the level Limit = Par2 + Lim * f ^ Par1 in V/m (f in MHz). Fun is carried, never evaluated.
struct LimitRow {
    float Fre = 0.0f; // MHz
    float Lim = 0.0f; // V/m
    float Fun = 0.0f;
    float Par1 = 0.0f; // exponent
    float Par2 = 0.0f; // V/m
};

// The reference levels in force: the built-in ICNIRP levels while UseIcnirpLimits is set, else the user
// tables, held in ascending Fre. Each count never exceeds the rows of its table.
struct LimitsInForce {
    bool UseIcnirpLimits = true;
    std::vector<LimitRow> PublicLimitTable;
    std::vector<LimitRow> OccupationalLimitTable;
    int PublicLimitRows = 0;
    int OccupationalLimitRows = 0;
};

} // namespace vorlanta
