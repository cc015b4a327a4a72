#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "calc/PointCalculation.h"
#include "platform/db/Database.h"
#include "project/ProjectState.h"

namespace vorlanta {

// The calculation line as GeneralData holds it: its two points (m), from, to and step along it (m) and
// the observation height (m), single precision.
struct CalculationLineFields {
    float Pkt1X = 0.0f;
    float Pkt1Y = 0.0f;
    float Pkt2X = 0.0f;
    float Pkt2Y = 0.0f;
    float PointFrom = 0.0f;
    float PointTo = 0.0f;
    float PointStep = 0.0f;
    float PointHeight = 0.0f;
};

// The record sources of the two embedded-pattern holders, as stored queries expect them (two blanks
// after the asterisk and before ORDER).
inline constexpr const char* kPatternHeaderQuery = "SELECT *  FROM HRP_VRP_header  ORDER BY Kol ;";
inline constexpr const char* kPatternPointQuery = "SELECT *  FROM HRP_VRP  ORDER BY Kol, Kol_rek ;";

// What a line run computed for one source: the source as the calculation of its last point left it, that
// calculation's outcome, and one row per point of the line.
struct ComputedLineSource {
    SourceRecord source;
    PointOutcome outcome;
    std::vector<PointRecord> rows;
};

// Reads a Systems row field by field as stored: an empty text is a null QString, an empty number 0
// (MaxSizeAntenna: no value), Kolejnosc 0 when empty.
SourceRecord ReadSourceRecord(const db::Recordset& systems);
// Reads the calculation's values of a GeneralData row (empty numbers read 0).
GeneralDataRecord ReadGeneralDataRecord(const db::Recordset& generalData);

// Fails (vorlanta::Error naming shownPath) unless the database has the current project layout: every
// table and field (Systems field by field in order, as Save copies it by position; the others by name),
// the index Kolejka and a GeneralData row.
void CheckProjectLayout(db::Database& database, const std::filesystem::path& shownPath);

// Fails (vorlanta::Error naming shownPath, the part of the project - the source by its name, the general
// data - and the field) unless every value of the five tables fits its field of the current layout, so
// that a save can write it again: a number field holds a number within its type, a whole-number field a
// whole number, a text field a text within its size. One pass over each table; the database must have
// the current layout (CheckProjectLayout).
void CheckProjectValues(db::Database& database, const std::filesystem::path& shownPath);

// The open project: its working copy and everything that holds it. The working copy is a byte copy of
// the project file in WorkingDirectory/Temp, opened with the database password; while it is bound the
// session holds
//   - the Systems table in the order of the index Kolejka, whose current row is the current source,
//   - the GeneralData table (GeneralDataRecordset), on its first row, the project's,
//   - the two embedded-pattern dynasets (kPatternHeaderQuery, kPatternPointQuery),
// and the ProjectState part it was made with (ProjectPath, the per-source heights and distances).
// Every window that needs the current source works through the session.
//
// Unsaved changes: the session knows whether the working copy changed since the last New, Open or
// Save. Edits through SetField, SetGeneralField, WriteSource and WriteGeneral count, and so do the
// source commands; a recalculation that writes only computed fields (StoreComputedFields) does not,
// nor does Open's filling of empty fields. Code that writes into the working copy through a recordset
// of its own (a grid's in-place edit, an embedded pattern) calls MarkChanged().
class ProjectSession {
public:
    explicit ProjectSession(ProjectState& project);
    ~ProjectSession();
    ProjectSession(const ProjectSession&) = delete;
    ProjectSession& operator=(const ProjectSession&) = delete;

    ProjectState& project() { return project_; }
    const ProjectState& project() const { return project_; }

    // --- Binding ----------------------------------------------------------------------------------
    // Opens the working copy at workingCopy and binds every holder to it; fails (vorlanta::Error) when
    // the file is not a project of the current layout (a table, a field or the index Kolejka missing, or
    // no GeneralData row), leaving the session released. Messages name shownPath, the file the user
    // chose. The first source is current.
    void Bind(const std::filesystem::path& workingCopy, const QString& password,
              const std::filesystem::path& shownPath);
    // Closes every recordset and every connection on the working copy (also those that others opened
    // on it), as is needed before the file is copied or replaced. The path is kept; IsOpen() is false.
    void Release();
    bool IsOpen() const;
    const std::filesystem::path& WorkingCopyPath() const { return workingCopy_; }

    // The holders, for grids and for the calculation's pattern loading; only while IsOpen().
    db::Database& Database();
    std::shared_ptr<db::Database> DatabaseHandle() const { return database_; }
    db::Recordset& Systems();
    db::Recordset& GeneralData();
    db::Recordset& PatternHeaders();
    db::Recordset& PatternPoints();
    // Reads both pattern dynasets again (after pattern rows were added or deleted elsewhere).
    void RequeryPatterns();

    // --- The current source -----------------------------------------------------------------------
    int RowCount() const;        // sources; 0 while no project is open
    int CurrentPosition() const; // position of the current source from 0; -1 when there is none
    bool HasCurrent() const { return CurrentPosition() >= 0; }
    void MoveFirst();
    void MoveNext(); // past the last source there is no current source (EOF)
    void MoveLast();
    void MoveTo(int position); // 0 .. RowCount() - 1
    bool IsEof() const;

    // Fields of the current source by name (without regard to case) or by position 0..35.
    db::Value Field(const QString& name) const;
    db::Value Field(int position) const;
    // A user's edit of one field of the current source: stored at once, counted as a change.
    void SetField(const QString& name, const db::Value& value);

