#include "app/ui/Form1.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <exception>

#include "app/AppState.h"
#include "app/StartUp.h"
#include "app/ui/Form4.h"
#include "app/ui/frmAbout.h"
#include "calc/NumberEntry.h"
#include "platform/Error.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UserDialogs.h"

namespace vorlanta::ui {

namespace {

constexpr int kTabSources = 0;
constexpr int kTabSelectedSource = 1;
constexpr int kTabOrientation = 2;

// Caption of tab 1 until a source has been selected.
const QString kNoSourceSelected = QStringLiteral("Selected source");

// Key codes of the key handlers: the character code of the key, 13 for Enter, 8 for Backspace.
int KeyCode(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return 13;
    if (event->key() == Qt::Key_Backspace)
        return 8;
    const QString text = event->text();
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

// Focus changes caused by another window taking over (a message box, a pop-up) are no leaving or entering
// of a box.
bool CountsAsFocusChange(const QFocusEvent* event) {
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

} // namespace

LineResultsGridLayout LineResultsLayoutFor(int fieldCount) {
    if (fieldCount <= 20)
        return {4, 9, 15};
    return {17, 22, 30};
}

bool IsVisibleProperty(const QWidget* widget) {
    return !(widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

QString ControlName(const QString& base, int copy) {
    return copy < 0 ? base : QStringLiteral("%1_%2").arg(base).arg(copy);
}

Form1::Form1(AppState& state, UserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), state_(state), dialogs_(dialogs) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vorlanta"));
    buildWindow();
    connectControls();
}

Form1::~Form1() = default;

QLineEdit* Form1::Text(int number, int copy) const {
    return ControlAs<QLineEdit>(ControlName(QStringLiteral("Text%1").arg(number), copy));
}

QGroupBox* Form1::Frame(int number, int copy) const {
    return ControlAs<QGroupBox>(ControlName(QStringLiteral("Frame%1").arg(number), copy));
}

QLabel* Form1::Label(int number, int copy) const {
    return ControlAs<QLabel>(ControlName(QStringLiteral("Label%1").arg(number), copy));
}

QPushButton* Form1::Command(int number) const {
    return ControlAs<QPushButton>(QStringLiteral("Command%1").arg(number));
}

QCheckBox* Form1::Check1(int copy) const {
    return ControlAs<QCheckBox>(ControlName(QStringLiteral("Check1"), copy));
}

QComboBox* Form1::Combo1(int copy) const {
    return ControlAs<QComboBox>(ControlName(QStringLiteral("Combo1"), copy));
}

int Form1::ShownTab() const {
    return SSTab1_->currentIndex();
}

void Form1::connectControls() {
    connect(SSTab1_, &QTabWidget::currentChanged, this,
            [this](int index) { guarded([this, index] { tabChanged(index); }); });
    for (int copy = 0; copy < 2; ++copy) {
        connect(Check1(copy), &QCheckBox::clicked, this,
                [this, copy] { guarded([this, copy] { Check1_Click(copy); }); });
        QComboBox* combo = Combo1(copy);
        connect(combo, &QComboBox::activated, this,
                [this, copy] { guarded([this, copy] { Combo1_Click(copy); }); });
        combo->installEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
    }
    using Handler = void (Form1::*)();
    const std::pair<int, Handler> buttons[] = {
        {1, &Form1::Command1_Click},   {14, &Form1::Command14_Click}, {2, &Form1::Command2_Click},
        {13, &Form1::Command13_Click}, {15, &Form1::Command15_Click}, {12, &Form1::Command12_Click},
        {3, &Form1::Command3_Click},
    };
    for (const auto& [number, handler] : buttons)
        connect(Command(number), &QPushButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
}

QStringList Form1::Form_Load(const QStringList& programArguments) {
    if (loaded_)
        return {};
    loaded_ = true;

    // Counters, tables, the command line, the working folder, the limits file and the settings file.
    const QStringList problems = RunStartUp(state_, programArguments);

    move(0, 0); // the top left corner of the screen

    Combo1(0)->addItems(TypeOfServiceList());
    Combo1(0)->setCurrentIndex(-1);

    // Inputs that need an open project; New and Open enable them again.
    Check1(0)->setEnabled(false);
    Combo1(0)->setEnabled(false);
    QList<int> boxes;
    for (int n = 1; n <= 20; ++n)
        boxes << n;
    for (int n = 22; n <= 26; ++n)
        boxes << n;
    boxes << 28;
    for (int n = 30; n <= 39; ++n)
        boxes << n;
    boxes << 51;
    for (int n : boxes)
        Text(n, 0)->setEnabled(false);
    Text(29)->setEnabled(false);
    Text(53)->setEnabled(false);
    MenuItem(QStringLiteral("eAddSystem"))->setEnabled(false);
    MenuItem(QStringLiteral("eDeleteSystem"))->setEnabled(false);
    MenuItem(QStringLiteral("ePrintSystem"))->setEnabled(false);

    setWindowTitle(ProgramTitle(state_));
    return problems;
}

frmAbout* Form1::AboutBox() const {
    return aboutBox_.data();
}

Form4* Form1::OptionsDialog() const {
    return optionsDialog_.data();
}

void Form1::ShowSplash(int intervalMs) {
    if (!aboutBox_)
        aboutBox_ = new frmAbout(state_, this);
    aboutBox_->showAsSplash(intervalMs);
}

// --- Tabs ----------------------------------------------------------------------------------------------

void Form1::tabChanged(int index) {
    int previous = shownTab_;
    shownTab_ = index;
    SSTab1_Click(previous);
}

void Form1::SSTab1_Click(int& PreviousTab) {
    if (SSTab1_->tabText(kTabSelectedSource) == kNoSourceSelected)
        return; // no source selected since start-up
    switch (ShownTab()) {
    case kTabSelectedSource: {
        releaseLineResults();
        const bool hasRows = bindLineResults();
        showLineResultControls(hasRows);
        DBGrid2_->setFocus(Qt::OtherFocusReason);
        break;
    }
    case kTabSources:
        if (PreviousTab == kTabSelectedSource)
            releaseLineResults();
        DBGrid1_->setFocus(Qt::OtherFocusReason);
        break;
    case kTabOrientation:
        if (PreviousTab == kTabSelectedSource)
            releaseLineResults();
        showSourceNameColumnOnly();
        DBGrid3_->setFocus(Qt::OtherFocusReason);
        ObliczStrefy();
        RysujGeom();
        break;
    default:
        break;
    }
    Frame(4, 1)->hide();
    Frame(7, 1)->hide();
    ObliczStrefy();
}

bool Form1::bindLineResults() {
    if (!Data1.IsBound())
        return false;
    // Project part: bind copy 1 to the current source, open the working copy named by Data1 once more,
    // bind Data3 to the current source's Systems2 rows in ascending OdlPoziom (name as a bound parameter)
    // and LayOutLineResultsGrid(field count of Systems2).
    return false;
}

void Form1::LayOutLineResultsGrid(int fieldCount) {
    QAbstractItemModel* model = DBGrid2_->model();
    if (!model)
        return;
    const LineResultsGridLayout layout = LineResultsLayoutFor(fieldCount);
    for (int column = 0; column < model->columnCount(); ++column)
        DBGrid2_->setColumnHidden(column, column != layout.distanceColumn && column != layout.densityColumn);
    model->setHeaderData(layout.distanceColumn, Qt::Horizontal, QStringLiteral("Horizontal distance [m]"));
    model->setHeaderData(layout.densityColumn, Qt::Horizontal, QStringLiteral("Power density [mW/m2]"));
    DBGrid2_->setColumnWidth(layout.distanceColumn, Twips(800));
    DBGrid2_->setColumnWidth(layout.densityColumn, Twips(1150));
    QHeaderView* header = DBGrid2_->horizontalHeader();
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    header->setFixedHeight(3 * header->fontMetrics().lineSpacing() + 6);
}

void Form1::releaseLineResults() {
    // Project part: close the second connection to the working copy that Data3 holds.
    Data3.Unbind();
}

void Form1::showLineResultControls(bool hasRows) {
    for (const char* name : {"Frame5_1", "Frame8", "Frame9", "Frame10", "Frame11"})
        Control(QString::fromLatin1(name))->setVisible(hasRows);
    for (int number : {13, 15}) {
        QPushButton* button = Command(number);
        button->setVisible(hasRows);
        if (hasRows)
            button->move(Twips(2800), button->y());
    }
    Check1(1)->setVisible(hasRows);
}

void Form1::showSourceNameColumnOnly() {
    const QAbstractItemModel* model = DBGrid3_->model();
    if (!model)
        return;
    for (int column = 0; column < model->columnCount(); ++column)
        DBGrid3_->setColumnHidden(column, column != 0);
}

// --- Ground reflection and type of service -------------------------------------------------------------

void Form1::Check1_Click(int Index) {
    if (Index != 0)
        return; // the mirror on tab 1 starts nothing
    if (ShownTab() != kTabSources)
        return;
    recomputeEverySource();
    Check1(1)->setChecked(Check1(0)->isChecked());
}

void Form1::recomputeEverySource() {
    if (!Data1.IsBound())
        return;
    // Project part: clear the four all-sources totals, re-dimension SourceQuotients to the source count,
    // make every source current in table order (loading its pattern) and run ObliczStrefy, then make the
    // source current again that was current before (by its position in the list: two sources may share a
    // name); with no rows, show 0 ("#0.00") in Text36(0) and Text38(0).
}

void Form1::Combo1_Click(int Index) {
    storeTypeSystem(Index);
    ObliczStrefy();
}

void Form1::Combo1_GotFocus(int Index) {
    if (Index == 1)
        DBGrid2_->setFocus(Qt::OtherFocusReason);
}

int Form1::Combo1_KeyPress(int Index, int KeyAscii) {
    if (KeyAscii != 13)
        return KeyAscii; // every other key reaches the box unfiltered
    moveOnTo(Text(1, Index));
    return 0;
}

void Form1::Combo1_LostFocus(int Index) {
    storeTypeSystem(Index);
    ObliczStrefy();
}

void Form1::storeTypeSystem(int Index) {
    if (Index != 0 || !Data1.IsBound())
        return; // the mirror on tab 1 never stores
    // Project part: store Combo1(0)'s text in TypeSystem of the current source.
}

void Form1::moveOnTo(QWidget* target) {
    if (!target || !target->isEnabled() || !target->isVisible())
        return; // a target that cannot take the focus now keeps it where it is
    target->setFocus(Qt::TabFocusReason);
    if (auto* box = qobject_cast<QLineEdit*>(target))
        box->selectAll();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    for (int copy = 0; copy < 2; ++copy) {
        QComboBox* combo = Combo1(copy);
        if (watched != combo && watched != combo->lineEdit())
            continue;
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int typed = KeyCode(static_cast<QKeyEvent*>(event));
            int received = 0; // a key whose handling failed is swallowed
            guarded([&] { received = Combo1_KeyPress(copy, typed); });
            if (received == 0)
                return true;
            break;
        }
        case QEvent::FocusIn:
            // The combo and its text field pass the focus between them; only the combo's own counts.
            if (watched == combo && CountsAsFocusChange(static_cast<QFocusEvent*>(event)))
                guarded([this, copy] { Combo1_GotFocus(copy); });
            break;
        case QEvent::FocusOut:
            if (watched == combo && CountsAsFocusChange(static_cast<QFocusEvent*>(event)))
                guarded([this, copy] { Combo1_LostFocus(copy); });
            break;
        default:
            break;
        }
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- Calculation and drawing ---------------------------------------------------------------------------

void Form1::ObliczStrefy() {
    // Filled in by the main-window recalculation; nothing to compute while no project is open.
}

void Form1::RysujGeom() {
    // Filled in by the geometry views; nothing to draw while no project is open.
}

double Form1::Liczba(QString& text) const {
    return ParseNumber(text);
}

// --- Closing -------------------------------------------------------------------------------------------

bool Form1::QueryUnload() {
    return true;
}

// A failed question (a failed save) keeps the window open; the program ends only with its main window.
void Form1::closeEvent(QCloseEvent* event) {
    bool mayClose = false;
    if (!guarded([&] { mayClose = QueryUnload(); }) || !mayClose) {
        event->ignore();
        return;
    }
    guarded([this] { Form_Unload(); });
    event->accept();
    QCoreApplication::quit();
}

bool Form1::guarded(const std::function<void()>& handler) {
    QString description;
    try {
        handler();
        return true;
    } catch (const Error& e) {
        description = e.description();
    } catch (const std::exception& e) {
        description = QString::fromLocal8Bit(e.what());
    } catch (...) {
        description = QStringLiteral("Unexpected failure.");
    }
    try {
        dialogs_.message(this, QStringLiteral("Error - ") + description, QString(), UserDialogs::Buttons::Ok,
                         UserDialogs::Icon::Critical);
    } catch (...) {
        // Nothing more can be told; the event loop must go on.
    }
    return false;
}

// Closing the main window ends the program: the chart window and the pattern window first, then every
// other window that is still open. A window may take others with it as it closes (windows it owns), so
// each is held by a guarded pointer.
void Form1::Form_Unload() {
    const auto otherWindows = [this] {
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != this)
                windows << window;
        return windows;
    };
    const QList<QPointer<QWidget>> windows = otherWindows();
    for (const QString& name : {QStringLiteral("Form2"), QStringLiteral("Form3")})
        for (const QPointer<QWidget>& window : windows)
            if (window && window->objectName() == name && window->isVisible())
                window->close();
    for (const QPointer<QWidget>& window : otherWindows())
        if (window && window->isVisible())
            window->close();
}

// --- Menu commands -------------------------------------------------------------------------------------
// The commands of the project, source, print, limits, run and import windows are filled in with those
// parts of the program; until then they do nothing.

void Form1::eNew_Click() {}
void Form1::eOpen_Click() {}
void Form1::eSave_Click() {}
void Form1::eCopy_Click() {}
void Form1::mnuImportVRP_Click() {}
void Form1::mnuKathrein_Click() {}
void Form1::mnuAndrew_Click() {}
void Form1::mnuRFS_Click() {}
void Form1::eAddSystem_Click() {}
void Form1::eDeleteSystem_Click() {}
void Form1::eCopySource_Click() {}
void Form1::ePrint1_Click() {}
void Form1::eprint2_Click() {}
void Form1::exposure_limits_Click() {}
void Form1::UserDefinedLimits_Click() {}
void Form1::nmuSimExpPub_Click() {}
void Form1::nmuSimExpOcc_Click() {}
void Form1::nmuSimExpGrid_Click() {}
void Form1::mnuCalcLine_Click() {}
void Form1::mnuCalcGrid_Click() {}

// Options: one dialog at a time, modeless; brought to the front when it is open already.
void Form1::mnuOptions_Click() {
    if (!optionsDialog_)
        optionsDialog_ = new Form4(state_, dialogs_, this);
    optionsDialog_->show();
    optionsDialog_->raise();
    optionsDialog_->activateWindow();
}

// About: the splash, when it is still up, stays as the about box.
void Form1::eAbout_Click() {
    if (!aboutBox_)
        aboutBox_ = new frmAbout(state_, this);
    aboutBox_->showAsAbout();
}

// --- Buttons -------------------------------------------------------------------------------------------

void Form1::Command1_Click() {}
void Form1::Command14_Click() {}
void Form1::Command2_Click() {}
void Form1::Command13_Click() {}
void Form1::Command15_Click() {}
void Form1::Command12_Click() {}
void Form1::Command3_Click() {}

} // namespace vorlanta::ui
