/*
 * Builds the main window, wires its controls to handlers and passes the work on to the parts that
 * own it: the project presenter, the result display, the field handlers and the commands of other
 * windows. Signals run through a guard into the handlers, and the entry points report to an
 * optional hook observer before they delegate. Form1Access gives those other parts a narrow way
 * back into the window. Tab changes drive the line results, which are bound while tab 1 is shown
 * and released on leaving it. The constructor builds the parts in dependency order, and Form_Load
 * then runs the start-up once.
 */
#include "app/ui/Form1.h"
#include "limits/ui/LimitsCommands.h"
#include "line/ui/LineCommands.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>

#include "app/ui/Form4.h"
#include "app/ui/LineFields.h"
#include "app/ui/PowerGainFields.h"
#include "app/ui/SourceFields.h"
#include "app/ui/frmAbout.h"
#include "calc/NumberEntry.h"
#include "calc/SourceRules.h"
#include "calc/ui/ResultDisplay.h"
#include "charts/ui/ChartCommands.h"
#include "grid/ui/Form6.h"
#include "import/ui/frmAndrew.h"
#include "import/ui/frmImportVRP.h"
#include "import/ui/frmKathrein.h"
#include "patterns/ui/Form3.h"
#include "patterns/ui/PatternAssignment.h"
#include "platform/ui/BoxEvents.h"
#include "platform/ui/Controls.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/MouseEvents.h"
#include "platform/ui/RecordsetTableModel.h"
#include "platform/ui/Twips.h"
#include "program/AppState.h"
#include "program/StartUp.h"
#include "program/ui/WindowServices.h"
#include "project/ui/ProjectPresenter.h"
#include "totalexp/ui/Form5.h"
#include "views/GeometryViews.h"
#include "views/ui/GeometryView.h"
#include "views/ui/SourceReportCommands.h"

