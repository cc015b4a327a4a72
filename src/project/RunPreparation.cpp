/*
 * Builds the list of sources that a run computes. PrepareRunSources walks Systems in Kolejka
 * order, repairs each row, derives its validity radius and collects the names, then hands the list
 * to LoadRunPatterns when patterns are wanted. That step tries the embedded rows first and a file
 * second, and records each source for which both fail. The embedded rows are split once and shared
 * by all sources of the command, while the session overload of LoadRunSourcePattern reads the
 * recordsets directly for a single source.
 */
#include "project/RunPreparation.h"

#include "calc/ProjectPattern.h"
#include "calc/SourceRules.h"
#include "patterns/PatternLoading.h"
#include "platform/db/Database.h"
#include "project/ProjectSession.h"

namespace vorlanta {

namespace {

// A source's pattern from its file, through the lookup, once the project holds none under it.
bool LoadFromFile(const RunPatternLookup& lookup, const SourceRecord& source, PatternMemory& pattern) {
    // The 0 is the loader's message argument: a file that is not found stays quiet here, because
    // the caller collects it.
    if (!lookup.files || !lookup.files(source.VRPfile, 0, lookup.places, pattern))
        return false;
    // Marked only after a successful load, with the order number and the file name as the source
    // states it.
    pattern.SetSource(source.Kolejnosc, source.VRPfile);
    return true;
}

} // namespace

// One stale recordset is enough to requery both, so headers and points come from the same state of
// the project.
EmbeddedPatternRows ReadEmbeddedPatterns(ProjectSession& session) {
    // Rows just read (Open, Save, a source command's requery) are read once, not twice.
    if (!session.PatternHeaders().RowsReadSinceLastWrite() ||
        !session.PatternPoints().RowsReadSinceLastWrite())
        session.RequeryPatterns();
    return EmbeddedPatternRows(session.PatternHeaders(), session.PatternPoints());
}

bool LoadRunSourcePattern(const EmbeddedPatternRows& embedded, const RunPatternLookup& lookup,
                          const SourceRecord& source, PatternMemory& pattern) {
    if (source.VRPfile.isEmpty())
        return true;
    // The file is tried only when the embedded rows fail, so an embedded pattern wins over a file
    // of the same name.
    return embedded.Load(pattern, source.VRPfile, source.Kolejnosc) || LoadFromFile(lookup, source, pattern);
}

bool LoadRunSourcePattern(ProjectSession& session, const RunPatternLookup& lookup, const SourceRecord& source,
                          PatternMemory& pattern) {
    if (source.VRPfile.isEmpty())
        return true;
    return LoadProjectPattern(pattern, session.PatternHeaders(), session.PatternPoints(), source.VRPfile,
                              source.Kolejnosc) ||
           LoadFromFile(lookup, source, pattern);
}

RunSources PrepareRunSources(ProjectSession& session, const RunPatternLookup& lookup, RunPatterns patterns) {
    RunSources prepared;
    auto systems = session.Database().OpenTable(QStringLiteral("Systems"), QStringLiteral("Kolejka"));
    int position = 0;
    for (; !systems->IsEof(); systems->MoveNext(), ++position) {
        // Use this reference only within the pass: the next emplace_back may move the vector's
        // elements.
        PreparedSource& source = prepared.sources.emplace_back();
        source.position = position;
        source.record = ReadSourceRecord(*systems);
        RepairEmptyPlacementFields(source.record);
        // Computed after the repair, so it sees the repaired fields. A missing antenna size counts
        // as 0 here, but the record itself keeps it empty.
        source.validityRadius =
            ValidityRadius(source.record.Fnad, source.record.MaxSizeAntenna.value_or(0.0f));
        prepared.names << source.record.SystemName;
    }
    prepared.repeatedNames = RepeatedSourceNames(prepared.names);
    if (patterns == RunPatterns::EachOwn)
        LoadRunPatterns(session, lookup, prepared);
    return prepared;
}

void LoadRunPatterns(ProjectSession& session, const RunPatternLookup& lookup, RunSources& prepared) {
    // Cleared, like each source's pattern below, so that a second call on the same list starts
    // afresh.
    prepared.missingPatterns.clear();
    const EmbeddedPatternRows embedded = ReadEmbeddedPatterns(session);
    for (PreparedSource& source : prepared.sources) {
        source.pattern.reset();
        source.patternAvailable = true;
        if (source.record.VRPfile.isEmpty())
            continue;
        // Each source gets a memory of its own; when loading fails it is dropped here, and
        // source.pattern stays null.
        auto pattern = std::make_unique<PatternMemory>();
        if (LoadRunSourcePattern(embedded, lookup, source.record, *pattern)) {
            source.pattern = std::move(pattern);
            continue;
        }
        source.patternAvailable = false;
        prepared.missingPatterns.push_back(
            {source.position, source.record.SystemName, source.record.VRPfile,
             PatternFileStatesNoGain(source.record.VRPfile, lookup.places, lookup.patternKey)});
    }
}

RunPatternLookup RunPatternLookupOf(const ProjectSession& session, const ProjectParts& parts) {
    return RunPatternLookup{parts.patternFiles, PatternPlacesOf(session, parts), parts.patternKey};
}

} // namespace vorlanta
