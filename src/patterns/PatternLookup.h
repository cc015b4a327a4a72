#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

namespace vorlanta {

// Where pattern files are looked for: the program's Library folder and the folder of the open project.
struct PatternPlaces {
    std::filesystem::path workingDirectory; // WorkingDirectory; its "Library" folder is searched
    QString projectPath;                    // ProjectPath; empty: no project open, its folder is skipped
};

// Shows a message with an OK button and the program's title.
using PatternMessage = std::function<void(const QString& text)>;

// The file a stored or typed pattern name names, searched as FindPatternFile does; nullopt when none.
std::optional<std::filesystem::path> LocatePatternFile(const QString& fileName, const PatternPlaces& places);

// "File with HRP and VRP not found!", CR, the name as passed, CR, "Copy file to Library directory or set
// VLP/VL3 file".
QString PatternFileNotFoundMessage(const QString& fileName);

// Looks the file up: a name with a folder (split on "\" and "/") as it stands, then its last component
// in Library, then in the project folder; a bare name in Library, then in the project folder. A name with
// a folder found by the second or third try is replaced by the path found. Not found: false, and with
// showMessage exactly 1 the message through `show`.
// A name is used as it stands only when it is an absolute path of this system; one written elsewhere
// ("C:\x\a.vlp", "..\a.vlp", "../a.vlp") contributes only its last component, which is never "", "." or
// "..", so that no name leads out of Library or the project folder. Each folder is searched for the exact
// name, then for a name that differs in letter case only; only regular files count. With no project open
// (projectPath empty) the project folder is not searched. A folder that cannot be read holds nothing.
bool FindPatternFile(QString& fileName, int showMessage, const PatternPlaces& places,
                     const PatternMessage& show = {});

} // namespace vorlanta
