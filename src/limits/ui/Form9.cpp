/*
 * Drives the limits editor: two database-backed grids, one per table, a formula label for each,
 * and a chart of the levels in force. An edit in a grid is stored through its recordset, copied
 * into state_.Limits and drawn on the chart. Changing the file follows a fixed order: plan, ask
 * the user, unbind the grids so that the file is closed, copy and load, record the name, then bind
 * again. busy_ keeps that switch and the table reload from starting while the form loads or
 * another reload runs. Closing the window recalculates an open project.
 */
#include "limits/ui/Form9.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <cmath>
#include <limits>

#include "calc/LimitsFile.h"
#include "calc/NumberEntry.h"
#include "limits/LimitsDecision.h"
#include "limits/LimitsFilePlans.h"
#include "limits/ReferenceLevelChart.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/ui/CanvasWidget.h"
#include "platform/ui/Controls.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/RecordsetTableModel.h"
#include "platform/ui/UserDialogs.h"
#include "program/AppState.h"
#include "program/Settings.h"
#include "project/ProjectSession.h"

namespace vorlanta::ui {

namespace {

// Twips, used both for the widget and for the chart drawn on it, so the two must stay equal. The
// chart then has (9015 - 1000) / 9, about 890.6 twips per frequency decade, and (5175 - 1000) / 3,
// about 1391.7 per field decade.
constexpr int kPictureWidth = 9015;
constexpr int kPictureHeight = 5175;
const QString kLimitsFilter = QStringLiteral("User defined file limits - DEF|*.def");

using files::PathText;

using files::PathOf;

// A typed cell: "," counts as ".", a text that is no number is refused, and so is a number that single
// precision cannot hold. Only B (Par2) may be left empty; it is then stored empty.
TextToValue LimitCellParser(const db::FieldDef& field, bool mayBeEmpty) {
    // The closure keeps its own copy of the field definition, since it is called long after this
    // function has returned.
    return [field, mayBeEmpty](const QString& text) -> db::Value {
        if (text.trimmed().isEmpty()) {
            if (mayBeEmpty)
                return ParseFieldText(QString(), field);
            throw Error(QStringLiteral("Field '%1' needs a number.").arg(field.name));
        }
        const std::optional<double> number = ParseNumberText(text);
        if (!number)
            throw Error(QStringLiteral("Data type conversion error in field '%1'.").arg(field.name));
        // 1e39 is a valid double but lies above the largest float, about 3.4e38, so it is refused
        // here rather than stored as infinity.
        if (!std::isfinite(*number) || std::fabs(*number) > std::numeric_limits<float>::max())
            throw Error(
                QStringLiteral("The number %1 is too large for field '%2'.").arg(text.trimmed(), field.name));
        // 17 significant digits carry a double through text without loss, and QString::number
        // writes "." whatever the locale.
        return ParseFieldText(QString::number(*number, 'g', 17), field);
    };
}

} // namespace

// Cell editors of the limit grids take their keys through the editor's key filter, and Enter moves on to
// the next row once the cell is written.
class LimitCellDelegate : public QStyledItemDelegate {
public:
    // The delegate is a child of its grid, which sits inside the form, so the reference to the
    // form holds whenever a key arrives.
    LimitCellDelegate(Form9& form, LimitTab tab, QObject* parent)
        : QStyledItemDelegate(parent), form_(form), tab_(tab) {}

protected:
    bool eventFilter(QObject* editor, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto& key = static_cast<QKeyEvent&>(*event);
            // Returning true swallows the key: the cell editor does not receive it.
            if (form_.FilterKey(tab_, key))
                return true;
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    Form9& form_;
    LimitTab tab_;
};

// Builds the controls and their connections but reads no limits; Load has to follow to fill the
// grids and the chart.
Form9::Form9(const WindowServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      services_(services), state_(services.State), dialogs_(services.Dialogs),
      guard_(services.Dialogs, this) {
    setObjectName(QStringLiteral("Form9"));
    setAttribute(Qt::WA_WindowPropagation); // the main window's font
    if (parent)
        setFont(parent->font());
    setWindowTitle(QStringLiteral("Limits"));
    // Closing the window deletes it, so a pointer to the form must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(Twips(13800), Twips(6855));

    Frame1 = Make<QGroupBox>(this, QStringLiteral("Frame1"), {240, 240, 4455, 1215}, QStringLiteral("Use"));
    Option1 = Make<QRadioButton>(Frame1, QStringLiteral("Option1"), {240, 360, 1695, 255},
                                 QStringLiteral("ICNIRP Limits"));
    Option2 = Make<QRadioButton>(Frame1, QStringLiteral("Option2"), {240, 720, 1815, 255},
                                 QStringLiteral("User Defined Limits"));
    // Checked before the toggled signals are connected below; later, this would run
    // SwitchToIcnirpLimits, which writes the setting and clears the project's limits file name.
    Option1->setChecked(true);
    Command1 = Make<QPushButton>(Frame1, QStringLiteral("Command1"), {2040, 360, 1095, 615},
                                 QStringLiteral("Load limits\nfrom file ..."));
    Command6 = Make<QPushButton>(Frame1, QStringLiteral("Command6"), {3360, 360, 975, 615},
                                 QStringLiteral("Save limits\nto file ..."));

    SSTab1 = Make<QTabWidget>(this, QStringLiteral("SSTab1"), {240, 1680, 4335, 5055});
    const struct {
        LimitTab tab;
        const char *caption, *grid, *label, *add, *remove;
    } design[] = {{LimitTab::Public, "Public", "DBGrid1", "Label1", "Command2", "Command3"},
                  {LimitTab::Occupational, "Occupational", "DBGrid2", "Label2", "Command4", "Command5"}};
    for (const auto& d : design) {
        auto* page = new QWidget(SSTab1);
        SSTab1->addTab(page, QString::fromLatin1(d.caption));
        TabParts& parts = Parts(d.tab);
        // BindLimitGrids takes the table to query from this field, so it must be set before the
        // first binding.
        parts.tab = d.tab;
        parts.data.RecordSource.clear();
        parts.grid = Make<QTableView>(page, QString::fromLatin1(d.grid), {120, 120, 4095, 2880});
        parts.model = new RecordsetTableModel(guard_, this);
        parts.model->setDecimalSeparator(QLatin1Char('.'));
        BindGrid(parts.grid, parts.model);
        // Keys reach the filter by two ways: through the delegate while a cell editor is open, and
        // through the form's event filter while the grid itself has the focus.
        parts.grid->setItemDelegate(new LimitCellDelegate(*this, d.tab, parts.grid));
        parts.grid->installEventFilter(this);
        parts.grid->horizontalHeader()->setDefaultAlignment(
            Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
        auto* add = Make<QPushButton>(page, QString::fromLatin1(d.add), {120, 3120, 2055, 375},
                                      QStringLiteral("Add new frequency"));
        auto* remove = Make<QPushButton>(page, QString::fromLatin1(d.remove), {2280, 3120, 1935, 375},
                                         QStringLiteral("Remove selected point"));
        parts.label = Make<QLabel>(page, QString::fromLatin1(d.label),
                                   {120, 3720, d.tab == LimitTab::Public ? 3975 : 4095, 855},
                                   QStringLiteral("Type function:"));
        QFont bold = parts.label->font();
        bold.setBold(true);
        bold.setPointSizeF(9.75);
        parts.label->setFont(bold);
        parts.label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        (d.tab == LimitTab::Public ? Command2 : Command4) = add;
        (d.tab == LimitTab::Public ? Command3 : Command5) = remove;

        // A copy for the lambdas, which outlive the loop variable.
        const LimitTab tab = d.tab;
        connect(add, &QPushButton::clicked, this, guard_.slot([this, tab] { AddLimitPoint(tab); }));
        connect(remove, &QPushButton::clicked, this, guard_.slot([this, tab] { RemoveLimitPoint(tab); }));
        // A stored edit refreshes the table in memory and the chart, while a change of row affects
        // the formula label alone.
        connect(parts.model, &RecordsetTableModel::afterUpdate, this,
                guard_.slot([this, tab] { ReloadLimitTable(tab); }));
        connect(parts.model, &RecordsetTableModel::currentRowChanged, this,
                guard_.slot([this, tab] { ShowLimitFormula(tab); }));
    }

    Picture1 =
        Make<CanvasWidget>(this, QStringLiteral("Picture1"), {4680, 1560, kPictureWidth, kPictureHeight});

    // A switch toggles both buttons, one off and one on; acting on "on" alone runs a single
    // handler per switch.
    connect(Option1, &QRadioButton::toggled, this, guard_.slot<bool>([this](bool on) {
        if (on)
            SwitchToIcnirpLimits();
    }));
    connect(Option2, &QRadioButton::toggled, this, guard_.slot<bool>([this](bool on) {
        if (on)
            Option2_Click();
    }));
    connect(Command1, &QPushButton::clicked, this, guard_.slot([this] { LoadLimitsFromFile(); }));
    connect(Command6, &QPushButton::clicked, this, guard_.slot([this] { SaveLimitsToFile(); }));
}

// Form_Load clears busy_ on its normal ways out. It is cleared here too, for an error raised
// before it gets that far, since a set flag would block ZmienLimity and the table reload.
void Form9::Load() {
    guard_.run([this] { Form_Load(); });
    busy_ = false;
}

Form9::~Form9() {
    // The models hold plain pointers to the recordsets, so they are detached before the members
    // that own the recordsets are destroyed.
    UnbindLimitGrids();
}

QLineEdit* Form9::LimitsFileBox() const {
    return services_.Main.Box(QStringLiteral("Text61"));
}

bool Form9::ProjectOpen() const {
    return services_.Main.ShowsProject();
}

void Form9::Form_Load() {
    // Set before the option is selected below, so that ZmienLimity returns at once and does not
    // load the default file over the one just decided on. Option1 is already checked by the
    // constructor, so selecting it toggles nothing.
    busy_ = true;
    const LimitsDecision decision =
        DecideLimitsInForce(state_.Limits, ProjectOpen(), LimitsFileBox()->text(),
                            state_.Settings.WorkingDirectory, state_.Settings.DatabasePassword);
    if (!decision.message.isEmpty())
        dialogs_.message(this, decision.message);
    // Selecting Option2 raises its Click, which does nothing while the editor is busy.
    (state_.Limits.UseIcnirpLimits ? Option1 : Option2)->setChecked(true);
    // An empty path means the ICNIRP levels are in force, and there is no file to bind.
    if (!decision.path.isEmpty()) {
        try {
            BindLimitGrids(decision.path);
            setWindowTitle(QStringLiteral("Limits - ") + decision.path);
        } catch (...) {
            // The levels are loaded even though the grids could not be bound, so the chart and the
            // controls are completed before the error is passed on.
            RysLimity();
            busy_ = false;
            ShowFileControls(!state_.Limits.UseIcnirpLimits);
            throw;
        }
    }
    RysLimity();
    busy_ = false;
    ShowFileControls(!state_.Limits.UseIcnirpLimits);
}

void Form9::ShowFileControls(bool shown) {
    SSTab1->setVisible(shown);
    Command1->setVisible(shown);
    Command6->setVisible(shown);
}

void Form9::SelectOptionInForce() {
    // Without the blockers, setting the button back would run its handler and start another switch
    // of limits.
    const QSignalBlocker block1(Option1);
    const QSignalBlocker block2(Option2);
    (state_.Limits.UseIcnirpLimits ? Option1 : Option2)->setChecked(true);
}

// The name goes both to the main window's box, which the next Form_Load reads, and to the open
// session. An empty name means no limits file of the project's own: DecideLimitsInForce then looks
// for none.
void Form9::RecordProjectLimitsFile(const QString& name) {
    if (!ProjectOpen())
        return;
    LimitsFileBox()->setText(name);
    ProjectSession& session = services_.Session;
    if (session.IsOpen())
        session.SetGeneralField(QStringLiteral("LimitsFile"), name);
}

// --- Binding ------------------------------------------------------------------------------------------

QString Form9::BoundFile() const {
    // Both tabs are bound to the same file, so the first speaks for both. The text is empty while
    // nothing is bound.
    return tabs_[0].data.DatabaseName;
}

RecordsetTableModel& Form9::Model(LimitTab tab) const {
    return *Parts(tab).model;
}

// Taken apart from the user's side inwards: the model lets go of the recordset, the recordset is
// destroyed, then the database is closed. Calling it with nothing bound does no harm, and the
// tables in state_.Limits are untouched.
void Form9::UnbindLimitGrids() {
    for (TabParts& parts : tabs_) {
        parts.model->setRecordset(nullptr);
        parts.data.recordset.reset();
        parts.data.DatabaseName.clear();
        parts.data.RecordSource.clear();
    }
    if (database_) {
        database_->Close();
        database_.reset();
    }
}

void Form9::BindLimitGrids(const QString& path) {
    // The file is opened before anything is unbound: a file that does not open leaves the grids as they were.
    auto database = db::Database::Open(PathOf(path), state_.Settings.DatabasePassword);
    // Both queries run before the old binding is dropped, so a file that lacks one of the two
    // tables also leaves the grids as they were.
    std::array<std::unique_ptr<db::Recordset>, 2> recordsets;
    for (int i = 0; i < 2; ++i)
        recordsets[static_cast<std::size_t>(i)] =
            database->OpenRecordset(LimitRecordSource(tabs_[static_cast<std::size_t>(i)].tab));
    UnbindLimitGrids();
    database_ = std::move(database);
    for (int i = 0; i < 2; ++i) {
        TabParts& parts = tabs_[static_cast<std::size_t>(i)];
        parts.data.DatabaseName = path;
        parts.data.RecordSource = LimitRecordSource(parts.tab);
        parts.data.recordset = std::move(recordsets[static_cast<std::size_t>(i)]);
        // The model gets a plain pointer; ownership stays with parts.data, which must keep the
        // recordset until the model is detached.
        parts.model->setRecordset(parts.data.recordset.get());
        LayOutLimitColumns(parts.tab);
        ShowLimitFormula(parts.tab);
    }
}

void Form9::LayOutLimitColumns(LimitTab tab) {
    TabParts& parts = Parts(tab);
    RecordsetTableModel& model = *parts.model;
    // Columns are handled by position, so nothing is laid out until all five are there.
    if (model.columnCount() < 5)
        return;
    // In the order of the table's columns, the same order in which ReadLimitCells takes them. The
    // function type is hidden, so it cannot be edited in the grid.
    const struct {
        const char* caption;
        int width;
        bool shown;
    } layout[] = {{"Frequency to F [MHz]", 1100, true},
                  {"Limit\nE [V/m]", 800, true},
                  {"Type\nfunc.", 600, false},
                  {"Param\nA", 700, true},
                  {"Param\nB", 700, true}};
    for (int column = 0; column < 5; ++column) {
        model.setHeaderData(column, Qt::Horizontal, QString::fromLatin1(layout[column].caption));
        parts.grid->setColumnWidth(column, Twips(layout[column].width));
        parts.grid->setColumnHidden(column, !layout[column].shown);
        // Column 4 is Par2, the one cell that may be left empty.
        model.setColumnConversion(column, {}, LimitCellParser(model.field(column), column == 4));
    }
    // Columns that a file has beyond the five are hidden.
    for (int column = 5; column < model.columnCount(); ++column)
        parts.grid->setColumnHidden(column, true);
}

// --- Grid events ----------------------------------------------------------------------------------------

void Form9::ReloadLimitTable(LimitTab tab) {
    // Copying the table moves through the recordset, so a call that arrives meanwhile must not
    // start a second pass. Such a call still redraws the chart below.
    if (!busy_) {
        TabParts& parts = Parts(tab);
        if (parts.data.recordset) {
            busy_ = true;
            try {
                ::vorlanta::ReloadLimitTable(state_.Limits, tab, *parts.data.recordset);
            } catch (...) {
                // Cleared on failure as well; a flag left set would stop later reloads.
                busy_ = false;
                throw;
            }
            busy_ = false;
        }
    }
    RysLimity();
}

void Form9::ShowLimitFormula(LimitTab tab) {
    TabParts& parts = Parts(tab);
    RecordsetTableModel& model = *parts.model;
    // With rows but no current one, moving to the last row gives the label something to describe.
    if (model.currentRow() < 0 && model.rowCount() > 0) {
        model.moveFirst();
        model.moveLast();
    }
    // Stays empty without a current row, and the label then shows its first line alone.
    std::optional<LimitCells> cells;
    const int row = model.currentRow();
    if (row >= 0 && model.columnCount() >= 5) {
        const auto number = [&](int column) -> std::optional<float> {
            const db::Value value = model.value(row, column);
            if (!value.isValid() || value.isNull())
                return std::nullopt;
            return value.toFloat();
        };
        cells = LimitCells{number(0), number(1), number(2), number(3), number(4)};
    }
    parts.label->setText(LimitFormulaText(cells));
}

// Returns true when the key is to be swallowed. Code 97 lies outside the passing codes, so it
// beeps and is swallowed; 53 lies within 48 to 57 and goes through.
bool Form9::FilterKey(LimitTab tab, QKeyEvent& event) {
    const std::optional<int> code = KeyCode(event);
    // Delete types no character: like the arrows it keeps its own effect (clearing the selected text).
    if (!code || *code == kKeyDelete)
        return false;
    bool beep = false;
    if (FilterLimitGridKey(*code, &beep) == 0) {
        if (beep)
            QApplication::beep();
        return true;
    }
    if (*code == kKeyEnter) {
        // After the key has had its own effect (the cell written): on to the next row.
        QTimer::singleShot(0, this, guard_.slot([this, tab] { MoveToNextRow(tab); }));
    }
    return false;
}

// An Error is shown here and goes no further; other exceptions pass on to the guard around the
// timer slot.
void Form9::MoveToNextRow(LimitTab tab) {
    try {
        RecordsetTableModel& model = *Parts(tab).model;
        if (!model.moveNext())
            ShowLimitFormula(tab); // past the last row: the last row stays current
    } catch (const Error& error) {
        // Takes off an override cursor that the failed move may have left, before the message box
        // opens.
        QApplication::restoreOverrideCursor();
        dialogs_.message(this, QStringLiteral("Error 0\r") + error.description());
    }
}

bool Form9::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        for (TabParts& parts : tabs_) {
            // A key typed in a cell editor reaches the grid only when the editor passed it on: it has been
            // filtered there already.
            if (watched == parts.grid && QApplication::focusWidget() == parts.grid) {
                // Starts as false, so a key whose filtering fails goes on to the grid.
                bool dropped = false;
                guard_.run([&] { dropped = FilterKey(parts.tab, static_cast<QKeyEvent&>(*event)); });
                return dropped;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- Add and remove -------------------------------------------------------------------------------------

void Form9::AddLimitPoint(LimitTab tab) {
    TabParts& parts = Parts(tab);
    const std::optional<QString> answer =
        dialogs_.input(this, QStringLiteral("Enter a new point (frequency to) [MHz]"),
                       QStringLiteral("New point"), QStringLiteral("1"));
    // Nothing is added when the box is cancelled or left empty, or when no file is bound.
    if (!answer || answer->isEmpty() || !parts.data.recordset)
        return;
    QString text = *answer;
    const double typed = ParseNumber(text);
    // Tested before the cast, because converting a double outside the range of float is undefined
    // behaviour.
    if (!std::isfinite(typed) || std::fabs(typed) > std::numeric_limits<float>::max())
        throw Error(QStringLiteral("The frequency %1 is too large.").arg(*answer));
    const auto fre = static_cast<float>(typed);
    db::Recordset& recordset = *parts.data.recordset;
    recordset.AddNew();
    try {
        recordset.SetField(QStringLiteral("Fre"), fre);
        // With Fun, Par1 and Par2 all 0, the new row stands for the formula 0 + 10 * F ^ 0, a
        // constant 10 V/m until the user edits it.
        recordset.SetField(QStringLiteral("Lim"), 10.0f);
        recordset.SetField(QStringLiteral("Fun"), 0);
        recordset.SetField(QStringLiteral("Par1"), 0.0f);
        recordset.SetField(QStringLiteral("Par2"), 0.0f);
        recordset.Update();
    } catch (...) {
        // Drops the half-made row and refreshes the grid, so that neither keeps a trace of the
        // failed addition.
        recordset.CancelUpdate();
        parts.model->refresh();
        throw;
    }
    // The new query puts the row in its place by Fre. The grid, its layout and the table in memory
    // follow in that order, because each depends on the rows as they now stand.
    recordset.Requery();
    parts.model->refresh();
    LayOutLimitColumns(tab);
    ReloadLimitTable(tab);
    for (int row = 0; row < parts.model->rowCount(); ++row) {
        // The value is compared as the float that was stored, so the match can be exact. Among
        // rows of equal Fre the first is selected.
        if (parts.model->value(row, 0).toFloat() == fre) {
            parts.model->setCurrentRow(row);
            break;
        }
    }
    parts.grid->setFocus();
}

void Form9::RemoveLimitPoint(LimitTab tab) {
    TabParts& parts = Parts(tab);
    if (dialogs_.message(this, QStringLiteral("Delete point?"), QStringLiteral("Deleting point"),
                         UserDialogs::Buttons::YesNo,
                         UserDialogs::Icon::Critical) != UserDialogs::Answer::Yes)
        return;
    // The last row of a table is kept; deletion needs at least two.
    if (parts.model->rowCount() < 2) {
        dialogs_.message(this, QStringLiteral("Must remain at least one point !"));
        return;
    }
    db::Recordset& recordset = *parts.data.recordset;
    recordset.Delete();
    // At least one row is left after the check above, so there is a first row to move to, and the
    // reload below starts from a definite position.
    recordset.MoveFirst();
    parts.model->refresh();
    ReloadLimitTable(tab);
}

void Form9::RysLimity() {
    Canvas& canvas = Picture1->canvas();
    // The chart computes in twips, so the scale must be set before it draws.
    canvas.SetTwipsScale();
    ::vorlanta::RysLimity(canvas, kPictureWidth, kPictureHeight, state_.Limits);
    Picture1->update();
}

// --- Switching ------------------------------------------------------------------------------------------

void Form9::SwitchToIcnirpLimits() {
    // The grids stay bound and are merely hidden with their tabs; the next switch to a file
    // unbinds them. The empty name takes the limits file out of the project.
    RecordProjectLimitsFile(QString());
    setWindowTitle(QStringLiteral("Limits - ICNIRP"));
    ShowFileControls(false);
    WriteLimitsSetting(state_.Settings, true);
    state_.Limits.UseIcnirpLimits = true;
    RysLimity();
}

void Form9::Option2_Click() {
    // Choosing user limits starts from the default file and takes the same way as a file picked in
    // the dialog.
    QString path = PathText(DefaultLimitsFilePath(state_.Settings.WorkingDirectory));
    ZmienLimity(path);
}

// Puts a limits file in force and brings the form, the setting and the project into line with it.
// On success plik_def holds the path of the file now in force, which may differ from the one
// passed in.
void Form9::ZmienLimity(QString& plik_def) {
    if (busy_)
        return;
    const bool projectOpen = ProjectOpen();
    const QString previousFile = BoundFile();
    // A full copy of the tables and the flag, so that a failure can put both back together.
    const LimitsInForce previousLimits = state_.Limits;
    const auto fail = [&](const QString& description) {
        state_.Limits = previousLimits;
        // Binds again only if a file was bound before and the switch had already let go of it; a
        // failure during planning leaves the grids bound.
        if (!previousFile.isEmpty() && BoundFile().isEmpty()) {
            try {
                BindLimitGrids(previousFile);
            } catch (const Error&) {
                // The grids stay empty; the file in use is reported by the message below.
            }
        }
        // The user's click has already moved the option, so it is set back to the limits that
        // still apply.
        SelectOptionInForce();
        RysLimity();
        dialogs_.message(this, QStringLiteral("Error - ") + description);
    };
    LimitsFilePlan plan;
    try {
        plan = PlanLimitsFileInForce(PathOf(plik_def), projectOpen, state_.Settings.WorkingDirectory);
    } catch (const Error& error) {
        fail(error.description());
        return;
    }
    if (plan.replacesOtherFile &&
        dialogs_.message(this,
                         QStringLiteral("File exists!\r") + PathText(*plan.copyTo) +
                             QStringLiteral("\r Overwrite ?"),
                         QStringLiteral("Loading custom limits file"), UserDialogs::Buttons::YesNo,
                         UserDialogs::Icon::Critical) != UserDialogs::Answer::Yes) {
        // Nothing has been unbound or copied yet, so declining needs no more than resetting the
        // option.
        SelectOptionInForce();
        return;
    }
    try {
        // Nothing of the editor holds a limits file open from here on, so the default file can be replaced.
        UnbindLimitGrids();
        // The setting is written after this has succeeded, so a file that does not load cannot
        // become the stored choice.
        PutLimitsFileInForce(state_.Limits, plan, state_.Settings.DatabasePassword);
        WriteLimitsSetting(state_.Settings, false);
    } catch (const Error& error) {
        fail(error.description());
        return;
    }
    // With a project open and W as the working directory, choosing D/a.def copies it to W/a.def:
    // the path becomes W/a.def and the project records "a.def".
    plik_def = PathText(plan.loadFrom);
    RecordProjectLimitsFile(plan.name);
    setWindowTitle(QStringLiteral("Limits - ") + plan.name);
    ShowFileControls(true);
    state_.Limits.UseIcnirpLimits = false;
    BindLimitGrids(plik_def);
    RysLimity();
}

// --- Limits files ---------------------------------------------------------------------------------------

void Form9::LoadLimitsFromFile() {
    // Without a project the chosen content is copied into the default file, which the title tells
    // the user beforehand.
    const QString title = ProjectOpen() ? QStringLiteral("Loading custom limits file")
                                        : QStringLiteral("Loading limits settings into UserLimits.def");
    std::optional<QString> chosen =
        dialogs_.openFile(this, title, PathText(state_.Settings.WorkingDirectory), kLimitsFilter);
    if (!chosen)
        return;
    ZmienLimity(*chosen);
}

void Form9::SaveLimitsToFile() {
    const std::optional<QString> chosen =
        dialogs_.saveFile(this, QStringLiteral("Save As file"), PathText(state_.Settings.WorkingDirectory),
                          kLimitsFilter, QString());
    if (!chosen)
        return;
    // Taken before UnbindLimitGrids, which clears the name that BoundFile returns; the copy and a
    // possible return to the old file both need it.
    const QString source = BoundFile();
    if (source.isEmpty())
        return;
    const bool projectOpen = ProjectOpen();
    // A refused target raises its error here, while the grids are still bound and no file has
    // changed.
    LimitsSavePlan plan =
        PlanLimitsSave(PathOf(source), PathOf(*chosen), projectOpen, state_.Settings.WorkingDirectory);
    const auto mayReplace = [this](const QString& path) {
        return dialogs_.message(this,
                                QStringLiteral("File exists!\r") + path + QStringLiteral("\r Overwrite ?"),
                                QStringLiteral("Save As New File Limits"), UserDialogs::Buttons::YesNo,
                                UserDialogs::Icon::Critical) == UserDialogs::Answer::Yes;
    };
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(plan.target, ec)) && !mayReplace(*chosen))
        return;
    // No keeps the other file of that name: the limits go to the chosen file only, and the project keeps
    // the file it records.
    bool keepsRecordedFile = false;
    // A second question, about the working-directory copy that a project needs when the target
    // lies elsewhere.
    if (plan.replacesOtherFile && !mayReplace(PathText(*plan.copyTo))) {
        KeepWorkingDirectoryFile(plan, PathOf(source));
        keepsRecordedFile = true;
    }
    // The source is the file the grids have open, and it has to be closed before it is copied.
    UnbindLimitGrids();
    try {
        SaveLimitsCopy(state_.Limits, PathOf(source), plan, state_.Settings.DatabasePassword);
        WriteLimitsSetting(state_.Settings, false);
    } catch (...) {
        // The grids go back to the file in use, whose tables are still those in memory.
        try {
            // An error while binding again is dropped, so that the one reported is the cause of
            // the failed save.
            BindLimitGrids(source);
        } catch (const Error&) {
        }
        throw;
    }
    // If the user kept the other file, the file in force has not changed, and neither has the
    // recorded name or the title.
    if (!keepsRecordedFile) {
        RecordProjectLimitsFile(plan.name);
        setWindowTitle(QStringLiteral("Limits - ") + plan.name);
    }
    ShowFileControls(true);
    state_.Limits.UseIcnirpLimits = false;
    // This may be the target, its working-directory copy or the file used before, whichever the
    // plan left in force.
    BindLimitGrids(PathText(plan.inForce));
    RysLimity();
}

// --- Unload ---------------------------------------------------------------------------------------------

void Form9::closeEvent(QCloseEvent* event) {
    // The recalculation runs before the base class handles the close, while the form is still
    // whole.
    guard_.run([this] { Form_Unload(); });
    QDialog::closeEvent(event);
}

void Form9::Form_Unload() {
    // The main window's results and limits follow the limits now in force.
    if (ProjectOpen())
        services_.Main.Recalculate();
}

} // namespace vorlanta::ui
