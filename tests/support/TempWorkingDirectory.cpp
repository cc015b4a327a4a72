/*
 * Points VORLANTA_HOME at the directory of dir_ while the object lives, then restores the earlier
 * state.
 */
#include "support/TempWorkingDirectory.h"

namespace vorlanta::test {

TempWorkingDirectory::TempWorkingDirectory() {
    // Kept apart from the value because qgetenv returns empty bytes for both an unset and an empty
    // variable.
    hadPrevious_ = qEnvironmentVariableIsSet("VORLANTA_HOME");
    previous_ = qgetenv("VORLANTA_HOME");
    qputenv("VORLANTA_HOME", dir_.path().toLocal8Bit());
}

TempWorkingDirectory::~TempWorkingDirectory() {
    if (hadPrevious_)
        qputenv("VORLANTA_HOME", previous_);
    else
        qunsetenv("VORLANTA_HOME");
}

std::filesystem::path TempWorkingDirectory::path() const {
    return std::filesystem::path(dir_.path().toStdString());
}

} // namespace vorlanta::test