namespace vorlanta::ui {

namespace {

// These indices must match the order of the pages in SSTab1. EnterTarget also compares the shown
// tab with 0, so moving the first page would change the focus chain as well.
constexpr int kTabSources = 0;
constexpr int kTabSelectedSource = 1;
constexpr int kTabOrientation = 2;

// Caption of tab 1 until a source has been selected.
const QString kNoSourceSelected = QStringLiteral("Selected source");

// The registry names of the windows this one opens, and of those that close first when it closes.
const QString kOptionsDialog = QStringLiteral("Form4");
const QString kAboutBox = QStringLiteral("frmAbout");
const QString kChartWindow = QStringLiteral("Form2");
const QString kPatternWindow = QStringLiteral("Form3");

} // namespace

namespace {

// The boxes of the main window that the recalculation fills.
ResultBoxes ResultBoxesOf(const Form1Controls& c) {
    ResultBoxes b;
    // Check1 goes over as copy 0 alone; its mirror, copy 1, is set by Check1_Click.
    b.Check1 = c.Check1[0];
    b.Text15 = c.Text15, b.Text16 = c.Text16;
    b.Text5 = c.Text5, b.Text7 = c.Text7, b.Text8 = c.Text8, b.Text9 = c.Text9, b.Text10 = c.Text10;
    b.Text11 = c.Text11, b.Text30 = c.Text30, b.Text39 = c.Text39;
    b.Text17 = c.Text17, b.Text18 = c.Text18, b.Text28 = c.Text28;
    b.Text19 = c.Text19, b.Text20 = c.Text20, b.Text31 = c.Text31, b.Text32 = c.Text32;
    b.Text33 = c.Text33, b.Text34 = c.Text34;
    b.Text35 = c.Text35, b.Text36 = c.Text36, b.Text37 = c.Text37, b.Text38 = c.Text38;
    b.Text40 = c.Text40, b.Text41 = c.Text41, b.Text42 = c.Text42, b.Text43 = c.Text43;
    b.Text24 = c.Text24, b.Text25 = c.Text25, b.Text26 = c.Text26, b.Text58 = c.Text58, b.Text59 = c.Text59;
    b.Text53 = c.Text53;
    b.Frame4 = c.Frame4, b.Frame7 = c.Frame7;
    b.Frame2 = c.Frame2, b.Frame3 = c.Frame3, b.Frame6 = c.Frame6;
    b.Frame8 = c.Frame8, b.Frame9 = c.Frame9, b.Frame10 = c.Frame10;
    b.Frame12 = c.Frame12, b.Frame13 = c.Frame13;
    b.Label20 = c.Label20;
    return b;
}

} // namespace

// The main window as the other windows reach it.
class Form1Access : public MainWindowAccess, public ResultDisplayProject {
public:
    // Keeps a reference to the form, which owns this object through access_, so the form outlives
    // it. The methods reach the form's parts when they are called, not here, which is why the
    // object can be built before the project presenter.
    explicit Form1Access(Form1& form) : form_(form) {}
    QWidget& Widget() override { return form_; }
    QLineEdit* Box(const QString& objectName) const override {
        // The search covers every level below the central widget and needs the full object name
        // with its copy, such as "Text2_0". An unknown name, or one that belongs to another kind
        // of control, gives nullptr.
        return form_.centralWidget()->findChild<QLineEdit*>(objectName);
    }
    bool ShowsProject() const override { return IsVisibleProperty(form_.Controls().SSTab1); }
    void ShowTab(int index) override { form_.Controls().SSTab1->setCurrentIndex(index); }
    int ShownTab() const override { return form_.ShownTab(); }
    // Runs the tab handler again without a tab change. SSTab1_Click takes its argument by
    // non-const reference, which the local parameter satisfies.
    void RebindShownTab(int previousTab) override { form_.SSTab1_Click(previousTab); }
    QString SelectedSourceCaption() const override { return form_.SelectedSourceCaption(); }
    void SetSelectedSourceCaption(const QString& caption) override {
        form_.SetSelectedSourceCaption(caption);
    }
    int SelectedSourceRow() const override { return form_.Project().SourcesModel().currentRow(); }
    void SelectSourceRow(int position) override { form_.Project().SourcesModel().setCurrentRow(position); }
    QChar DecimalSeparator() const override { return form_.Project().SourcesModel().decimalSeparator(); }
    std::vector<QWidget*> ProjectInputs() const override { return form_.ProjectInputs(); }
    std::vector<QAction*> ProjectReplacingEntries() const override {
        return {form_.Controls().eNew, form_.Controls().eOpen};
    }
    void WriteSelectedSourceField(const QString& field, const QVariant& value) override {
        RecordsetTableModel& sources = form_.Project().SourcesModel();
        // Goes to the current row of the sources model directly and not through a box, so callers
        // name the field and not the control that shows it.
        sources.writeField(sources.currentRow(), sources.fieldColumn(field), value);
    }
    void Recalculate() override { form_.ObliczStrefy(); }
    void RedrawGeometry() override { form_.RysujGeom(); }
    void ReleaseLineResults() override { form_.ReleaseLineResults(); }
    bool BindLineResults() override { return form_.BindLineResults(); }
    QProgressBar& RunProgress() override { return *form_.Controls().ProgressBar2; }
    ProjectParts QuietProjectParts() override { return form_.Project().Parts(/*quietLookup=*/true); }
    void RecomputeEverySource() override { form_.Project().RecomputeEverySourceForGroundReflection(); }
    void ShowComputedFields(const QStringList& sourceFields, const QStringList& pointFields) override {
        form_.Project().ShowComputedFields(sourceFields, pointFields);
    }
    void NotePatternAvailability(int order, bool available) override {
        form_.Project().NotePatternAvailability(order, available);
    }
    QStringList SourcesWithoutPattern() const override { return form_.Project().SourcesWithoutPattern(); }

private:
    Form1& form_;
};

namespace {

// The controls of the main window that show the open project.
ProjectControls ProjectControlsOf(Form1& form) {
    // Copy 0 is taken from the box arrays, while the data sources go over by address and stay
    // members of the form. Designated initializers must keep the order in which ProjectControls
    // declares its members, or the code does not compile.
    const Form1Controls& c = form.Controls();
    return ProjectControls{
        .SSTab1 = c.SSTab1,
        .DBGrid1 = c.DBGrid1,
        .DBGrid2 = c.DBGrid2,
        .DBGrid3 = c.DBGrid3,
        .Check1 = c.Check1[0],
        .ProgressBar3 = c.ProgressBar3,
        .Text36 = c.Text36[0],
        .Text38 = c.Text38[0],
        .projectInputs = form.ProjectInputs(),
        .Text51 = c.Text51[0],
        .Text40to43 = {c.Text40[0], c.Text41[0], c.Text42[0], c.Text43[0]},
        .Text47 = c.Text47,
        .Text44 = c.Text44,
        .Text45 = c.Text45,
        .Text46 = c.Text46,
        .Text21 = c.Text21,
        .Text54 = c.Text54,
        .Text55 = c.Text55,
        .Text56 = c.Text56,
        .Text61 = c.Text61,
        .eAddSystem = c.eAddSystem,
        .eDeleteSystem = c.eDeleteSystem,
        .eCopy = c.eCopy,
        .ePrintSystem = c.ePrintSystem,
        .Data1 = &form.Data1,
        .Data3 = &form.Data3,
        .HRP_VRP_header = &form.HRP_VRP_header,
        .HRP_VRP = &form.HRP_VRP,
    };
}

} // namespace

// The order of the steps is fixed by what each one takes: the controls come first, then access_,
// then services_ which refers to it, and then the presenters that are built on services_.
Form1::Form1(AppState& state, UserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), state_(state), dialogs_(dialogs), guard_(dialogs, this), session_(state.Project) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vorlanta"));
    controls_ = BuildForm1Controls(*this);
    // The handlers connected here use project_ and results_, which are created further down, so no
    // step in between may emit one of these signals.
    connectControls();
    access_ = std::make_unique<Form1Access>(*this);
    services_ = std::make_unique<WindowServices>(
        WindowServices{state_, dialogs_, windows_, session_, state_.Runs, *access_});
    // Takes access_ a second time, now as its ResultDisplayProject, so the display reaches the
    // project through the window and does not need project_ to exist yet.
    results_ = std::make_unique<ResultDisplay>(*services_, ResultBoxesOf(controls_), *access_);
    project_ = std::make_unique<ProjectPresenter>(*services_, ProjectControlsOf(*this), guard_);
    connect(project_.get(), &ProjectPresenter::chartMemoryEmptied, this,
            [this] { ChartMemoryEmptied(*services_); });
    // After the project commands: the field handlers take over the write-back of the boxes they bind.
    sourceFields_ = std::make_unique<SourceFields>(*this);
    // This one and the line fields both work with the source fields, which therefore have to be
    // created before them.
    powerGainFields_ = std::make_unique<PowerGainFields>(*this, *sourceFields_);
    lineFields_ = std::make_unique<LineFields>(*this, *sourceFields_);
    // Runs last so that boxes created by the steps above are covered too. The recursive search
    // also finds line edits that sit inside other controls, such as the text field of a combo.
    for (QLineEdit* box : centralWidget()->findChildren<QLineEdit*>())
        KeepStartInView(box);
}

