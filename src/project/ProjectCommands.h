#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <functional>
#include <vector>

#include "calc/CalculationSettings.h"
#include "calc/CurrentPattern.h"
#include "calc/ExposureTotals.h"
#include "calc/LimitsInForce.h"
#include "charts/ChartMemory.h"
#include "patterns/PatternHeaderTexts.h"
#include "patterns/PatternLookup.h"
#include "project/ProjectSession.h"

// The rules of the project commands: which files, in which order, what is copied and what a failure
// undoes. The questions ("File exists. Overwrite ?", "Delete source?", "Save changes to the project?")
// and the showing of outcomes belong to the window side; these functions take the answers as given.
// Failures are vorlanta::Error whose text names the file the user chose.

namespace vorlanta {

// Finds a source's pattern file outside the project (the pattern library, the project's folder) in
// `places` and loads it into `pattern` without embedding it (the tables are written only through
// PatternMemory's functions, which forget whose pattern they held). True when the tables now hold the
// file's pattern; the caller then marks them for the source. showMessage 1: a file found nowhere is
// reported with the pattern lookup's own message; 0: silently. A file found but unreadable fails
// (vorlanta::Error).
using PatternFileLoader = std::function<bool(const QString& fileName, int showMessage,
                                             const PatternPlaces& places, PatternMemory& pattern)>;

// How a long project command tells its window how far it is: stepDone(done, total) after each step
// (0 <= done <= total, total > 0, done never falls within one command), and letEventsThrough() right
// after it, where the window may let pending events through (paint, progress; every other command is
// refused by the run guard meanwhile). Either may be empty. The steps come often (one per source): a
// window lets events through every few tens of milliseconds, not at every call.
struct ProjectProgress {
    std::function<void(int done, int total)> stepDone;
    std::function<void()> letEventsThrough;

