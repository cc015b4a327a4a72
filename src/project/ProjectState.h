#pragma once

#include <QString>

namespace vorlanta {

// The project that is open.
struct ProjectState {
    QString ProjectPath; // full path of the project file; "" until New or Open succeeds
};

} // namespace vorlanta