// Defined here and not in the header, because destroying access_ needs the complete type
// Form1Access, which exists in this file alone.
Form1::~Form1() = default;

// Reads the tab control itself. The member shownTab_ serves another purpose: it remembers the tab
// that tabChanged has to report as the previous one.
int Form1::ShownTab() const {
    return controls_.SSTab1->currentIndex();
}

void Form1::SetSelectedSourceCaption(const QString& caption) {
    project_->SetSelectedSourceCaption(caption);
}

QString Form1::SelectedSourceCaption() const {
    return project_->SelectedSourceCaption();
}

void Form1::connectControls() {
    const Form1Controls& c = controls_;
    connect(c.SSTab1, &QTabWidget::currentChanged, this,
            guard_.slot<int>([this](int index) { tabChanged(index); }));
    for (int copy = 0; copy < 2; ++copy) {
        // The clicked signal comes from the user and not from setChecked, so the code can set
        // either box without starting a recalculation.
        connect(c.Check1[copy], &QCheckBox::clicked, this, guard_.slot([this, copy] { Check1_Click(copy); }));
        // The activated signal likewise reports a choice by the user; the setCurrentIndex(-1) in
        // Form_Load does not store anything.
        connect(c.Combo1[copy], &QComboBox::activated, this,
                guard_.slot([this, copy] { Combo1_Click(copy); }));
        // The combo and its text field pass the focus between them; only the combo's own focus counts.
        HandleBoxEvents(c.Combo1[copy],
                        {.keyPress = [this, copy](int key) { return Combo1_KeyPress(copy, key); },
                         .gotFocus = [this, copy] { Combo1_GotFocus(copy); },
                         .lostFocus = [this, copy] { Combo1_LostFocus(copy); }},
                        guard_)
            .takeKeysOf(c.Combo1[copy]->lineEdit());
    }

    using Handler = void (Form1::*)();
    const std::pair<QPushButton*, Handler> buttons[] = {
        {c.Command1, &Form1::Command1_Click},   {c.Command2, &Form1::Command2_Click},
        {c.Command13, &Form1::Command13_Click}, {c.Command15, &Form1::Command15_Click},
        {c.Command12, &Form1::Command12_Click}, {c.Command3, &Form1::Command3_Click},
    };
    // The lambda copies the handler pointer, because the table is a local array that is gone by
    // the time a button is clicked. A new button needs just a row above.
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, guard_.slot([this, handler] { (this->*handler)(); }));
    // "Show / Set VLP File" answers a mouse button released over it, whichever button, never the keyboard.
    HandleMouseRelease(
        c.Command14, [this] { Command14_Click(); }, guard_);

    const std::pair<QAction*, Handler> items[] = {
        {c.eNew, &Form1::eNew_Click},
        {c.eOpen, &Form1::eOpen_Click},
        {c.eSave, &Form1::eSave_Click},
        {c.eCopy, &Form1::eCopy_Click},
        {c.mnuImportVRP, &Form1::mnuImportVRP_Click},
        {c.mnuKathrein, &Form1::mnuKathrein_Click},
        {c.mnuAndrew, &Form1::mnuAndrew_Click},
        {c.mnuRFS, &Form1::mnuRFS_Click},
        {c.eAddSystem, &Form1::eAddSystem_Click},
        {c.eDeleteSystem, &Form1::eDeleteSystem_Click},
        {c.eCopySource, &Form1::eCopySource_Click},
        {c.ePrint1, &Form1::ePrint1_Click},
        {c.eprint2, &Form1::eprint2_Click},
        {c.exposure_limits, &Form1::exposure_limits_Click},
        {c.UserDefinedLimits, &Form1::UserDefinedLimits_Click},
        {c.nmuSimExpPub, &Form1::nmuSimExpPub_Click},
        {c.nmuSimExpOcc, &Form1::nmuSimExpOcc_Click},
        {c.nmuSimExpGrid, &Form1::nmuSimExpGrid_Click},
        {c.mnuCalcLine, &Form1::mnuCalcLine_Click},
        {c.mnuCalcGrid, &Form1::mnuCalcGrid_Click},
        {c.mnuOptions, &Form1::mnuOptions_Click},
        {c.eAbout, &Form1::eAbout_Click},
    };
    // The same pattern as for the buttons. The entry ePrintSystem is missing from the table
    // because it is a submenu; its two commands, ePrint1 and eprint2, are listed instead.
    for (const auto& [item, handler] : items)
        connect(item, &QAction::triggered, this, guard_.slot([this, handler] { (this->*handler)(); }));
}

