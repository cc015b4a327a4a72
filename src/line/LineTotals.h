#pragma once

#include <vector>

namespace vorlanta {

// The running totals of the line runs: a single-precision matrix (point, row) of the sums over all
// sources of the public thermal quotient (%), shared with the grid run. A line run fills the one row
// LineTotalsRow names, at points 0..n-1; slot n stays 0.
struct LineTotals {
    int LineTotalsRow = 0; // the row of the totals that the next line run fills

    // Sizes the matrix to points 0..pointSlots-1 and rows 0..rowCount-1, every entry 0.
    void Resize(int pointSlots, int rowCount) {
        pointSlots_ = pointSlots > 0 ? pointSlots : 0;
        rowCount_ = rowCount > 0 ? rowCount : 0;
        values_.assign(static_cast<std::size_t>(pointSlots_) * static_cast<std::size_t>(rowCount_), 0.0f);
    }
    int PointSlots() const { return pointSlots_; }
    int RowCount() const { return rowCount_; }
    // Entry (point, row); 0 outside the matrix.
    float Value(int point, int row) const {
        if (point < 0 || point >= pointSlots_ || row < 0 || row >= rowCount_)
            return 0.0f;
        return values_[Index(point, row)];
    }
    // Entry (point, row) for writing; the caller keeps inside the matrix.
    float& At(int point, int row) { return values_[Index(point, row)]; }

private:
    std::size_t Index(int point, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(pointSlots_) +
               static_cast<std::size_t>(point);
    }
    int pointSlots_ = 0;
    int rowCount_ = 0;
    std::vector<float> values_;
};

} // namespace vorlanta
