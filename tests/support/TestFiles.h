#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Error.h"

namespace vorlanta::test {

// The bytes of a file; empty when it cannot be read.
inline QByteArray ReadBytes(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Writes a fixture file whole.
inline void WriteBytes(const std::filesystem::path& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path;
    ASSERT_EQ(file.write(bytes), bytes.size()) << path;
}

// The names in a folder, sorted.
inline std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The message of the Error that `action` throws, or "" when it throws none.
template <typename Action> QString ErrorOf(Action&& action) {
    try {
        action();
    } catch (const Error& error) {
        return error.description();
    }
    return QString();
}

// The id of a process that has ended (a child that exits at once), as a killed program leaves it behind.
inline qint64 EndedProcessId() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace vorlanta::test
