#pragma once

namespace vorlanta {

// The running totals of the line runs.
struct LineTotals {
    int LineTotalsRow = 0; // the row of the totals that the next line run fills
};

} // namespace vorlanta
