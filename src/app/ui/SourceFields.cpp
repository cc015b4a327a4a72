/*
 * Runs the source boxes from the first key to the stored value. The constructor hooks each box to
 * its field rule; keys then go through FamilyKey, focus through GotFocus, and leaving through
 * lostFocus, which stores first and recalculates afterwards. The store helpers work on the current
 * source row or the general row and use the modified flag of the box to tell whether there is
 * anything to write. PowerGainFields and LineFields call the same helpers, so a change to the flag
 * handling here reaches them too.
 */
#include "app/ui/SourceFields.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "app/ui/Form1.h"
#include "calc/NumberEntry.h"
#include "platform/ui/BoxEvents.h"
#include "platform/ui/Controls.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/RecordsetTableModel.h"
#include "program/AppState.h"
#include "project/ui/ProjectPresenter.h"

namespace vorlanta::ui {

namespace {

// The boxes whose mirror copy on tab 1 passes the focus to the line-results grid.
bool PassesMirrorFocus(const QString& base) {
    // Base names without the copy number, compared whole. A new mirror box passes the focus on
    // only when its name is added here.
    static const QStringList kinds = {
        "Text1",  "Text2",  "Text3",  "Text4",  "Text5",  "Text6",  "Text7",  "Text8",  "Text9",
        "Text10", "Text11", "Text12", "Text13", "Text14", "Text15", "Text16", "Text17", "Text18",
        "Text19", "Text20", "Text22", "Text23", "Text24", "Text25", "Text26", "Text28", "Text30",
        "Text31", "Text32", "Text33", "Text34", "Text35", "Text37", "Text39", "Text40", "Text42"};
    return kinds.contains(base);
}

// These boxes get their handlers from PowerGainFields, so the constructor must leave them out.
bool HandledByConversions(const FieldRule& rule) {
    return rule.keys == KeyFamily::ErpEntry || rule.keys == KeyFamily::EirpEntry ||
           rule.leave == LeaveRule::GainDbi || rule.leave == LeaveRule::GainDbd;
}

// Values are compared as float on both sides of Changed(), so the extra digits of a double cannot
// look like a change. Null becomes an empty optional and stays distinct from 0.
std::optional<float> AsSingle(const db::Value& value) {
    if (value.isNull())
        return std::nullopt;
    return value.toFloat();
}

} // namespace

SourceFields::SourceFields(Form1& form) : form_(form) {
    for (const FieldRule& rule : SourceFieldRules()) {
        if (HandledByConversions(rule))
            continue;
        // Copy -1 stands for a box without a copy number. Not every box exists in every copy;
        // install passes over the names the form does not have.
        for (int copy = -1; copy <= 2; ++copy)
            install(rule, copy);
    }
}

void SourceFields::install(const FieldRule& rule, int copy) {
    auto* box = form_.findChild<QLineEdit*>(ControlName(rule.box, copy));
    if (!box)
        return;
    // Typed keys only, except in the comments: a paste or a drop would pass around the key rules.
    const BoxKeys keys = rule.keys == KeyFamily::Comments ? BoxKeys::All : BoxKeys::TypedOnly;
    // The lambdas hold the rule by reference and this object by pointer, so both must outlive the
    // handlers.
    HandleBoxEvents(
        box,
        {.keyPress = [this, &rule, box, copy](int key) { return FamilyKey(rule, box, copy, key); },
         .gotFocus = [this, &rule, copy] { GotFocus(rule, copy); },
         .lostFocus = [this, &rule, box, copy] { lostFocus(rule, box, copy); }},
        form_.Guard(), keys);
}

QWidget* SourceFields::Control(const QString& name) const {
    return form_.findChild<QWidget*>(name);
}

// Taking the focus away makes the box being left run its own leave handler, so callers put the box
// into its final state, text and modified flag, before they call this.
void SourceFields::MoveOnTo(const QString& name) const {
    QWidget* target = Control(name);
    if (!target || !target->isEnabled() || !target->isVisible())
        return; // a target that cannot take the focus now keeps it where it is
    target->setFocus(Qt::TabFocusReason);
    if (auto* box = qobject_cast<QLineEdit*>(target))
        box->selectAll();
}

// Built anew for each call, because the shown tab and the visibility of Text9 can change between
// two keys. Copies other than 0 and 1 keep the default for text9Visible.
ChainState SourceFields::Chain(int copy) const {
    ChainState state;
    state.shownTab = form_.ShownTab();
    const Form1Controls& c = form_.Controls();
    if (copy == 0 || copy == 1)
        state.text9Visible = IsVisibleProperty(c.Text9[copy]);
    return state;
}

int SourceFields::NumericKey(QLineEdit* box, const QString& base, int copy, int key,
                             bool zeroWhenEmpty) const {
    bool beep = false;
    FilterNumericKey(key, box->text(), &beep);
    if (beep)
        QApplication::beep();
    if (key != kKeyEnter)
        return key;
    // The zero goes in before the focus moves, so that the leave handler finds it in the box.
    if (zeroWhenEmpty && box->text().isEmpty()) {
        box->setText(QStringLiteral("0"));
        box->setModified(true); // the "0" stands for the user's empty entry
    }
    MoveOnTo(EnterTarget(base, copy, Chain(copy)));
    return 0;
}

// Decides by key family what the box receives. The families that do not edit use a key just as a
// signal to move on, and return 0 so that no character appears.
int SourceFields::FamilyKey(const FieldRule& rule, QLineEdit* box, int copy, int key) const {
    const QString next = EnterTarget(rule.box, copy, Chain(copy));
    switch (rule.keys) {
    case KeyFamily::Numeric:
        return NumericKey(box, rule.box, copy, key, true);
    case KeyFamily::NumericKeep:
        return NumericKey(box, rule.box, copy, key, false);
    case KeyFamily::Locked:
        // The text of Text53 takes part in deciding whether this box can be edited now. When it
        // cannot, any key, a digit as well, moves the focus on.
        if (LockedBoxEditable(rule.box, copy, form_.Controls().Text53->text()))
            return NumericKey(box, rule.box, copy, key, true);
        MoveOnTo(next);
        return 0;
    case KeyFamily::Result:
        // On any tab but the first, Text26 moves the focus on and still lets the key through; the
        // other result boxes swallow it.
        if (rule.box == QLatin1String("Text26") && form_.ShownTab() != 0) {
            MoveOnTo(next);
            return key;
        }
        // Unlike in NumericKey, the modified flag stays down here, so this zero is for show and is
        // not taken for the user's entry.
        if (box->text().isEmpty())
            box->setText(QStringLiteral("0"));
        MoveOnTo(next);
        return 0;
    case KeyFamily::PassOn:
        MoveOnTo(next);
        return 0;
    case KeyFamily::Comments:
        // At the full length only Backspace gets through. A longer text can arrive by paste, since
        // the comment boxes take all input, and is cut at the next key. With one character still
        // free, a key passes and fills the box exactly.
        if (box->text().length() >= kDescriptionLength) {
            if (box->text().length() > kDescriptionLength) {
                box->setText(box->text().left(kDescriptionLength));
                box->setModified(true);
            }
            if (key == kKeyEnter)
                MoveOnTo(next);
            return key == kKeyBackspace ? key : 0;
        }
        if (key == kKeyEnter) {
            MoveOnTo(next);
            return 0;
        }
        return key;
    // Enter is swallowed here without a zero for an empty box and without a move of the focus.
    case KeyFamily::Azimuth: {
        bool beep = false;
        FilterNumericKey(key, box->text(), &beep);
        if (beep)
            QApplication::beep();
        return key == kKeyEnter ? 0 : key;
    }
    // The two power families have their own key handlers in PowerGainFields; here they would
    // swallow every key, as NoInput does.
    case KeyFamily::NoInput:
    case KeyFamily::ErpEntry:
    case KeyFamily::EirpEntry:
        return 0;
    }
    return 0;
}

// Copies -1 and 0 keep the focus they got; the others hand it to a grid, depending on the box.
void SourceFields::GotFocus(const FieldRule& rule, int copy) const {
    const Form1Controls& c = form_.Controls();
    if (copy == 1 && PassesMirrorFocus(rule.box))
        c.DBGrid2->setFocus(Qt::OtherFocusReason);
    else if (copy == 2 && (rule.box == QLatin1String("Text15") || rule.box == QLatin1String("Text16")))
        c.DBGrid3->setFocus(Qt::OtherFocusReason);
}

// Needs an open project, a box the user changed, a known field and a current row; if one is
// missing, nothing is written and the flag stays as it was.
std::optional<SourceFields::Stored> SourceFields::StoreSourceNumber(QLineEdit* box, const QString& field,
                                                                    double factor) const {
    ProjectPresenter& project = form_.Project();
    if (!project.Session().IsOpen() || !box->isModified())
        return std::nullopt;
    RecordsetTableModel& model = project.SourcesModel();
    const int column = model.fieldColumn(field);
    const int row = model.currentRow();
    if (column < 0 || row < 0)
        return std::nullopt;
    QString text = box->text();
    const double number = form_.Liczba(text) * factor;
    Stored stored;
    // The old value must be read before the write, or Changed() would compare the new value with
    // itself.
    stored.previous = AsSingle(model.value(row, column));
    model.writeField(row, column, db::Value(number)); // fails for a value the field cannot hold
    // Read back from the model instead of taken from the entry, so that it has the precision of
    // the field. Typing 30.0 over a stored 30 therefore counts as no change.
    stored.stored = model.value(row, column).toFloat();
    // Cleared only after the write has succeeded, so an entry the field refused still counts as
    // typed.
    box->setModified(false);
    return stored;
}

std::optional<SourceFields::Stored> SourceFields::StoreGeneralNumber(QLineEdit* box,
                                                                     const QString& field) const {
    ProjectSession& session = form_.Project().Session();
    if (!session.IsOpen() || !box->isModified())
        return std::nullopt;
    QString text = box->text();
    const double number = form_.Liczba(text);
    Stored stored;
    stored.previous = AsSingle(session.GeneralField(field));
    session.SetGeneralField(field, db::Value(number));
    stored.stored = session.GeneralField(field).toFloat();
    box->setModified(false);
    return stored;
}

// Has no box to look at, so it tests neither the modified flag nor the session: the caller checks
// that a project is open and clears the flag of its box. Without the field or a current row it
// does nothing.
void SourceFields::StoreSourceValue(const QString& field, double value) const {
    RecordsetTableModel& model = form_.Project().SourcesModel();
    const int column = model.fieldColumn(field);
    const int row = model.currentRow();
    if (column >= 0 && row >= 0)
        model.writeField(row, column, db::Value(value));
}

void SourceFields::ShowStaleResults() const {
    form_.Controls().Label126->show();
}

// Copies height and distance of the current source into the tables indexed by its position, so it
// must run after the store. Position 2 needs 3 entries and writes index 2. The tables only grow
// here, and gaps are filled with 0.
void SourceFields::updatePlacementTables() const {
    ProjectSession& session = form_.Project().Session();
    const int position = session.CurrentPosition();
    if (position < 0)
        return;
    ProjectState& project = form_.State().Project;
    const auto size = static_cast<std::size_t>(position) + 1;
    if (project.SourceAntennaHeights.size() < size)
        project.SourceAntennaHeights.resize(size, 0.0f);
    if (project.SourceHorizontalDistances.size() < size)
        project.SourceHorizontalDistances.resize(size, 0.0f);
    const SourceRecord source = session.CurrentSource();
    project.SourceAntennaHeights[size - 1] = source.hant;
    project.SourceHorizontalDistances[size - 1] = source.OdlPoziom;
}

// Each case stores before it recalculates, because the calculation is to see the new value. Copies
// 0 and 2 can both place a source; plain Store rules write from copy 0 only.
void SourceFields::lostFocus(const FieldRule& rule, QLineEdit* box, int copy) const {
    ProjectSession& session = form_.Project().Session();
    const bool placementCopy = copy == 0 || copy == 2;
    switch (rule.leave) {
    case LeaveRule::Store:
        if (copy == 0)
            StoreSourceNumber(box, rule.field);
        form_.ObliczStrefy();
        break;
    case LeaveRule::Recalculate:
        form_.ObliczStrefy();
        break;
    case LeaveRule::Height:
        if (placementCopy && session.IsOpen() && session.HasCurrent()) {
            const std::optional<Stored> stored = StoreSourceNumber(box, rule.field);
            if (stored && stored->Changed())
                ShowStaleResults();
            // A source without a distance gets 0 before the tables are filled from its record.
            if (session.Field(QStringLiteral("OdlPoziom")).isNull())
                StoreSourceValue(QStringLiteral("OdlPoziom"), 0.0);
            updatePlacementTables();
            const float height = session.CurrentSource().hant;
            float& highest = session.project().MaxSourceHeight;
            // With a highest value of 30, a height of 35 raises it to 35, while 25 leaves it at
            // 30.
            if (height > highest)
                highest = height; // never lowered here
        }
        form_.ObliczStrefy();
        form_.RysujGeom();
        break;
    case LeaveRule::Distance:
        if (placementCopy && session.IsOpen() && session.HasCurrent()) {
            StoreSourceNumber(box, rule.field);
            updatePlacementTables();
        }
        form_.ObliczStrefy();
        form_.RysujGeom();
        break;
    case LeaveRule::Downtilt:
        if (placementCopy) {
            // No session test is needed here, since StoreSourceNumber makes its own. Both copies
            // store, but only copy 0 raises the notice.
            const std::optional<Stored> stored = StoreSourceNumber(box, rule.field);
            if (copy == 0 && stored && stored->Changed())
                ShowStaleResults();
        }
        form_.ObliczStrefy();
        form_.RysujGeom();
        break;
    case LeaveRule::Text:
        form_.Project().StoreBox(box);
        break;
    default:
        break;
    }
}

} // namespace vorlanta::ui