// Does its work on the first call and returns the problems the start-up met, for the caller to
// show. A further call returns an empty list and changes nothing.
QStringList Form1::Form_Load(const QStringList& programArguments) {
    if (loaded_)
        return {};
    // Set before the work begins, so that a second call made while the start-up is still running
    // returns at once.
    loaded_ = true;

    // Counters, tables, the command line, the working folder, the limits file and the settings file.
    const QStringList problems = RunStartUp(state_, programArguments);

    move(0, 0); // the top left corner of the screen

    const Form1Controls& c = controls_;
    c.Combo1[0]->addItems(TypeOfServiceList());
    // Qt selects the first entry when items are added to an empty combo; -1 takes that back, so
    // that no type of service appears chosen before a project is open.
    c.Combo1[0]->setCurrentIndex(-1);

    // Inputs that need an open project; New and Open enable them again.
    for (QWidget* input : ProjectInputs())
        input->setEnabled(false);
    c.eAddSystem->setEnabled(false);
    c.eDeleteSystem->setEnabled(false);
    c.ePrintSystem->menuAction()->setEnabled(false); // the whole menu

    // Replaces the plain title from the constructor. It comes after RunStartUp so that the variant
    // is read as the start-up left it.
    setWindowTitle(ProgramTitle(state_.Calculation.NationalVariant));
    return problems;
}

