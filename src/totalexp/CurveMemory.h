#pragma once

#include <QString>
#include <vector>

namespace vorlanta {

// A total-exposure curve kept for comparison: its points' distances (m) and totals (%; 0 where the run
// marked the point invalid), the y-axis maximum of its run and its label.
struct MemorisedCurve {
    QString Label;
    std::vector<float> X;
    std::vector<float> Y;
    float YMax = 0;
};

// The total-exposure window's memory of curves: it lives until the program ends and is emptied only by
// the window's "Clear memory". At most kMaxCurves, one palette colour each.
class CurveMemory {
public:
    static constexpr int kMaxCurves = 40;

    int TotalMemoryCount() const { return static_cast<int>(curves_.size()); }
    bool IsFull() const { return TotalMemoryCount() >= kMaxCurves; }
    // Curve i, from 1.
    const MemorisedCurve& Curve(int i) const { return curves_.at(static_cast<std::size_t>(i - 1)); }
    // Adds a curve at the end; false (nothing kept) when the memory is full.
    bool Add(MemorisedCurve curve) {
        if (IsFull())
            return false;
        curves_.push_back(std::move(curve));
        return true;
    }
    void Clear() { curves_.clear(); }

private:
    std::vector<MemorisedCurve> curves_;
};

} // namespace vorlanta