    SourceRecord CurrentSource() const;
    // Writes back the fields a point calculation stored into `source` (outcome tells which), and no
    // other: an empty input field stays empty. Not counted as a change.
    void StoreComputedFields(const SourceRecord& source, const PointOutcome& outcome);
    // The fields a calculation at a line point stored into `source` itself (hodb, TluCalk, and with the
    // pattern ERP_TV, ZyskMax, ERP, MaxSizeAntenna as outcome tells), and no point field. Not a change.
    void StoreComputedSourceFields(const SourceRecord& source, const PointOutcome& outcome);
    // Appends a source named `name` under order number `order`, every number a new source starts with 0
    // (ZeroInNewSource), no type, description or pattern file.
    void AddSourceRow(const QString& name, int order);
    // Appends a copy of the source at position `from` (the fields CopiedWithSource, as stored) named
    // `name` under order number `order`.
    void CopySourceRow(int from, const QString& name, int order);
    // Deletes the current source's row.
    void DeleteCurrentSource();
    // The source commands write in a transaction of their own, with the pattern rows: the three above are
    // not counted as a change, which the command counts once its transaction is committed.
    //
    // Gives the current source's empty placement fields 0 and an empty VRPfile "" (the views and the
    // calculation read them as numbers and text); true when a field was empty. Not counted as a change.
    bool RepairEmptyPlacementFields();
    // The largest of 0 and every source's hant and hodb (m); 0 while no project is open.
    float HighestSourceHeight() const;
    // Writes every field of the record into the current row (null texts and an empty MaxSizeAntenna
    // as no value); counted as a change.
    void WriteSource(const SourceRecord& source);

    // --- Line results --------------------------------------------------------------------------------
    // The current source's Systems2 rows (its line points) in ascending OdlPoziom, on a recordset of
    // their own, the first row current; the name is matched as a bound parameter, so any text is taken
    // as it is. A source without a name has no rows. Replaces the rows bound before. Fails
    // (vorlanta::Error) when the query cannot run (a Systems2 of another layout); nothing is bound then.
    // There is one connection per file: the rows are read through the session's own.
    db::Recordset& BindLineResults();
    void ReleaseLineResults();
    // Where the rows of the source named name lie in Systems2 (the least and the greatest rowid of the rows
    // BindLineResults would bind), from a command that has read the table whole and lets nothing add or
    // rename a row there while it binds: BindLineResults then reads that stretch alone, not the whole
    // table. nullopt: not known, the table is searched. An empty function (the default) knows none.
    using LineRowSpan = std::function<std::optional<std::pair<qint64, qint64>>(const QString& name)>;
    void SetLineRowSpans(LineRowSpan spans) { lineRowSpans_ = std::move(spans); }
    db::Recordset* LineResults() { return lineResults_.get(); } // nullptr while none are bound
    int LineResultsFieldCount() const; // the fields of Systems2; 0 while no project is open
    // The current line point, read by field name (older layouts of Systems2 included); fields the table
    // lacks read 0.
    PointRecord CurrentLinePoint() const;
    // Writes the point fields a calculation stored (outcome tells which) into the current line point,
    // those the table has. Not counted as a change.
    void StoreLinePointFields(const PointFields& point, const PointOutcome& outcome);

    // --- Line runs --------------------------------------------------------------------------------
    // Replaces every line row (also those of sources removed since the last run) with the rows of
    // `sources` in their order: the fields the runs write (LineRowInsertFields), the source's name in
    // each, Hfi and Vteta without a value unless the source's calculation read a two-cut pattern. One
    // statement prepared once; `afterRows`, when given, runs after every kLineRowsPerPause rows, so that a
    // window can let its events through. In the caller's transaction; not counted as a change.
    static constexpr int kLineRowsPerPause = 4096;
    void ReplaceLineRows(const std::vector<ComputedLineSource>& sources,
                         const std::function<void()>& afterRows = {});
    // The edits of a line run in every source, in list order (sources[i] is the source at position i):
    // its empty placement fields repaired, hodb the line's observation height and KierObl 0 (the run's
    // azimuth); with storeComputed, then the fields the calculation of its last point stored
    // (StoreComputedFields), where it has rows. The last source is current afterwards. Not counted as a
    // change.
    void StoreLineRunSources(const std::vector<ComputedLineSource>& sources, float observationHeight,
                             bool storeComputed);

    // --- General data -----------------------------------------------------------------------------
    GeneralDataRecord General() const;
    db::Value GeneralField(const QString& name) const;
    void SetGeneralField(const QString& name, const db::Value& value); // a change
    void WriteGeneral(const GeneralDataRecord& general);               // a change
    // The main window's calculation line in one edit of the GeneralData row; a change.
    void WriteCalculationLine(const CalculationLineFields& line);
    // The site's position (GeoN, GeoE: degrees, north and east positive) in one edit of the GeneralData
    // row; a change.
    void WriteSitePosition(double latitude, double longitude);

    // --- Unsaved changes --------------------------------------------------------------------------
    bool HasUnsavedChanges() const { return changed_; }
    void MarkChanged() { changed_ = true; }
    void MarkSaved() { changed_ = false; }

private:
    db::Recordset& Require(const std::unique_ptr<db::Recordset>& recordset) const;
    void EditCurrentSource(const std::function<void(db::Recordset&)>& write);

    ProjectState& project_;
    std::filesystem::path workingCopy_;
    std::shared_ptr<db::Database> database_;
    std::unique_ptr<db::Recordset> systems_;
    std::unique_ptr<db::Recordset> generalData_;
    std::unique_ptr<db::Recordset> patternHeaders_;
    std::unique_ptr<db::Recordset> patternPoints_;
    std::unique_ptr<db::Recordset> lineResults_;
    LineRowSpan lineRowSpans_;
    bool changed_ = false;
};

} // namespace vorlanta