// Lists copy 0 of the box arrays plus the single boxes Text29 and Text53. Form_Load disables
// these, and the presenter receives the same list, so an input left out here would stay usable
// with no project open. It needs controls_ to be built, since the constructor already calls it.
std::vector<QWidget*> Form1::ProjectInputs() const {
    const Form1Controls& c = controls_;
    return {c.Check1[0], c.Combo1[0], c.Text1[0],  c.Text2[0],  c.Text3[0],  c.Text4[0],  c.Text5[0],
            c.Text6[0],  c.Text7[0],  c.Text8[0],  c.Text9[0],  c.Text10[0], c.Text11[0], c.Text12[0],
            c.Text13[0], c.Text14[0], c.Text15[0], c.Text16[0], c.Text17[0], c.Text18[0], c.Text19[0],
            c.Text20[0], c.Text22[0], c.Text23[0], c.Text24[0], c.Text25[0], c.Text26[0], c.Text28[0],
            c.Text30[0], c.Text31[0], c.Text32[0], c.Text33[0], c.Text34[0], c.Text35[0], c.Text36[0],
            c.Text37[0], c.Text38[0], c.Text39[0], c.Text51[0], c.Text29,    c.Text53};
}

// Looks the window up without creating it; the factories in ShowSplash and eAbout_Click do that.
frmAbout* Form1::AboutBox() const {
    return windows_.find<frmAbout>(kAboutBox);
}

Form4* Form1::OptionsDialog() const {
    return windows_.find<Form4>(kOptionsDialog);
}

void Form1::ShowSplash(int intervalMs) {
    // The splash and the about box share one registry name, and so one window: whichever is asked
    // for first creates it, and the other call reuses it while it exists.
    windows_.obtain<frmAbout>(kAboutBox, [this] { return new frmAbout(state_, this); })
        .showAsSplash(intervalMs);
}

void Form1::mnuOptions_Click() {
    windows_.show<Form4>(kOptionsDialog, [this] { return new Form4(state_, dialogs_, this); });
}

void Form1::eAbout_Click() {
    windows_.obtain<frmAbout>(kAboutBox, [this] { return new frmAbout(state_, this); }).showAsAbout();
}

// --- Tabs ----------------------------------------------------------------------------------------------

void Form1::tabChanged(int index) {
    // The signal carries the new index alone, so the old one is taken from shownTab_ before that
    // is overwritten. Going from tab 1 to tab 0 passes 1 on, which is what makes SSTab1_Click
    // release the line results.
    int previous = shownTab_;
    shownTab_ = index;
    SSTab1_Click(previous);
}

// Also reached through RebindShownTab, so the shown tab may be the same as before. PreviousTab is
// read and not changed.
void Form1::SSTab1_Click(int& PreviousTab) {
    const Form1Controls& c = controls_;
    // The caption serves as the flag: while it still reads "Selected source", the whole handler is
    // skipped, including the recalculation at its end.
    if (SelectedSourceCaption() == kNoSourceSelected)
        return; // no source selected since start-up
    switch (ShownTab()) {
    case kTabSelectedSource: {
        // Releasing before binding makes a repeated call on tab 1 start from unbound rows instead
        // of binding on top of the old ones.
        ReleaseLineResults();
        BindLineResults();
        c.DBGrid2->setFocus(Qt::OtherFocusReason);
        break;
    }
    case kTabSources:
        // Line results are bound on tab 1 alone, so there is something to release just when the
        // user comes from there; a change from tab 2 to tab 0 skips this.
        if (PreviousTab == kTabSelectedSource)
            ReleaseLineResults();
        c.DBGrid1->setFocus(Qt::OtherFocusReason);
        break;
    case kTabOrientation:
        if (PreviousTab == kTabSelectedSource)
            ReleaseLineResults();
        showSourceNameColumnOnly();
        c.DBGrid3->setFocus(Qt::OtherFocusReason);
        ObliczStrefy();
        RysujGeom();
        break;
    default:
        break;
    }
    // Hidden before the recalculation, because both frames are among the boxes handed to the
    // result display, which thus has the last word on them.
    c.Frame4[1]->hide();
    c.Frame7[1]->hide();
    ObliczStrefy();
}

