#pragma once

#include <QTemporaryDir>
#include <filesystem>

namespace vorlanta::test {

// A fresh working folder for one test: VORLANTA_HOME points at it while the object lives.
class TempWorkingDirectory {
public:
    TempWorkingDirectory();
    ~TempWorkingDirectory();
    std::filesystem::path path() const;
    std::filesystem::path file(const char* name) const { return path() / name; }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

} // namespace vorlanta::test
