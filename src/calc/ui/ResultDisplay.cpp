#include "calc/ui/ResultDisplay.h"

namespace vorlanta {

Rgb ComplianceBoxColor(int copy, bool raised) {
    if (raised)
        return {255, 192, 128};
    return copy == 1 ? Rgb{255, 255, 192} : Rgb{224, 224, 224};
}

} // namespace vorlanta
