#include "patterns/PatternFileFormat.h"

namespace vorlanta {

QString DefaultPatternScrambleKey() {
    return QStringLiteral("Qm7Vx2Lr9Tb4Kw8");
}

} // namespace vorlanta
