#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "calc/CurrentPattern.h"
#include "calc/PointCalculation.h"
#include "calc/ProjectPattern.h"
#include "project/ProjectCommands.h"

namespace vorlanta {

class ProjectSession;

// One source as every run computes it: its Systems row read in list order, repaired by the shared rule
// (an empty VRPfile reads ""; empty numbers read 0), with its validity radius and, when the run asked
// for them, its own pattern.
struct PreparedSource {
    int position = 0; // in the source list, from 0
    SourceRecord record;
    double validityRadius = 0.0; // m
    // The source's own pattern, marked as its own; null when it has no pattern file, when the run did
    // not ask for patterns, or when the pattern was found nowhere (then it is named in missingPatterns).
    std::unique_ptr<PatternMemory> pattern;
    // Whether the source can be computed with its own pattern: no pattern file, or its pattern loaded.
    bool patternAvailable = true;
};

// What the preparation found, for the run to judge: the sources in list order, the names that two or
// more sources share (compared as the database compares them), and every source whose pattern is
// missing.
struct RunSources {
    std::vector<PreparedSource> sources;
    QStringList names; // every source's name, in list order
    QStringList repeatedNames;
    std::vector<UnavailablePattern> missingPatterns;

    int Count() const { return static_cast<int>(sources.size()); }
    // The refusals, "" when there is none: the one message naming every source whose pattern is
    // missing (RunRefusedForMissingPatterns), and the repeated names joined by ", ".
    QString MissingPatternsMessage() const { return RunRefusedForMissingPatterns(missingPatterns); }
    QString RepeatedNamesText() const { return repeatedNames.join(QStringLiteral(", ")); }
};

// How the preparation finds a source's pattern: the embedded rows of the project first, then a file
// through `files` in `places` (quietly: a run names the missing ones in one message). An empty loader
// finds only embedded patterns.
struct RunPatternLookup {
    PatternFileLoader files;
    PatternPlaces places;
    QByteArray patternKey; // to tell a file that states no readable gain from one found nowhere
};

enum class RunPatterns {
    None,    // the records only (a run that reads stored results)
    EachOwn, // every source's own pattern loaded into a memory of its own
};

// Reads every source of the open project in the order of the source list on a recordset of its own (the
// session's current source stays where it is), repairs each by the shared rule, judges the names and,
// with RunPatterns::EachOwn, loads each source's own pattern. Nothing of the project or of the shared
// pattern memory changes. A pattern file that is found but cannot be read fails (vorlanta::Error).
RunSources PrepareRunSources(ProjectSession& session, const RunPatternLookup& lookup, RunPatterns patterns);
// Loads every prepared source's own pattern (the second half of RunPatterns::EachOwn), for a run that
// judges the names before it reads any pattern.
void LoadRunPatterns(ProjectSession& session, const RunPatternLookup& lookup, RunSources& prepared);
// The lookup of the project commands: the embedded rows, then parts.patternFiles in the project's places.
RunPatternLookup RunPatternLookupOf(const ProjectSession& session, const ProjectParts& parts);

// The embedded patterns of the open project for a command that loads many sources' patterns: both
// pattern recordsets of the session, read again when anything was written to the project since they
// were read (so that rows written elsewhere are seen), then each once, in its order, split by order
// number.
EmbeddedPatternRows ReadEmbeddedPatterns(ProjectSession& session);

// Loads the pattern of `source` into `pattern` as the preparation does: nothing when it has no pattern
// file (true), else the embedded rows under its Kolejnosc (from `embedded`, read for this command),
// else its file through the lookup. True when `pattern` now holds the source's own pattern, marked as
// its own.
bool LoadRunSourcePattern(const EmbeddedPatternRows& embedded, const RunPatternLookup& lookup,
                          const SourceRecord& source, PatternMemory& pattern);
// The same for one source, from the session's pattern rows as they stand (no split of every source's).
bool LoadRunSourcePattern(ProjectSession& session, const RunPatternLookup& lookup, const SourceRecord& source,
                          PatternMemory& pattern);

} // namespace vorlanta