bool Form1::BindLineResults() {
    // Data3 holds the line points only while tab 1 is shown.
    const bool hasRows = ShownTab() == kTabSelectedSource && project_->BindLineResults();
    // On any other tab the test above stops before asking the project for rows, so hasRows is
    // false. Rows that are still bound are let go of here, and the controls below are hidden.
    if (ShownTab() != kTabSelectedSource)
        project_->ReleaseLineResults();
    showLineResultControls(hasRows);
    return hasRows;
}

void Form1::LayOutLineResultsGrid(int fieldCount) {
    project_->LayOutLineResultsGrid(fieldCount);
}

void Form1::ReleaseLineResults() {
    // Leaves the frames and buttons as they are; showLineResultControls is called from
    // BindLineResults.
    project_->ReleaseLineResults();
}

void Form1::showLineResultControls(bool hasRows) {
    const Form1Controls& c = controls_;
    for (QGroupBox* frame : {c.Frame5[1], c.Frame8, c.Frame9, c.Frame10, c.Frame11})
        frame->setVisible(hasRows);
    for (QPushButton* button : {c.Command13, c.Command15}) {
        button->setVisible(hasRows);
        // Both buttons get the same left edge, 2800 twips or about 1.94 inches at 1440 twips to
        // the inch, and keep their own height in the window.
        if (hasRows)
            button->move(Twips(2800), button->y());
    }
    c.Check1[1]->setVisible(hasRows);
}

void Form1::showSourceNameColumnOnly() {
    QTableView* grid = controls_.DBGrid3;
    const QAbstractItemModel* model = grid->model();
    // A grid without a model has no columns to hide, so the call does nothing until one is set.
    if (!model)
        return;
    // Sets every column explicitly, so column 0 comes back into view if it was hidden. Repeated on
    // each visit to tab 2, which covers columns that have appeared since the last one.
    for (int column = 0; column < model->columnCount(); ++column)
        grid->setColumnHidden(column, column != 0);
}

// --- Ground reflection and type of service -------------------------------------------------------------

void Form1::Check1_Click(int Index) {
    if (Index != 0)
        return; // the mirror on tab 1 starts nothing
    if (ShownTab() != kTabSources)
        return;
    // The click has already toggled the box by the time this runs, so refusing it also means
    // putting the box back.
    if (project_->RefusedWhileRunning()) {
        // The run computes with the state it started with; the box shows that state again.
        const QSignalBlocker quiet(controls_.Check1[0]);
        // The mirror still holds the last accepted state, since it is updated at the end of a
        // successful click. If the box was on and the user clears it during a run, the mirror is
        // still on and the box is switched on again.
        controls_.Check1[0]->setChecked(controls_.Check1[1]->isChecked());
        return;
    }
    recomputeEverySource();
    // Done after the recalculation, so the mirror follows once the new state has been applied to
    // the sources.
    controls_.Check1[1]->setChecked(controls_.Check1[0]->isChecked());
}

void Form1::recomputeEverySource() {
    project_->RecomputeEverySourceForGroundReflection();
}

// Storing comes first so that the recalculation sees the new type. For copy 1 the store does
// nothing and only the recalculation runs.
void Form1::Combo1_Click(int Index) {
    storeTypeSystem(Index);
    ObliczStrefy();
}

void Form1::Combo1_GotFocus(int Index) {
    // The mirror on tab 1 shows the type but is not for editing, so it gives the focus to the grid
    // at once. Enter in Text26 of copy 1 therefore ends up in DBGrid2 by way of "Combo1_1".
    if (Index == 1)
        controls_.DBGrid2->setFocus(Qt::OtherFocusReason);
}

int Form1::Combo1_KeyPress(int Index, int KeyAscii) {
    if (KeyAscii != kKeyEnter)
        return KeyAscii; // every other key reaches the box unfiltered
    // Closes the focus loop of the source boxes: the comments box Text29 leads to "Combo1_0", and
    // Enter there goes on to the first box of the same copy. The 0 returned below tells the caller
    // that the key has been used up.
    moveOnTo(controls_.Text1.at(Index));
    return 0;
}

void Form1::Combo1_LostFocus(int Index) {
    // Stores again on leaving, because text typed into the combo's own field need not have raised
    // the activated signal that Combo1_Click answers.
    storeTypeSystem(Index);
    ObliczStrefy();
}