    void Report(int done, int total) const {
        if (stepDone)
            stepDone(done, total);
        if (letEventsThrough)
            letEventsThrough();
    }
};

// The parts of the program's state the commands read and write, and what they need to know.
struct ProjectParts {
    ExposureTotals& totals;
    PatternMemory& pattern;           // CurrentPattern
    PatternHeaderTexts& patternTexts; // PatternHeaderText, PatternHeaderSaved
    LimitsInForce& limits;
    const CalculationSettings& calculation;
    ChartMemory& charts;
    std::filesystem::path workingDirectory;
    QString password;               // the DatabasePassword setting
    QByteArray patternKey;          // the PatternScrambleKey setting, in code page 1252
    PatternFileLoader patternFiles; // empty: a pattern that is not embedded cannot be loaded
    // Where Open, Save, Save as and the recompute of every source (also that of the source commands)
    // report their steps; null: nowhere. Not owned.
    const ProjectProgress* progress = nullptr;
};

// Where the pattern files of the open project are looked for: the Library folder of the working
// directory, then the folder of ProjectPath.
PatternPlaces PatternPlacesOf(const ProjectSession& session, const ProjectParts& parts);

// WorkingDirectory/Temp/tmp_<name>, name being the last component of projectPath (split on "\" and "/").
std::filesystem::path WorkingCopyPathFor(const std::filesystem::path& workingDirectory,
                                         const QString& projectPath);

// A source whose named pattern could be neither loaded from the project nor found, or whose pattern file
// states no readable gain where the source takes its gain from (withoutGain): its position (from 0),
// System name and VRPfile.
struct UnavailablePattern {
    int position = 0;
    QString sourceName;
    QString patternFile;
    bool withoutGain = false;
    bool operator==(const UnavailablePattern&) const = default;
};

// What a recomputation of every source found: the sources, in order, whose pattern-dependent results
// were not computed because their pattern is missing.
struct RecomputeReport {
    std::vector<UnavailablePattern> patternUnavailable;
};

// The one message that names every source whose pattern file was found nowhere: the pattern lookup's
// own message for a single source; for several, its first and last lines around one line per source
// ("<System name>: <VRPfile>"). The sources whose file states no readable gain follow in lines of the
// same form under a text of their own. "" when there is none.
QString PatternsNotFoundMessage(const std::vector<UnavailablePattern>& unavailable);
// Why a run does not start: the same lines, one per source, for a single source as well, since a run
// is refused for sources that are not current and the user must learn which. "" when there is none.
QString RunRefusedForMissingPatterns(const std::vector<UnavailablePattern>& unavailable);

// Loads the pattern of the current source into parts.pattern: nothing when its VRPfile is empty; else
// the pattern embedded under its Kolejnosc, else through parts.patternFiles with showMessage (1: a file
// found nowhere is reported, 0: silently). True when the source has no pattern file or its pattern is
// now loaded and marked as its own.
bool LoadSourcePattern(ProjectSession& session, ProjectParts& parts, int showMessage);

// Recomputes every source in Kolejnosc order, each with its own Systems row as the point, for the main
// tab: the totals and SourceQuotients are cleared and refilled, SourceAntennaHeights and
// SourceHorizontalDistances rebuilt, each source's pattern loaded first (CurrentPattern forgets its
// source before the loop; a pattern file found nowhere is not reported here, the report names it), the
// results stored back into each row (not counted as a change). The first source is current afterwards. With
// fillEmptyFields (Open) empty Downtilt, Azymut, VRPfile, OdlX and OdlY are first filled with 0 / "".
RecomputeReport RecomputeEverySource(ProjectSession& session, ProjectParts& parts, bool groundReflection,
                                     bool fillEmptyFields = false);

// New project at `path`: an existing file there is replaced (the window has asked), never before the new
// one is complete (it is built beside the target under a temporary name and renamed into place). Then
// the working copy is made (a journal left beside its path removed first), bound, and the one source
// computed. ProjectPath := path on success; on failure the session is released and ProjectPath is "".
RecomputeReport NewProject(ProjectSession& session, ProjectParts& parts, const QString& path,
                           bool groundReflection);

// The project's limits file rule: an empty name keeps the limits in force; a name (only its last
// component counts, ".." is never found) of a file in the working directory loads its tables and
// switches to user limits; a missing file or one that cannot be loaded switches to ICNIRP. Returns the
// message to show ("" when there is none).
QString ApplyProjectLimitsFile(const QString& limitsFile, LimitsInForce& limits,
                               const std::filesystem::path& workingDirectory, const QString& password);

struct OpenOutcome {
    QString limitsMessage; // to show once the project is open; "" for none
    RecomputeReport recompute;
};

// Open of the project file at `path`: the chart memory is emptied, CurrentPattern forgets its source,
// the open project is released, ProjectPath := path (the project folder is searched for pattern files
// from here on), the file brought up to date and its library patterns embedded on a copy beside it
// (UpgradedProjectFile), the working copy made from that copy and bound; the limits-file rule applied;
// every source computed without ground reflection; then the copy replaces the file, which gets back its
// modification time. On failure the file is byte for byte as it was, the session is released,
// ProjectPath is "" and the working copy made for it removed.
OpenOutcome OpenProject(ProjectSession& session, ProjectParts& parts, const QString& path);

// Save to ProjectPath; Save as to `path`. The new file is built beside the target (every row of the five
// tables copied from the working copy in one transaction), renamed into place, copied back over the
// working copy, which is then bound again; every source recomputed. Save as onto the working copy
// itself is refused. On failure the target is as it was, the working copy intact and bound, and
// ProjectPath unchanged. False (nothing done) while no project is open.
bool SaveProject(ProjectSession& session, ProjectParts& parts, bool groundReflection);
bool SaveProjectAs(ProjectSession& session, ProjectParts& parts, const QString& path, bool groundReflection);

// The name of a new source: the first "New source k", k >= the number of sources + 1, that no source
// has (compared without regard to case).
QString NewSourceName(ProjectSession& session);

// Add new source: a source with the next order number (the largest + 1), all numbers 0, no type,
// description or pattern file; pattern rows left under that number are deleted first. Every source
// recomputed; the new source is current. False while no project is open.
bool AddNewSource(ProjectSession& session, ProjectParts& parts, bool groundReflection);

// Copy source: a copy of the current source (fields TypeSystem .. Downtilt, not Description) under the
// next order number, with its embedded pattern (header and point rows) when it has one, in one
// transaction. Every source recomputed; the copy is current. False while no project is open.
bool CopySource(ProjectSession& session, ProjectParts& parts, bool groundReflection);

// Remove source: true when the current source may be removed (a project is open with 2 sources or more);
// the window asks "Delete source?" only then.
bool MayRemoveSource(const ProjectSession& session);
// Removes the current source and its embedded pattern rows (unless another source has the same order
// number), recomputes every source and makes the first one current. False (nothing done) when
// MayRemoveSource is false.
bool RemoveSource(ProjectSession& session, ProjectParts& parts, bool groundReflection);

} // namespace vorlanta
