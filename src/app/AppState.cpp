/*
 * Supplies the start-up defaults: pi computed as a float and the database password.
 */
#include "app/AppState.h"

#include <cmath>

namespace vorlanta {

QString DefaultDatabasePassword() { return QStringLiteral("vx2t1l4x5a9y5e4i2s"); }

AppState::AppState() : PiValue(static_cast<float>(4.0 * std::atan(1.0))), DatabasePassword(DefaultDatabasePassword()) {}

} // namespace vorlanta
