#include "grid/GridResult.h"

#include <cmath>
#include <stdexcept>

#include "platform/Error.h"

namespace vorlanta {

QString WrongGridDataMessage() {
    return QStringLiteral("Wrong data for generate !");
}

QString GridTooFineMessage() {
    return QStringLiteral("Grid too fine: at most %1 points a side.").arg(kMaxGridPoints);
}

float GridResult::At(int k, int r) const {
    if (k < 0 || r < 0 || k >= Extent() || r >= Extent())
        return 0.0f;
    // A result whose matrix was never made (or made for a smaller square) holds fewer entries than its
    // extent says: what it does not hold reads as not computed.
    const std::size_t index = static_cast<std::size_t>(r) * static_cast<std::size_t>(Extent()) + k;
    return index < values.size() ? values[index] : 0.0f;
}

float& GridResult::Ref(int k, int r) {
    if (k < 0 || r < 0 || k >= Extent() || r >= Extent())
        throw std::out_of_range("grid entry outside the square");
    return values.at(static_cast<std::size_t>(r) * static_cast<std::size_t>(Extent()) + k);
}

int GridCellCount(double side, double step) {
    if (!std::isfinite(side) || !std::isfinite(step) || step <= 0.0 || side < 0.0)
        throw Error(WrongGridDataMessage());
    const double points = std::floor(side / step + 1.0);
    if (!(points <= kMaxGridPoints))
        throw Error(GridTooFineMessage());
    return static_cast<int>(points);
}

GridResult MakeGridResult(double side, double step, float height) {
    GridResult result;
    result.cells = GridCellCount(side, step);
    result.side = side;
    result.step = step;
    result.height = height;
    result.values.assign(static_cast<std::size_t>(result.Extent()) * result.Extent(), 0.0f);
    return result;
}

} // namespace vorlanta
