#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "calc/PointCalculation.h"
#include "platform/db/Database.h"

// The fields of a source row (Systems) and of a line point (Systems2), each listed once with everything
// the program knows of it: its place, type and size in the file, the record member that holds it, the
// main window's box that shows it, how that box shows a computed value, when the point calculation
// writes it, and whether an empty value is read and repaired as 0. The table definitions, the reading
// and writing of rows, the upgrade, the bindings of the main window and the writers of line rows are
// all made from these two lists.

namespace vorlanta {

// When the point calculation writes a field into its row (PointOutcome tells which case held).
enum class WrittenBy {
    Input,       // never: the user's value (or a value the calculation reads only)
    Always,      // every calculation
    WithPattern, // only when the source's pattern was available (patternAvailable)
    WithGain,    // only with a library pattern's gain (storedZyskMax)
    WithEirp,    // only with a non-zero EIRP (storedErp)
    WithCuts,    // only with a two-cut pattern (storedPointCuts)
    WithSize,    // only when the calculation repaired the antenna size (storedMaxSizeAntenna)
};

// Whether the calculation that ended with `outcome` wrote a field written so.
bool WrittenIn(WrittenBy written, const PointOutcome& outcome);

// Which copies of a source field's box in the main window show the field.
enum BoxCopies : unsigned {
    NoBox = 0,
    SingleBox = 1u << 0,  // one box without copies ("Text29")
    MainTab = 1u << 1,    // copy 0, the box the user types into
    MirrorTab = 1u << 2,  // copy 1, the selected-source tab, shown only
    PlacingTab = 1u << 3, // copy 2, the orientation tab, typed into
};

// One field of Systems.
struct SourceField {
    db::FieldDef def;
    // The member that holds it: exactly one is set.
    QString SourceRecord::*text = nullptr;
    float SourceRecord::*number = nullptr;
    std::optional<float> SourceRecord::*optionalNumber = nullptr; // empty: no value
    int SourceRecord::*whole = nullptr;
    bool pointField = false; // a member of PointFields: a line point holds it too
    QString box;             // the control name without its copy; "" when no box shows the field
    unsigned copies = NoBox; // BoxCopies
    QString shownMask;       // the mask through which the box shows a computed value; "": as stored
    WrittenBy written = WrittenBy::Input;
    bool repairedWhenEmpty = false; // read as 0 by every calculation and written 0 by the repair
    bool inOldestLineRows = false;  // the oldest releases' Systems2, a copy of the source, held it (Single)
};

// One field of Systems2.
struct LineRowField {
    db::FieldDef def;
    QString PointRecord::*text = nullptr;
    float PointFields::*number = nullptr;
    QString mirrorBox; // the selected-source tab's box (copy 1) that shows the current point
    WrittenBy written = WrittenBy::Input;
    bool writtenByRun = false; // the line and grid runs fill it in every row they add
};

// The 36 fields of Systems in their order.
const std::vector<SourceField>& SourceFields();
// The 15 fields of Systems2 in their order.
const std::vector<LineRowField>& LineRowFields();

// The field of Systems by name (without regard to case), or by its box; nullptr for none.
const SourceField* FindSourceField(const QString& name);
const SourceField* SourceFieldOfBox(const QString& box);
// The position of a field of Systems; -1 for none.
int SourceFieldPosition(const QString& name);

// The value of a field of `source` as a row stores it: a null text and an empty MaxSizeAntenna as no
// value.
db::Value SourceFieldValue(const SourceRecord& source, const SourceField& field);
// Puts a stored value into the member of `source`: no value reads as a null text, 0, or an empty
// MaxSizeAntenna.
void SetSourceFieldValue(SourceRecord& source, const SourceField& field, const db::Value& value);

// The values of a new source, by position: 0 in every number of the source's inputs and results (the
// order number apart), no value in the texts. Kolejnosc is not among them.
bool ZeroInNewSource(const SourceField& field);

// Whether Copy source takes the field along: every field but the name, the comments and the order number.
bool CopiedWithSource(const SourceField& field);

// The values of the row the line and grid runs add for one point: the fields of writtenByRun in table
// order, Hfi and Vteta without a value unless withCuts. The name is the source's.
QStringList LineRowInsertFields();
void AppendLineRowValues(db::Params& params, const QString& name, const PointFields& point, bool withCuts);

} // namespace vorlanta
