#pragma once

#include <QString>
#include <vector>

namespace vorlanta {

// The rules of the main window's source and calculation-line boxes as data: which keys a box takes, where
// Enter moves the focus, what leaving it stores and what follows. The window code only wires them.

// Which keys a box takes.
enum class KeyFamily {
    Numeric,     // the numeric filter; Enter writes "0" into an empty box and moves on
    NumericKeep, // the numeric filter; Enter moves on and leaves an empty box empty
    Locked,      // numeric while editable (copy 0, no pattern file), else every key moves on at once
    Result,      // no key reaches the box; an empty box gets "0"; every key moves on
    PassOn,      // no key reaches the box; every key moves on
    Comments,    // any text up to 255 characters; Enter moves on
    Azimuth,     // the numeric filter; Enter stays
    NoInput,     // every key is swallowed
    ErpEntry,    // Text39: Enter stores the ERP (an empty box counts 1) and shows the EIRP
    EirpEntry,   // Text7: Enter shows the ERP of the typed EIRP
};

// What leaving a box does.
enum class LeaveRule {
    None,
    Store,        // copy 0 stores the number into the source's field; every copy recalculates
    Recalculate,  // recalculates only
    Height,       // hant, the stale-result label, the per-source tables, then recalculate and redraw
    Distance,     // OdlPoziom and its table entry, then recalculate and redraw
    Downtilt,     // Downtilt (copy 0 shows the stale-result label on a change), recalculate and redraw
    Eirp,         // Text7: stores the EIRP in the unit shown, recalculates
    GainDbi,      // Text30: stores the gain in dBd, recalculates, and puts the focus into Text6
    GainDbd,      // Text6: stores the gain in dBd rounded as shown, recalculates
    Text,         // stores the text through the box's binding (the comments)
    SourcePlace,  // tab 2, a source field: stale check, recalculate and redraw
    LineGeometry, // tab 2, a GeneralData field: stale check, recalculate and redraw
    PointHeight,  // tab 2, PointHeight: recalculate and redraw, then the stale check
    LineRange,    // tab 2, the range of the line run: stale check only
};

// One box array (or single box) of the main window.
struct FieldRule {
    QString box; // control name without the copy: "Text1", "Text48"
    KeyFamily keys;
    QString next;      // where Enter (or any key of a result box) moves on to, same copy; "" stays
    QString nextCopy2; // on copy 2, where that differs ("": next), as a whole control name
    QString field;     // the source field the box shows (as the source row lists it), or the GeneralData
                       // field of a line box; "" none
    LeaveRule leave;
};

const std::vector<FieldRule>& SourceFieldRules(); // the source boxes, copies 0, 1 and 2
const std::vector<FieldRule>& LineFieldRules();   // the single boxes of tab 2
const FieldRule* FindFieldRule(const QString& box);

// What decides a few targets at the moment of the key.
struct ChainState {
    int shownTab = 0;
    bool text9Visible = true; // copy's Text9 is shown (no three-dimensional pattern)
};

// Where Enter in copy `copy` of `box` moves the focus: a control name with its copy ("Text2_0", "Text47",
// "Command12"); "" when the focus stays. copy < 0 for a single box.
QString EnterTarget(const QString& box, int copy, const ChainState& state);

// Whether the box of this family (Locked) takes typed digits: copy 0 only, with no pattern file, or
// (Text30) with a pattern file whose name contains "USER.VLP".
bool LockedBoxEditable(const QString& box, int copy, const QString& patternFile);

// The longest comment a source keeps (its Description field).
inline constexpr int kDescriptionLength = 255;

} // namespace vorlanta