void Form1::storeTypeSystem(int Index) {
    // Without an open project Data1 is unbound and there is no row to write to; leaving the combo
    // then just recalculates.
    if (Index != 0 || !Data1.IsBound())
        return; // the mirror on tab 1 never stores
    project_->StoreBox(controls_.Combo1[0]);
}

void Form1::moveOnTo(QWidget* target) {
    // In Qt a widget on a page that is not shown counts as invisible, so a target on another tab
    // is refused here as well.
    if (!target->isEnabled() || !target->isVisible())
        return; // a target that cannot take the focus now keeps it where it is
    target->setFocus(Qt::TabFocusReason);
    // Selecting the content lets the next typed digit replace the old value. Targets that are not
    // line edits, such as a button or a combo, just get the focus.
    if (auto* box = qobject_cast<QLineEdit*>(target))
        box->selectAll();
}

double Form1::Liczba(QString& text) const {
    return ParseNumber(text);
}

// --- Closing -------------------------------------------------------------------------------------------

// A failed question (a failed save) keeps the window open; the program ends only with its main window.
void Form1::closeEvent(QCloseEvent* event) {
    // Starts as false, so the window closes just when QueryUnload ran to its end and agreed. A
    // failure inside it makes run return false and leads to the same refusal as a plain no.
    bool mayClose = false;
    if (!guard_.run([&] { mayClose = QueryUnload(); }) || !mayClose) {
        event->ignore();
        return;
    }
    // The result is not looked at: once the project may be discarded, trouble while closing the
    // other windows no longer holds up the end of the program.
    guard_.run([this] { Form_Unload(); });
    event->accept();
    // Asked for explicitly, so that the program does not depend on Qt noticing that its last
    // window has closed.
    QCoreApplication::quit();
}

// The tests run from the cheapest to the one that may involve the user: MayDiscardProject comes
// last, so nobody is asked about saving when the close is refused anyway.
bool Form1::QueryUnload() {
    reachedHook(__func__);
    if (hookObserver_ && !hookObserver_->mayClose())
        return false;
    // A run or a project command under way uses the working copy, which closing would save or let go of:
    // the close waits for its end, as the project's commands do.
    if (services_->RefusedWhileRunning())
        return false;
    return project_->MayDiscardProject();
}

// Closing the main window ends the program: the chart window and the pattern window first, then every
// other window that is still open.
void Form1::Form_Unload() {
    windows_.closeAll({kChartWindow, kPatternWindow});
}

// --- Entry points -----------------------------------------------------------------------------------
// Each reports that it ran to the hook observer, then calls the part of the program that owns it (the
// sections of Form1.h).

void Form1::reachedHook(std::string_view entryPoint) {
    // The observer is optional. The entry points pass __func__, the bare function name such as
    // "eNew_Click", so renaming a handler also changes what the observer receives.
    if (hookObserver_)
        hookObserver_->reached(entryPoint);
}

