#include "patterns/PatternLookup.h"

#include <QStringList>
#include <system_error>

namespace vorlanta {

namespace {

namespace fs = std::filesystem;

fs::path ToPath(const QString& text) {
    return fs::path(text.toStdString());
}

QString ToText(const fs::path& path) {
    return QString::fromStdString(path.string());
}

bool IsSeparator(QChar c) {
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

bool HasFolder(const QString& name) {
    return name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/'));
}

// The part after the last "\" or "/"; empty when that part could lead out of the folder it is joined to.
QString LastComponent(const QString& name) {
    qsizetype at = name.size();
    while (at > 0 && !IsSeparator(name[at - 1]))
        --at;
    const QString last = name.mid(at);
    if (last.isEmpty() || last == QLatin1StringView(".") || last == QLatin1StringView(".."))
        return QString();
    return last;
}

bool IsRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The file `name` in `folder`: the exact name first, else a file whose name differs only in letter case
// (names stored on Windows, where case never counted). Only regular files count; a folder that cannot be
// read holds nothing. Of several case variants the first in byte order is taken, so the choice is stable.
std::optional<fs::path> FindInFolder(const fs::path& folder, const QString& name) {
    if (folder.empty() || name.isEmpty())
        return std::nullopt;
    const fs::path exact = folder / ToPath(name);
    if (IsRegularFile(exact))
        return exact;

    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error)
        return std::nullopt;
    std::optional<fs::path> found;
    for (const fs::directory_entry& entry : entries) {
        const fs::path candidate = entry.path();
        if (ToText(candidate.filename()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!IsRegularFile(candidate))
            continue;
        if (!found || candidate.filename().string() < found->filename().string())
            found = candidate;
    }
    return found;
}

fs::path LibraryFolder(const PatternPlaces& places) {
    if (places.workingDirectory.empty())
        return fs::path();
    return places.workingDirectory / "Library";
}

// The folder of the open project: ProjectPath up to its last separator; none while no project is open.
fs::path ProjectFolder(const PatternPlaces& places) {
    const QString& project = places.projectPath;
    qsizetype at = project.size();
    while (at > 0 && !IsSeparator(project[at - 1]))
        --at;
    if (at == 0)
        return fs::path();
    return ToPath(project.left(at));
}

// A name as it stands is used only when it is an absolute path of this system; a path written on
// another system ("C:\x\a.vlp", "..\a.vlp") is only a file name to look for in the known folders.
bool IsUsableAsItStands(const QString& name) {
    return name.startsWith(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

struct Located {
    fs::path path;
    bool replacesName = false; // a name with a folder found elsewhere than where it points
};

std::optional<Located> Locate(const QString& fileName, const PatternPlaces& places) {
    // The system's calls would read such a name only up to the NUL: another file than the one named.
    if (fileName.contains(QChar(u'\0')))
        return std::nullopt;
    if (HasFolder(fileName)) {
        if (IsUsableAsItStands(fileName)) {
            const fs::path itself = ToPath(fileName);
            if (const auto found = FindInFolder(itself.parent_path(), ToText(itself.filename())))
                return Located{*found, false};
        }
        const QString last = LastComponent(fileName);
        if (last.isEmpty())
            return std::nullopt;
        if (const auto found = FindInFolder(LibraryFolder(places), last))
            return Located{*found, true};
        if (const auto found = FindInFolder(ProjectFolder(places), last))
            return Located{*found, true};
        return std::nullopt;
    }
    if (LastComponent(fileName).isEmpty())
        return std::nullopt;
    if (const auto found = FindInFolder(LibraryFolder(places), fileName))
        return Located{*found, false};
    if (const auto found = FindInFolder(ProjectFolder(places), fileName))
        return Located{*found, false};
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> LocatePatternFile(const QString& fileName, const PatternPlaces& places) {
    if (const auto located = Locate(fileName, places))
        return located->path;
    return std::nullopt;
}

QString PatternFileNotFoundMessage(const QString& fileName) {
    return QStringLiteral("File with HRP and VRP not found!") + QLatin1Char('\r') + fileName +
           QLatin1Char('\r') + QStringLiteral("Copy file to Library directory or set VLP/VL3 file");
}

bool FindPatternFile(QString& fileName, int showMessage, const PatternPlaces& places,
                     const PatternMessage& show) {
    if (const auto located = Locate(fileName, places)) {
        if (located->replacesName)
            fileName = ToText(located->path);
        return true;
    }
    if (showMessage == 1 && show)
        show(PatternFileNotFoundMessage(fileName));
    return false;
}

} // namespace vorlanta
