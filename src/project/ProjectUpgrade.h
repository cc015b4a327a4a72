#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <optional>

#include "calc/CurrentPattern.h"
#include "patterns/PatternHeaderTexts.h"
#include "patterns/PatternLookup.h"

// Bringing project files that earlier releases wrote up to the current layout when they are opened, and
// embedding the library patterns their sources name, so that the project carries them without the files.

namespace vorlanta {

// What the upgrade uses besides the file itself.
struct ProjectUpgradeParts {
    std::filesystem::path workingDirectory; // the program folder: companion ".sxp" files, Library
    QString password;                       // the DatabasePassword setting
    QByteArray patternKey;                  // the PatternScrambleKey setting, in code page 1252
    PatternMemory& pattern;                 // CurrentPattern: holds the last pattern embedded afterwards
    PatternHeaderTexts& texts;
    PatternPlaces places; // where pattern files are looked for; projectPath is the file being opened
};

// The name of the companion file of an oldest-layout project (the one that holds its calculation line):
// the last component of the project's name (split on "\" and "/") with its final ".exp", in any letter
// case, replaced by ".sxp". Empty when the name does not end in ".exp".
QString CompanionFileName(const QString& projectPath);

// A project file brought up to date on a copy: the constructor copies the file into copyFolder (the
// file itself is only read) and runs every step on the copy. The steps:
//   - a file that holds only Systems gets GeneralData (its line from the companion file in the working
//     directory, its observation height from the first source) and the older 30-field Systems2;
//   - GeneralData of 8, 9 or 11 fields and Systems of 27, 28, 30, 33, 34 or 35 fields gain the fields
//     they lack (existing sources keep empty values there);
//   - the index Kolejka is built anew unless it is as it should be; a Systems table without any index
//     first has its sources numbered 1, 2, 3 ... in stored order;
//   - missing pattern tables are created; a 7-field HRP_VRP_header gains Frequency;
//   - each source (in Kolejnosc order) whose order number holds no pattern yet and whose VRPfile is
//     found, silently, in the places searched gets the file's pattern embedded: a header row and the 722
//     or 65,341 point rows, the kind taken from the name as the lookup leaves it.
// The result must have the current layout, and every stored value must fit its field (CheckProjectValues):
// a project that opens can always be saved. A failure (vorlanta::Error, never naming the copy), and a
// pattern file that is found but cannot be read is one, leaves the file byte for byte as it was; the copy
// is removed then, and also when the object goes without MoveCopyTo.
//
// The file is replaced only when a step changed something (changed()): Commit() then renames a copy of
// the upgraded file, written beside the file, over it, and gives it back its last-modification time to
// the second. Otherwise nothing beside the file is written, and it keeps its inode, owner, mode and links.
class UpgradedProjectFile {
public:
    UpgradedProjectFile(const QString& path, const ProjectUpgradeParts& parts,
                        const std::filesystem::path& copyFolder);
    ~UpgradedProjectFile();
    UpgradedProjectFile(const UpgradedProjectFile&) = delete;
    UpgradedProjectFile& operator=(const UpgradedProjectFile&) = delete;

    bool changed() const { return changed_; }
    // The upgraded copy, closed; empty once it was moved.
    const std::filesystem::path& copy() const { return copy_; }
    // Renames the copy to `place` (in the copy folder; the working copy), replacing what is there, and
    // removes a journal beside place first. When the copy changed, its replacement for the file is first
    // written beside the file: a folder that refuses it fails here (files::FileError or vorlanta::Error)
    // before anything is moved.
    void MoveCopyTo(const std::filesystem::path& place);
    // Replaces the file when the copy changed (see above); a refusal of the times is ignored (the file
    // then keeps the time of the upgrade). Nothing when nothing changed.
    void Commit();

private:
    void Stage();

    QString path_;
    std::filesystem::path target_;
    std::filesystem::path copy_;
    std::filesystem::path staged_; // the replacement beside the file, once written
    std::optional<qint64> keptTime_;
    bool changed_ = false;
    bool committed_ = false;
};

// Brings the project file at `path` (the file the user chose) up to date in place: UpgradedProjectFile
// with the copy beside the file, then Commit().
void UpgradeProjectFile(const QString& path, const ProjectUpgradeParts& parts);

} // namespace vorlanta
