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

// A project file brought up to date on a copy beside it: the constructor runs every step on the copy,
// Commit() puts the copy in the file's place. The steps:
//   - a file that holds only Systems gets GeneralData (its line from the companion file in the working
//     directory, its observation height from the first source) and the older 30-field Systems2;
//   - GeneralData of 8, 9 or 11 fields and Systems of 27, 28, 30, 33, 34 or 35 fields gain the fields
//     they lack (existing sources keep empty values there);
//   - the index Kolejka is built anew; a Systems table without any index first has its sources numbered
//     1, 2, 3 ... in stored order;
//   - missing pattern tables are created; a 7-field HRP_VRP_header gains Frequency;
//   - each source (in Kolejnosc order) whose order number holds no pattern yet and whose VRPfile is
//     found, silently, in the places searched gets the file's pattern embedded: a header row and the 722
//     or 65,341 point rows, the kind taken from the name as the lookup leaves it.
// The result must have the current layout. A failure (vorlanta::Error, never naming the copy), and a
// pattern file that is found but cannot be read is one, leaves the file byte for byte as it was; the copy
// is removed then, and also when the object goes without Commit().
class UpgradedProjectFile {
public:
    UpgradedProjectFile(const QString& path, const ProjectUpgradeParts& parts);
    ~UpgradedProjectFile();
    UpgradedProjectFile(const UpgradedProjectFile&) = delete;
    UpgradedProjectFile& operator=(const UpgradedProjectFile&) = delete;

    // The upgraded copy, closed; it may be copied (the working copy is made from it).
    const std::filesystem::path& copy() const { return copy_; }
    // Replaces the file with the copy atomically and gives it back its last-modification time, to the
    // second (a refusal of that last step is ignored: the file then keeps the time of the upgrade).
    void Commit();

private:
    QString path_;
    std::filesystem::path target_;
    std::filesystem::path copy_;
    std::optional<qint64> keptTime_;
    bool committed_ = false;
};

// Brings the project file at `path` (the file the user chose) up to date in place: UpgradedProjectFile,
// then Commit().
void UpgradeProjectFile(const QString& path, const ProjectUpgradeParts& parts);

} // namespace vorlanta
