#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace vorlanta::ui {

// The folder of the file last chosen in a file dialog of this session, where the dialogs that have no
// folder of their own start (importing a file, exporting a pattern); the user's home folder until then.
// The dialogs seam holds one, so every file dialog counts and a test starts afresh with its own.
class LastDialogFolder {
public:
    QString Folder() const { return folder_.isEmpty() ? QDir::homePath() : folder_; }
    // Remembers the folder of a path chosen in a file dialog.
    void Remember(const QString& chosenPath) {
        if (!chosenPath.trimmed().isEmpty())
            folder_ = QFileInfo(chosenPath).absolutePath();
    }

private:
    QString folder_;
};

} // namespace vorlanta::ui