void Form1::eNew_Click() {
    reachedHook(__func__);
    project_->New();
}
void Form1::eOpen_Click() {
    reachedHook(__func__);
    project_->Open();
}
void Form1::eSave_Click() {
    reachedHook(__func__);
    project_->Save();
}
void Form1::eCopy_Click() {
    reachedHook(__func__);
    project_->SaveAs();
}
void Form1::eAddSystem_Click() {
    reachedHook(__func__);
    project_->AddSource();
}
void Form1::eDeleteSystem_Click() {
    reachedHook(__func__);
    project_->RemoveSource();
}
void Form1::eCopySource_Click() {
    reachedHook(__func__);
    project_->CopySource();
}
// The one way to the recalculation for the tab, combo and access handlers here, so the observer
// sees each of those runs under this name.
void Form1::ObliczStrefy() {
    reachedHook(__func__);
    results_->ObliczStrefy();
}
void Form1::RysujGeom() {
    reachedHook(__func__);
    ProjectSession& session = project_->Session();
    if (!session.IsOpen() || !session.HasCurrent()) {
        // Redraws even without a current source, so that the view can drop the drawing of the one
        // shown before.
        controls_.Picture1->Redraw(*services_);
        return;
    }
    // The side view's height span, then the placement fields the views read as numbers.
    state_.Project.MaxSourceHeight = HighestAntenna(state_.Project.SourceAntennaHeights);
    // Has to come before the redraw, because the views read these fields as numbers and an empty
    // one is not a number.
    session.RepairEmptyPlacementFields();
    controls_.Picture1->Redraw(*services_);
}
void Form1::ePrint1_Click() {
    reachedHook(__func__);
    // A partially checked box counts as checked, since the test is for anything other than
    // Unchecked.
    controls_.Picture1->Reports().PrintProject(*services_, controls_.Check1[0]->checkState() != Qt::Unchecked,
                                               *controls_.DBGrid1);
}
void Form1::eprint2_Click() {
    reachedHook(__func__);
    // The report gets the texts from the result display, so it prints what the main tab shows and
    // not freshly calculated values.
    controls_.Picture1->Reports().PrintCurrentSource(*services_, results_->MainTabTexts());
}
void Form1::Command14_Click() {
    reachedHook(__func__);
    // The window shows the current source's pattern: there is none while no project is open.
    if (project_->Session().IsOpen())
        OpenPatternWindow(Services());
}
void Form1::Command1_Click() {
    reachedHook(__func__);
    SetVl3File(Services());
}
void Form1::mnuImportVRP_Click() {
    reachedHook(__func__);
    ShowImportVrpWindow(Services());
}
void Form1::mnuKathrein_Click() {
    reachedHook(__func__);
    ShowKathreinWindow(Services());
}
void Form1::mnuAndrew_Click() {
    reachedHook(__func__);
    ShowAndrewWindow(Services());
}
void Form1::mnuRFS_Click() {
    reachedHook(__func__);
    ShowRfsWindow(Services());
}
void Form1::exposure_limits_Click() {
    reachedHook(__func__);
    ShowReferenceLevelChart(Services());
}
void Form1::UserDefinedLimits_Click() {
    reachedHook(__func__);
    ShowLimitsEditor(Services());
}
void Form1::mnuCalcLine_Click() {
    reachedHook(__func__);
    OpenLineWindow(Services());
}
void Form1::Command12_Click() {
    reachedHook(__func__);
    const Form1Controls& c = controls_;
    // The first three boxes hold PointFrom, PointTo and PointStep, as LineFieldRules lists them;
    // Enter in the last one, Text46, moves the focus to this button. The label and the progress
    // bar are passed along with the range, and so is the source grid of tab 2.
    RunMainLineCalculation(Services(), {c.Text44, c.Text45, c.Text46, c.Label126, c.ProgressBar1, c.DBGrid3});
}
void Form1::Command15_Click() {
    reachedHook(__func__);
    ExportSourceLineResults(Services());
}
void Form1::Command2_Click() {
    reachedHook(__func__);
    ShowAllCharts(Services());
}
void Form1::Command13_Click() {
    reachedHook(__func__);
    ShowDistanceChart(Services());
}
void Form1::nmuSimExpPub_Click() {
    reachedHook(__func__);
    // Differs from nmuSimExpOcc_Click in the argument alone, 1 here and 2 there.
    Sim_Expose(Services(), 1);
}
void Form1::nmuSimExpOcc_Click() {
    reachedHook(__func__);
    Sim_Expose(Services(), 2);
}
void Form1::nmuSimExpGrid_Click() {
    reachedHook(__func__);
    OpenGridWindow(Services());
}
void Form1::mnuCalcGrid_Click() {
    reachedHook(__func__);
    // Comes before the window is opened, because the tab change runs SSTab1_Click, which puts the
    // focus into DBGrid3 and would take it away from the box chosen below.
    controls_.SSTab1->setCurrentIndex(kTabOrientation);
    if (Form6* window = OpenGridWindow(Services())) {
        // This is the grid window's own "Text1", not the array of the same name in this form. If
        // the window or the box is not there, the focus simply stays where it is.
        if (auto* square = window->findChild<QLineEdit*>(QStringLiteral("Text1"))) {
            window->activateWindow();
            square->setFocus(Qt::OtherFocusReason);
            square->selectAll();
        }
    }
}
// Opens the same window as mnuCalcGrid_Click but leaves the shown tab and the focus alone.
void Form1::Command3_Click() {
    reachedHook(__func__);
    OpenGridWindow(Services());
}

} // namespace vorlanta::ui
