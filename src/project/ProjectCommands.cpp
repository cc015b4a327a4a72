#include "project/ProjectCommands.h"

#include "limits/LimitsDecision.h"

#include <QStringList>
#include <algorithm>
#include <set>
#include <system_error>

#include "calc/LimitsFile.h"
#include "calc/PointCalculation.h"
#include "calc/ProjectPattern.h"
#include "calc/SourceRules.h"
#include "patterns/PatternLoading.h"
#include "platform/Files.h"
#include "project/ProjectFile.h"
#include "project/ProjectUpgrade.h"
#include "project/RunPreparation.h"

namespace vorlanta {

namespace {

using files::PathText;

using files::PathOf;

QString LastComponent(const QString& name) {
    return files::LastNameComponent(name);
}

// Rethrows a failure so that its text names the user's file: a description that names it already
// stays as it is, any other gets "<lead> '<file>': " in front.
[[noreturn]] void FailNaming(const QString& lead, const QString& file, const Error& error) {
    if (error.description().contains(file))
        throw Error(error.description());
    throw Error(QStringLiteral("%1 '%2': %3").arg(lead, file, error.description()));
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

void RemoveJournalBeside(const std::filesystem::path& file) {
    std::filesystem::path journal = file;
    journal += "-journal";
    std::error_code ec;
    std::filesystem::remove(journal, ec);
    if (ec)
        throw Error(QStringLiteral("Cannot remove the file '%1': %2.")
                        .arg(PathText(journal), QString::fromStdString(ec.message())));
}

void EnsureTempFolder(const std::filesystem::path& workingCopy) {
    std::error_code ec;
    std::filesystem::create_directories(workingCopy.parent_path(), ec);
    if (ec)
        throw Error(QStringLiteral("Cannot create the folder '%1': %2.")
                        .arg(PathText(workingCopy.parent_path()), QString::fromStdString(ec.message())));
}

// Makes the working copy of projectFile and binds the session to it.
void MakeWorkingCopy(ProjectSession& session, const ProjectParts& parts,
                     const std::filesystem::path& projectFile, const std::filesystem::path& workingCopy) {
    EnsureTempFolder(workingCopy);
    // A crash in an earlier working copy of this name must not be played back into the new one.
    RemoveJournalBeside(workingCopy);
    files::CopyClosedDatabase(projectFile, workingCopy, true);
    session.Bind(workingCopy, parts.password, projectFile);
}

void ReportProgress(const ProjectParts& parts, int done, int total) {
    if (parts.progress)
        parts.progress->Report(done, total);
}

// The same parts, with the steps of a part of a command reported as the span [first, last] of `total`
// steps of the whole command (the hook lives as long as the returned parts are used).
struct ProgressSpan {
    ProjectProgress hook;
    ProjectParts parts;

    ProgressSpan(const ProjectParts& whole, int first, int last, int total) : parts(whole) {
        if (!whole.progress)
            return;
        const ProjectProgress* outer = whole.progress;
        hook.stepDone = [outer, first, last, total](int done, int steps) {
            if (outer->stepDone)
                outer->stepDone(first + static_cast<int>(static_cast<long long>(last - first) * done / steps),
                                total);
        };
        hook.letEventsThrough = outer->letEventsThrough;
        parts.progress = &hook;
    }
    ProgressSpan(const ProgressSpan&) = delete;
    ProgressSpan& operator=(const ProgressSpan&) = delete;
};

// The steps of Open and Save as a thousand: the file steps first, the recompute of every source last.
constexpr int kCommandSteps = 1000;

void ToCleanState(ProjectSession& session) {
    session.Release();
    session.project().ProjectPath.clear();
    session.project().SourceAntennaHeights.clear();
    session.project().SourceHorizontalDistances.clear();
    session.MarkSaved();
}

// Copies field `name` (or position) of the current row of `from` into the edited row of `to`.
void CopyFields(const db::Recordset& from, db::Recordset& to, const QStringList& names) {
    for (const QString& name : names)
        to.SetField(name, from.Field(name));
}

// The fields of a table of the current layout, in order.
QStringList FieldNames(const QString& table) {
    QStringList names;
    for (const db::FieldDef& field : ProjectTableDef(table).fields)
        names << field.name;
    return names;
}

void AppendAll(db::Database& source, db::Database& target, const char* table, const QStringList& names) {
    auto from = source.OpenTable(QString::fromLatin1(table));
    auto to = target.OpenTable(QString::fromLatin1(table));
    if (from->RecordCount() == 0)
        return;
    for (from->MoveFirst(); !from->IsEof(); from->MoveNext()) {
        to->AddNew();
        CopyFields(*from, *to, names);
        to->Update();
    }
}

// Attaches the working copy to the new file's connection as working_copy, to be read from there. False
// when it cannot be attached and read (a cipher library whose settings for attached files differ from
// the pinned ones): the rows are then copied one by one.
bool AttachWorkingCopy(db::Database& workingCopy, db::Database& target, const QString& password) {
    try {
        target.Execute(QStringLiteral("ATTACH DATABASE ? AS working_copy KEY ?"),
                       {QString::fromStdString(workingCopy.path().string()), password});
    } catch (const Error&) {
        return false;
    }
    try {
        target.OpenRecordset(QStringLiteral("SELECT count(*) FROM working_copy.sqlite_master"));
    } catch (const Error&) {
        try {
            target.Execute(QStringLiteral("DETACH DATABASE working_copy"));
        } catch (const Error&) {
        }
        return false;
    }
    return true;
}

// Copies the point rows of the embedded patterns, the bulk of a project, in one statement from the
// attached working copy, in its row order as AppendAll copies them; the new file's checks and the
// rounding of its Single fields apply as to every write.
void CopyPointRowsFromAttached(db::Database& target) {
    QStringList columns;
    for (const QString& name : FieldNames(QStringLiteral("HRP_VRP")))
        columns << QStringLiteral("\"%1\"").arg(name);
    const QString list = columns.join(QStringLiteral(", "));
    target.Execute(
        QStringLiteral("INSERT INTO main.HRP_VRP (%1) SELECT %1 FROM working_copy.HRP_VRP ORDER BY rowid")
            .arg(list));
}

// Fills the new project file `target` (made by CreateProjectDatabase) with every row of the working copy.
void CopyProjectRows(db::Database& workingCopy, db::Database& target, const QString& password) {
    // Attaching is refused inside a transaction.
    const bool attached = AttachWorkingCopy(workingCopy, target, password);
    struct Detach {
        db::Database& target;
        bool attached;
        ~Detach() {
            if (!attached)
                return;
            try {
                target.Execute(QStringLiteral("DETACH DATABASE working_copy"));
            } catch (const Error&) {
                // The new file's connection is closed next, which lets the working copy go as well.
            }
        }
    } detach{target, attached};

    db::Transaction transaction(target);

    const QStringList generalFields = FieldNames(QStringLiteral("GeneralData"));
    {
        auto from = workingCopy.OpenTable(QStringLiteral("GeneralData"));
        auto to = target.OpenTable(QStringLiteral("GeneralData"));
        from->MoveFirst();
        to->MoveFirst();
        to->Edit();
        CopyFields(*from, *to, generalFields);
        to->Update();
    }

    {
        // By position: both tables have the current field order.
        auto from = workingCopy.OpenTable(QStringLiteral("Systems"), QStringLiteral("Kolejka"));
        auto to = target.OpenTable(QStringLiteral("Systems"), QStringLiteral("Kolejka"));
        const int fields = static_cast<int>(ProjectTableDef(QStringLiteral("Systems")).fields.size());
        bool first = true;
        if (from->RecordCount() > 0) {
            for (from->MoveFirst(); !from->IsEof(); from->MoveNext()) {
                if (first) {
                    to->MoveFirst();
                    to->Edit();
                    first = false;
                } else {
                    to->AddNew();
                }
                for (int position = 0; position < fields; ++position)
                    to->SetField(position, from->Field(position));
                to->Update();
            }
        }
    }

    for (const char* table : {"Systems2", "HRP_VRP_header"})
        AppendAll(workingCopy, target, table, FieldNames(QString::fromLatin1(table)));
    if (attached)
        CopyPointRowsFromAttached(target);
    else
        AppendAll(workingCopy, target, "HRP_VRP", FieldNames(QStringLiteral("HRP_VRP")));
    transaction.Commit();
}

bool SaveTo(ProjectSession& session, ProjectParts& parts, const QString& targetText, bool groundReflection) {
    if (!session.IsOpen())
        return false;
    const std::filesystem::path target = PathOf(targetText);
    const std::filesystem::path workingCopy = session.WorkingCopyPath();
    const QString lead = QStringLiteral("The project cannot be saved to");
    // What a killed save of this target left beside it.
    files::RemoveLeftoverTemporariesOf(target);

    // 1. The new file, built beside the target; the working copy is only read.
    ReportProgress(parts, 0, kCommandSteps);
    const std::filesystem::path temporary = files::TemporaryBeside(target);
    try {
        auto built = CreateAndOpenProjectDatabase(temporary, parts.password, target);
        try {
            CopyProjectRows(session.Database(), *built, parts.password);
        } catch (...) {
            built->Close();
            throw;
        }
        built->Close();
        ReportProgress(parts, 400, kCommandSteps);
    } catch (const Error& error) {
        db::Database::CloseFile(temporary);
        files::RemoveTemporary(temporary);
        FailNaming(lead, targetText, error);
    }

    // 2. Into place: the user's file is replaced whole or not at all.
    try {
        if (Exists(target))
            files::ReplaceWith(temporary, target);
        else
            files::MoveIntoPlace(temporary, target);
    } catch (const Error& error) {
        files::RemoveTemporary(temporary);
        FailNaming(lead, targetText, error);
    }

    // 3. The saved file becomes the working copy; a failed copy leaves the old one, which is bound again.
    session.Release();
    try {
        RemoveJournalBeside(workingCopy);
        files::CopyClosedDatabase(target, workingCopy, true);
    } catch (const Error& error) {
        session.Bind(workingCopy, parts.password, workingCopy);
        FailNaming(lead, targetText, error);
    }
    ReportProgress(parts, 500, kCommandSteps);
    session.Bind(workingCopy, parts.password, target);
    session.MarkSaved();
    ReportProgress(parts, 700, kCommandSteps);
    ProgressSpan recompute(parts, 700, kCommandSteps, kCommandSteps);
    RecomputeEverySource(session, recompute.parts, groundReflection);
    return true;
}

int LargestOrder(ProjectSession& session) {
    session.MoveLast();
    const db::Value order = session.Field(QStringLiteral("Kolejnosc"));
    return order.isNull() ? 0 : order.toInt();
}

// Deletes the embedded pattern rows stored under an order number.
void DeletePatternRows(db::Database& database, int order) {
    database.Execute(QStringLiteral("DELETE FROM HRP_VRP_header WHERE Kol = ?"), {order});
    database.Execute(QStringLiteral("DELETE FROM HRP_VRP WHERE Kol = ?"), {order});
}

} // namespace

std::filesystem::path WorkingCopyPathFor(const std::filesystem::path& workingDirectory,
                                         const QString& projectPath) {
    return workingDirectory / "Temp" / ("tmp_" + LastComponent(projectPath).toStdString());
}

PatternPlaces PatternPlacesOf(const ProjectSession& session, const ProjectParts& parts) {
    return PatternPlaces{parts.workingDirectory, session.project().ProjectPath};
}

namespace {

// One line per source ("<System name>: <VRPfile>") of the sources whose file is missing (withoutGain
// false) or states no readable gain (true).
QString SourceLines(const std::vector<UnavailablePattern>& unavailable, bool withoutGain) {
    QString lines;
    for (const UnavailablePattern& source : unavailable) {
        if (source.withoutGain != withoutGain)
            continue;
        if (!lines.isEmpty())
            lines += QLatin1Char('\r');
        lines += source.sourceName + QStringLiteral(": ") + source.patternFile;
    }
    return lines;
}

// The message on the sources whose file was found nowhere (missingText) followed by the one on the
// sources whose file states no readable gain.
QString UnavailablePatternsMessage(const QString& missingText,
                                   const std::vector<UnavailablePattern>& unavailable) {
    const QString withoutGain = SourceLines(unavailable, true);
    if (withoutGain.isEmpty())
        return missingText;
    const QString gainText =
        QStringLiteral("The pattern file states no readable antenna gain, so the results that depend on "
                       "the pattern are not computed:\r%1\rImport the pattern again with its gain in dBi.")
            .arg(withoutGain);
    return missingText.isEmpty() ? gainText : missingText + QStringLiteral("\r\r") + gainText;
}

} // namespace

QString PatternsNotFoundMessage(const std::vector<UnavailablePattern>& unavailable) {
    const auto missing = std::count_if(unavailable.begin(), unavailable.end(),
                                       [](const UnavailablePattern& source) { return !source.withoutGain; });
    if (missing == 1) {
        const auto source = std::find_if(unavailable.begin(), unavailable.end(),
                                         [](const UnavailablePattern& s) { return !s.withoutGain; });
        return UnavailablePatternsMessage(PatternFileNotFoundMessage(source->patternFile), unavailable);
    }
    return RunRefusedForMissingPatterns(unavailable);
}

QString RunRefusedForMissingPatterns(const std::vector<UnavailablePattern>& unavailable) {
    // The lookup's own message, its one name replaced by a line per source.
    const QString missing = SourceLines(unavailable, false);
    const QString missingText =
        missing.isEmpty()
            ? QString()
            : QStringLiteral(
                  "File with HRP and VRP not found!\r%1\rCopy file to Library directory or set VLP/VL3 file")
                  .arg(missing);
    return UnavailablePatternsMessage(missingText, unavailable);
}

bool LoadSourcePattern(ProjectSession& session, ProjectParts& parts, int showMessage) {
    const SourceRecord source = session.CurrentSource();
    if (source.VRPfile.isEmpty())
        return true;
    PatternMemory& pattern = parts.pattern;
    if (LoadProjectPattern(pattern, session.PatternHeaders(), session.PatternPoints(), source.VRPfile,
                           source.Kolejnosc))
        return true;
    if (parts.patternFiles &&
        parts.patternFiles(source.VRPfile, showMessage, PatternPlacesOf(session, parts), pattern)) {
        pattern.SetSource(source.Kolejnosc, source.VRPfile);
        return true;
    }
    return pattern.HoldsPatternOf(source.Kolejnosc, source.VRPfile);
}

RecomputeReport RecomputeEverySource(ProjectSession& session, ProjectParts& parts, bool groundReflection,
                                     bool fillEmptyFields) {
    RecomputeReport report;
    const int count = session.RowCount();
    ProjectState& project = session.project();
    parts.totals.ClearSourceQuotients(count);
    project.SourceAntennaHeights.assign(static_cast<std::size_t>(count), 0.0f);
    project.SourceHorizontalDistances.assign(static_cast<std::size_t>(count), 0.0f);
    if (count == 0)
        return report;
    // Each source is computed with its own pattern only: nothing loaded before counts as its.
    parts.pattern.ForgetSource();
    const GeneralDataRecord general = session.General();
    // Every source is computed first and written back afterwards: a write would make the pattern rows
    // the recordsets hold stale, and the next embedded pattern would be read again row by row.
    struct Computed {
        SourceRecord source;
        PointOutcome outcome;
        std::vector<const char*> filled; // empty fields given their default
    };
    std::vector<Computed> computed(static_cast<std::size_t>(count));
    const RunPatternLookup lookup = RunPatternLookupOf(session, parts);
    RunSources prepared = PrepareRunSources(session, lookup, RunPatterns::None);
    const EmbeddedPatternRows embedded = ReadEmbeddedPatterns(session);
    // Steps: each source computed, then each source's results written.
    const int steps = 2 * count;
    ReportProgress(parts, 0, steps);
    for (int position = 0; position < count; ++position) {
        Computed& entry = computed[static_cast<std::size_t>(position)];
        if (fillEmptyFields) {
            session.MoveTo(position);
            for (const char* name : {"Downtilt", "Azymut", "VRPfile", "OdlX", "OdlY"}) {
                if (session.Field(QString::fromLatin1(name)).isNull())
                    entry.filled.push_back(name);
            }
        }
        entry.source = std::move(prepared.sources[static_cast<std::size_t>(position)].record);
        // Each source in turn in the shared memory, which keeps the last one as the selection expects;
        // silent: the report names every source whose file is missing.
        LoadRunSourcePattern(embedded, lookup, entry.source, parts.pattern);
        PointCalculationContext context(parts.calculation, parts.limits, parts.pattern, parts.totals,
                                        position);
        entry.outcome =
            ComputePointExposure(context, entry.source, general, CalculationTab::Sources, groundReflection);
        if (!entry.outcome.patternAvailable)
            report.patternUnavailable.push_back(
                {position, entry.source.SystemName, entry.source.VRPfile,
                 PatternFileStatesNoGain(entry.source.VRPfile, lookup.places, lookup.patternKey)});
        project.SourceAntennaHeights[static_cast<std::size_t>(position)] = entry.source.hant;
        project.SourceHorizontalDistances[static_cast<std::size_t>(position)] = entry.source.OdlPoziom;
        ReportProgress(parts, position + 1, steps);
    }
    db::Transaction transaction(session.Database());
    for (int position = 0; position < count; ++position) {
        session.MoveTo(position);
        const Computed& entry = computed[static_cast<std::size_t>(position)];
        try {
            for (const char* name : entry.filled) {
                const bool text = QLatin1String(name) == QLatin1String("VRPfile");
                db::Recordset& systems = session.Systems();
                systems.Edit();
                systems.SetField(QString::fromLatin1(name),
                                 text ? db::Value(QString(QLatin1String(""))) : db::Value(0.0f));
                systems.Update();
            }
            session.StoreComputedFields(entry.source, entry.outcome);
        } catch (const Error& error) {
            // A result beyond what its field holds (a gain of thousands of dB): say whose it is.
            if (session.Systems().editMode() != db::Recordset::EditMode::None)
                session.Systems().CancelUpdate();
            throw Error(
                QStringLiteral("Source \"%1\": %2").arg(entry.source.SystemName, error.description()));
        }
        ReportProgress(parts, count + position + 1, steps);
    }
    transaction.Commit();
    session.MoveFirst();
    return report;
}

RecomputeReport NewProject(ProjectSession& session, ProjectParts& parts, const QString& path,
                           bool groundReflection) {
    const std::filesystem::path target = PathOf(path);
    parts.pattern.ForgetSource();
    try {
        const std::filesystem::path temporary = files::TemporaryBeside(target);
        try {
            CreateProjectDatabase(temporary, parts.password, target);
        } catch (...) {
            files::RemoveTemporary(temporary);
            throw;
        }
        session.Release();
        if (Exists(target))
            files::ReplaceWith(temporary, target);
        else
            files::MoveIntoPlace(temporary, target);
        MakeWorkingCopy(session, parts, target, WorkingCopyPathFor(parts.workingDirectory, path));
        session.project().ProjectPath = path;
        RecomputeReport report = RecomputeEverySource(session, parts, groundReflection);
        session.MarkSaved();
        return report;
    } catch (const Error& error) {
        ToCleanState(session);
        FailNaming(QStringLiteral("The project cannot be created at"), path, error);
    }
}

QString ApplyProjectLimitsFile(const QString& limitsFile, LimitsInForce& limits,
                               const std::filesystem::path& workingDirectory, const QString& password) {
    if (limitsFile.isEmpty())
        return QString();
    const std::optional<std::filesystem::path> located = FindProjectLimitsFile(limitsFile, workingDirectory);
    const bool found = located.has_value();
    const std::filesystem::path path =
        located ? *located : workingDirectory / LastComponent(limitsFile).toStdString();
    if (!found) {
        limits.UseIcnirpLimits = true;
        return QStringLiteral("User defined File Limits %1 \nnot found. Current settings is ICNIRP limits.")
            .arg(PathText(path));
    }
    try {
        LoadLimitTables(limits, path, password);
    } catch (const Error& error) {
        limits.UseIcnirpLimits = true;
        return QStringLiteral("Error - The user limits file %1 could not be loaded: %2 The ICNIRP reference "
                              "levels are used.")
            .arg(PathText(path), error.description());
    }
    limits.UseIcnirpLimits = false;
    return QString();
}

OpenOutcome OpenProject(ProjectSession& session, ProjectParts& parts, const QString& path) {
    const std::filesystem::path chosen = PathOf(path);
    parts.charts.ChartMemoryCount = 0;
    parts.pattern.ForgetSource();
    session.Release();
    // The project's folder is where pattern files are looked for once the Library has not got them.
    session.project().ProjectPath = path;
    const std::filesystem::path workingCopy = WorkingCopyPathFor(parts.workingDirectory, path);
    bool copied = false;
    try {
        if (!Exists(chosen))
            throw Error(QStringLiteral("Could not find file '%1'.").arg(path));
        // What a killed save of this file left beside it.
        files::RemoveLeftoverTemporariesOf(chosen);
        {
            std::error_code ec;
            const std::filesystem::path resolved = std::filesystem::canonical(chosen, ec);
            if (!ec && resolved != chosen)
                files::RemoveLeftoverTemporariesOf(resolved);
        }
        // The file is brought up to date on a copy in the Temp folder, which becomes the working copy;
        // a copy that changed takes the file's place only once the project is open, so a failed open
        // leaves the file as it was, and a file that needed nothing is only read.
        EnsureTempFolder(workingCopy);
        ReportProgress(parts, 0, kCommandSteps);
        UpgradedProjectFile upgraded(path,
                                     ProjectUpgradeParts{parts.workingDirectory, parts.password,
                                                         parts.patternKey, parts.pattern, parts.patternTexts,
                                                         PatternPlacesOf(session, parts)},
                                     workingCopy.parent_path());
        try {
            upgraded.MoveCopyTo(workingCopy);
        } catch (const files::FileError& error) {
            throw Error(QStringLiteral("The working copy '%1' cannot be made: %2.")
                            .arg(PathText(workingCopy), error.reason().isEmpty()
                                                            ? QStringLiteral("the file is in use")
                                                            : error.reason()));
        }
        copied = true;
        ReportProgress(parts, 350, kCommandSteps);
        session.Bind(workingCopy, parts.password, chosen);
        ReportProgress(parts, 700, kCommandSteps);

        OpenOutcome outcome;
        outcome.limitsMessage =
            ApplyProjectLimitsFile(session.GeneralField(QStringLiteral("LimitsFile")).toString(),
                                   parts.limits, parts.workingDirectory, parts.password);
        ProgressSpan recompute(parts, 700, kCommandSteps, kCommandSteps);
        outcome.recompute = RecomputeEverySource(session, recompute.parts, false, true);
        upgraded.Commit();
        session.MarkSaved();
        return outcome;
    } catch (const Error& error) {
        ToCleanState(session);
        if (copied) {
            std::error_code ec;
            std::filesystem::remove(workingCopy, ec);
            RemoveJournalBeside(workingCopy);
        }
        FailNaming(QStringLiteral("The project cannot be opened from"), path, error);
    }
}

bool SaveProject(ProjectSession& session, ProjectParts& parts, bool groundReflection) {
    if (!session.IsOpen())
        return false;
    return SaveTo(session, parts, session.project().ProjectPath, groundReflection);
}

bool SaveProjectAs(ProjectSession& session, ProjectParts& parts, const QString& path, bool groundReflection) {
    if (!session.IsOpen())
        return false;
    const std::filesystem::path target = PathOf(path);
    std::error_code ec;
    const bool sameFile =
        std::filesystem::weakly_canonical(std::filesystem::absolute(target, ec), ec) ==
            std::filesystem::weakly_canonical(session.WorkingCopyPath(), ec) ||
        (Exists(target) && std::filesystem::equivalent(target, session.WorkingCopyPath(), ec));
    if (sameFile)
        throw Error(
            QStringLiteral("The project cannot be saved as '%1': that is its own working copy. Choose "
                           "another file.")
                .arg(path));
    if (!SaveTo(session, parts, path, groundReflection))
        return false;
    session.project().ProjectPath = path;
    return true;
}

QString NewSourceName(ProjectSession& session) {
    std::set<QString> names;
    const int count = session.RowCount();
    for (int position = 0; position < count; ++position) {
        session.MoveTo(position);
        names.insert(SourceNameKey(session.Field(0).toString()));
    }
    for (int k = count + 1;; ++k) {
        const QString name = QStringLiteral("New source %1").arg(k);
        if (!names.count(SourceNameKey(name)))
            return name;
    }
}

bool AddNewSource(ProjectSession& session, ProjectParts& parts, bool groundReflection) {
    if (!session.IsOpen())
        return false;
    const QString name = NewSourceName(session);
    const int order = session.RowCount() > 0 ? LargestOrder(session) + 1 : 1;
    {
        db::Transaction transaction(session.Database());
        DeletePatternRows(session.Database(), order);
        session.AddSourceRow(name, order);
        transaction.Commit();
    }
    session.RequeryPatterns();
    session.MarkChanged();
    RecomputeEverySource(session, parts, groundReflection);
    session.MoveLast();
    return true;
}

bool CopySource(ProjectSession& session, ProjectParts& parts, bool groundReflection) {
    if (!session.IsOpen() || session.RowCount() == 0)
        return false;
    if (!session.HasCurrent())
        session.MoveFirst();
    const int copiedPosition = session.CurrentPosition();
    const db::Value copiedOrder = session.Field(QStringLiteral("Kolejnosc"));
    const QString patternFile = session.Field(QStringLiteral("VRPfile")).toString();
    const QString name = NewSourceName(session);
    const int order = LargestOrder(session) + 1;

    db::Database& database = session.Database();
    {
        db::Transaction transaction(database);
        DeletePatternRows(database, order);
        session.CopySourceRow(copiedPosition, name, order);
        if (!patternFile.isEmpty() && !copiedOrder.isNull()) {
            // The first header row of the copied source, then its point rows in Kol_rek order.
            const int headers = database.Execute(
                QStringLiteral(
                    "INSERT INTO HRP_VRP_header (Kol, Antena_name, Antena_heigth, Antena_gain, "
                    "Horizontal_beam, Vertical_beam, Downtilt, Frequency) SELECT ?, Antena_name, "
                    "Antena_heigth, Antena_gain, Horizontal_beam, Vertical_beam, Downtilt, Frequency "
                    "FROM HRP_VRP_header WHERE Kol = ? ORDER BY rowid LIMIT 1"),
                {order, copiedOrder});
            if (headers > 0)
                database.Execute(
                    QStringLiteral("INSERT INTO HRP_VRP (Kol, Kol_rek, HRP_Angle, VRP_Angle, F_value) "
                                   "SELECT ?, Kol_rek, HRP_Angle, VRP_Angle, F_value FROM HRP_VRP "
                                   "WHERE Kol = ? ORDER BY Kol_rek, rowid"),
                    {order, copiedOrder});
        }
        transaction.Commit();
    }
    session.RequeryPatterns();
    session.MarkChanged();
    RecomputeEverySource(session, parts, groundReflection);
    session.MoveLast();
    return true;
}

bool MayRemoveSource(const ProjectSession& session) {
    return session.IsOpen() && session.RowCount() >= 2 && session.HasCurrent();
}

bool RemoveSource(ProjectSession& session, ProjectParts& parts, bool groundReflection) {
    if (!MayRemoveSource(session))
        return false;
    const db::Value removedOrder = session.Field(QStringLiteral("Kolejnosc"));
    const int removedPosition = session.CurrentPosition();
    bool orderShared = false;
    for (int position = 0; position < session.RowCount(); ++position) {
        if (position == removedPosition)
            continue;
        session.MoveTo(position);
        orderShared = orderShared ||
                      (!removedOrder.isNull() && session.Field(QStringLiteral("Kolejnosc")) == removedOrder);
    }
    session.MoveTo(removedPosition);
    db::Database& database = session.Database();
    {
        db::Transaction transaction(database);
        session.DeleteCurrentSource();
        // The pattern rows go with their source, unless another source has the same order number.
        if (!removedOrder.isNull() && !orderShared)
            DeletePatternRows(database, removedOrder.toInt());
        transaction.Commit();
    }
    if (!removedOrder.isNull() && parts.pattern.LoadedSourceOrder() == removedOrder.toInt())
        parts.pattern.ForgetSource();
    session.RequeryPatterns();
    session.MarkChanged();
    session.MoveFirst();
    RecomputeEverySource(session, parts, groundReflection);
    session.MoveFirst();
    return true;
}

} // namespace vorlanta
