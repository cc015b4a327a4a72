#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>

#include "app/ui/Form1.h"
#include "app/ui/Form4.h"
#include "app/ui/frmAbout.h"
#include "platform/Error.h"
#include "platform/ui/Controls.h"
#include "program/AppState.h"
#include "program/StartUp.h"
#include "support/TempWorkingDirectory.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta::ui {
namespace {

// Counts the calls of the main window's hooks (the recalculation and the redraw, which the tab switch and
// the ground-reflection box make, the commands of later parts), answers the question before closing and
// makes chosen hooks fail.
class HookCounter : public Form1HookObserver {
public:
    // Form1 calls this on entering a hooked method. The count goes up before the throw, so a hook
    // that fails is still counted: the failing eNew_Click is expected to show a count of 1.
    void reached(std::string_view entryPoint) override {
        ++calls[std::string(entryPoint)];
        // Both conditions are needed. While failure is empty the names in failing have no effect,
        // so a test turns failures on and off by setting and clearing the text alone.
        if (!failure.isEmpty() && failing.count(entryPoint))
            throw Error(failure);
    }
    // Gives the answer to the question before closing; false stands for the user's Cancel, and
    // close() then returns false with the windows left open.
    bool mayClose() override { return allowClose; }
    int count(std::string_view entryPoint) const {
        // find adds no entry for a hook that was not reached, as operator[] would. A stray zero
        // entry would upset the tests that compare the whole map. The std::less<> comparator lets
        // a string_view be looked up without building a string.
        const auto found = calls.find(entryPoint);
        return found == calls.end() ? 0 : found->second;
    }

    // A test that compares the whole map has to spell out the same comparator, because std::less<>
    // is part of the map's type.
    std::map<std::string, int, std::less<>> calls;
    bool allowClose = true;
    QString failure; // when set, the hooks named in failing fail with it
    // The default suits the test of failing handlers, which needs the recalculation and the
    // closing question to fail. A test after another hook replaces the whole set, and the
    // recalculation then works again.
    std::set<std::string, std::less<>> failing{"ObliczStrefy", "QueryUnload"};
};

// A started main window: start-up in a fresh working folder, no project open.
class Form1Test : public ::testing::Test {
protected:
    // The observer is attached before Form_Load so that start-up runs with it in place. The
    // start-up problems are kept instead of asserted here, which leaves it to the start-state test
    // to judge them.
    void SetUp() override {
        form = std::make_unique<Form1>(state, dialogs);
        form->SetHookObserver(&hooks);
        problems = form->Form_Load({});
        form->show();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to
        // click in a window that did not appear.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // Windows left visible by a test are closed here, so that they cannot take the focus from the
    // next test or disturb its count of top-level windows.
    void TearDown() override {
        // The window goes first, while the hooks it points to and the state and dialogs it was
        // built with are still alive.
        form.reset();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                window->close();
    }

    // A control of the main window by its name. Looked for in the window's client area only: the dialogs
    // that the window owns have controls of the same names.
    template <class W = QWidget> W* control(const QString& name) const {
        // findChild matches both the name and the type W, at any depth. A control of another class
        // than W is therefore reported as missing too.
        if (W* found = form->centralWidget()->findChild<W*>(name))
            return found;
        // Throwing ends the test with the name in the message, where a returned null would crash
        // at the caller's first use.
        throw std::runtime_error("no control named " + name.toStdString());
    }
    // A menu or a menu item by its name.
    template <class M = QAction> M* menuEntry(const QString& name) const {
        // With the default type this finds an item; asked for a QMenu it finds the menu itself,
        // whose place in the bar is held by its menuAction().
        if (M* found = form->menuBar()->findChild<M*>(name))
            return found;
        throw std::runtime_error("no menu entry named " + name.toStdString());
    }
    QTabWidget* tabs() const { return control<QTabWidget>(QStringLiteral("SSTab1")); }

    // Opens a menu of the menu bar and clicks one of its items, as the user does.
    void chooseMenuItem(const QString& menuName, const QString& itemName) {
        // Sends real mouse clicks instead of trigger(), so the command runs inside Qt's own event
        // handling, as it does for a user. An ASSERT in this helper leaves only the helper; the
        // calling test carries on.
        QMenuBar* bar = form->menuBar();
        QMenu* menu = menuEntry<QMenu>(menuName);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        // The popup may take a few turns of the event loop to appear, and the item's position is
        // used only once it is visible.
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        // actionGeometry is given in the coordinates of the widget it is asked of, so the click on
        // the item goes to the menu and the earlier one to the bar.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menuEntry(itemName)).center());
        ASSERT_FALSE(menu->isVisible());
    }

    // The main window as a project would leave it: tabs shown, tab 1 captioned after a source.
    void selectSource(const QString& name) {
        // Turns the start caption "Selected source" into, for example, "Source - FM 1". With the
        // start caption a tab switch is expected to make no recalculation, with this one it is, so
        // tests of the recalculation call this first.
        tabs()->show();
        tabs()->setTabText(1, QStringLiteral("Source - ") + name);
        // A widget gets the application's keyboard focus only in the active window, so the
        // focusWidget() checks that follow depend on this wait.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Clicks the middle of the tab in the tab bar, then checks that the window reports this tab as
    // shown. The check also holds when the switch's handler fails: the tab still changes.
    void clickTab(int tab) {
        QTabBar* bar = tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        ASSERT_EQ(form->ShownTab(), tab);
    }

    // A window of the program's own besides the main window, registered as the program opens them.
    std::unique_ptr<QWidget> openWindow(const QString& name) {
        // The caller owns the window; the main window's registry is handed only a reference under
        // the name. The caller has to keep the pointer for as long as the window should stay open.
        auto window = std::make_unique<QWidget>();
        window->setObjectName(name);
        form->Windows().add(name, *window);
        window->show();
        return window;
    }

    // Members are destroyed in reverse order, so declaring the folder first keeps it in place
    // until the window, the hooks and the state are gone.
    test::TempWorkingDirectory home;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    HookCounter hooks;
    std::unique_ptr<Form1> form;
    // What Form_Load reported at start-up; empty after a start without trouble.
    QStringList problems;
};

// Which tab of SSTab1 a control stands on; -1 outside the tabs.
int TabOf(Form1& form, const QWidget* control) {
    // Climbs from the parent until a widget turns out to be a page of the tab control, since
    // indexOf gives -1 for anything else. Text61 stands in Frame1: Frame1 gives -1, a later step
    // reaches the page and gives 0. SSTab1 itself runs out of parents and gives -1.
    for (const QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        const int index = form.Controls().SSTab1->indexOf(const_cast<QWidget*>(w));
        if (index >= 0)
            return index;
    }
    return -1;
}

// Labels, frames and buttons keep their caption in different properties. The last cast, to
// QAbstractButton, serves push buttons and check boxes alike.
QString CaptionOf(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(control))
        return frame->title();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    // Qt compares a null string equal to an empty one, so a row that expects an empty caption
    // would also pass for a control without any. Rows for such controls give std::nullopt, which
    // skips the check.
    return QString();
}

// One expected control. The constructor's defaults describe the usual case, visible, enabled and
// with no frame to check, so that a row lists only what differs.
struct ControlCase {
    ControlCase(QString name, const char* kind, int tab, std::optional<QString> caption, bool visible = true,
                bool enabled = true, QString frame = {})
        : name(std::move(name)), kind(kind), tab(tab), caption(std::move(caption)), visible(visible),
          enabled(enabled), frame(std::move(frame)) {}
    QString name;
    // Compared as text with the meta-object's class name, so it needs the exact class with its
    // namespace; a subclass with its own Q_OBJECT would not match.
    const char* kind;
    int tab; // -1: outside the tabs
    // std::nullopt means the caption is not checked, while an empty string demands an empty
    // caption.
    std::optional<QString> caption;
    // The control's own visible property, not whether it can be seen: SSTab1 starts hidden, yet
    // DBGrid1 on its first tab is expected to be visible.
    bool visible;
    // Compared with isEnabled(), which in Qt is also false for a child of a disabled parent.
    bool enabled;
    QString frame; // the frame that holds it, when it matters
};

// Captions such as the Greek theta arrive as several bytes per character. Read as Latin-1, the two
// bytes of one letter would become two characters.
QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// The controls of the window as it stands after start-up, before any project is open.
std::vector<ControlCase> WindowControls() {
    // The start-state test walks these rows and not the window, so a new control goes unchecked
    // until it gets a row here or in WindowBoxes. The values after the caption are visible,
    // enabled and frame, in that order.
    return {
        {"SSTab1", "QTabWidget", -1, std::nullopt, false},
        {"Image2", "QLabel", -1, std::nullopt},
        // Tab 0.
        {"DBGrid1", "QTableView", 0, std::nullopt},
        {"Frame5_0", "QGroupBox", 0, QString()},
        {"Frame3", "QGroupBox", 0, QString()},
        {"Frame2", "QGroupBox", 0, Utf8("Exposure limits")},
        {"Frame6", "QGroupBox", 0, Utf8("Simultaneous exposure to multiple sources")},
        {"Frame1", "QGroupBox", 0, QString()},
        {"Text61", "QLineEdit", 0, std::nullopt, true, true, "Frame1"},
        {"ProgressBar2", "QProgressBar", 0, std::nullopt, false, true, "Frame1"},
        {"lblText29", "QLabel", 0, Utf8("Additional comments :")},
        {"lblText53", "QLabel", 0, Utf8("File with HRP and VRP")},
        {"Check1_0", "QCheckBox", 0, Utf8("Reflection from the ground (factor 2,56)"), true, false},
        {"Command1", "QPushButton", 0, Utf8("Set VL3 file")},
        {"Command14", "QPushButton", 0, Utf8("Show / Set VLP File")},
        {"Frame4_0", "QGroupBox", 0, std::nullopt, false},
        {"Frame7_0", "QGroupBox", 0, std::nullopt, false},
        {"Frame12", "QGroupBox", 0, std::nullopt, false},
        {"Image1", "QLabel", 0, std::nullopt},
        {"Combo1_0", "QComboBox", 0, std::nullopt, true, false, "Frame5_0"},
        {"Label20_0", "QLabel", 0, Utf8("Compliance distance(s) may be overestimated"), false, true,
         "Frame2"},
        {"Label59_0", "QLabel", 0,
         Utf8("Reference levels were calculated in the main beam of the antenna and in all other directions "
              "they "
              "are lower !"),
         true, true, "Frame4_0"},
        {"Label81_0", "QLabel", 0, std::nullopt, true, true, "Frame7_0"},
        {"Label98_0", "QLabel", 0,
         Utf8("Observation point is located in inductive near-field region in which calculations using "
              "Vorlanta "
              "are not valid !"),
         true, true, "Frame12"},
        {"Label9_0", "QLabel", 0, Utf8("HRP")},
        {"Label10_0", "QLabel", 0, Utf8("VRP")},
        {"Label30_0", "QLabel", 0, Utf8("[dB]")},
        {"Label31_0", "QLabel", 0, Utf8("[V/V]")},
        {"Label65_0", "QLabel", 0, Utf8("(\u03b8)")},
        {"Label66_0", "QLabel", 0, Utf8("(\u03c6)")},
        {"Label80_0", "QLabel", 0, Utf8("[W]")},
        {"Label29_0", "QLabel", 0, Utf8("[W]")},
        {"Label28_0", "QLabel", 0, Utf8("[W]")},
        {"Label37_0", "QLabel", 0, Utf8("[V/m]"), true, true, "Frame3"},
        {"Label38_0", "QLabel", 0, Utf8("[mW/m  ]"), true, true, "Frame3"},
        {"Label56_0", "QLabel", 0, Utf8("2"), true, true, "Frame3"},
        {"Label54_0", "QLabel", 0, Utf8("[mA/m]"), true, true, "Frame3"},
        // Tab 1.
        {"DBGrid2", "QTableView", 1, std::nullopt},
        {"Frame5_1", "QGroupBox", 1, QString(), false},
        {"Frame9", "QGroupBox", 1, QString(), false},
        {"Frame8", "QGroupBox", 1, Utf8("Exposure limits"), false},
        {"Frame10", "QGroupBox", 1, Utf8("Simultaneous exposure to multiple sources"), false},
        {"Frame11", "QGroupBox", 1, QString(), false},
        {"Check1_1", "QCheckBox", 1, Utf8("Reflection from the ground (factor 2,56)"), false},
        {"Frame4_1", "QGroupBox", 1, std::nullopt, false},
        {"Frame7_1", "QGroupBox", 1, std::nullopt, false},
        {"Frame13", "QGroupBox", 1, std::nullopt, false},
        {"Command2", "QPushButton", 1, Utf8("Show all charts")},
        {"Command13", "QPushButton", 1, Utf8("Chart")},
        {"Command15", "QPushButton", 1, Utf8("Export")},
        {"Combo1_1", "QComboBox", 1, std::nullopt, true, true, "Frame5_1"},
        {"Label20_1", "QLabel", 1, Utf8("Compliance distance(s) may be overestimated"), false, true,
         "Frame8"},
        {"Label98_1", "QLabel", 1, std::nullopt, true, true, "Frame13"},
        {"Label38_1", "QLabel", 1, Utf8("[mW/m  ]"), true, true, "Frame9"},
        // Tab 2.
        {"Frame14", "QGroupBox", 2, Utf8("Orientation of the antenna [m] ")},
        {"Command12", "QPushButton", 2, Utf8("Line calculations"), true, true, "Frame14"},
        {"Command3", "QPushButton", 2, Utf8("Grid calculations"), true, true, "Frame14"},
        {"ProgressBar1", "QProgressBar", 2, std::nullopt, false, true, "Frame14"},
        {"Label126", "QLabel", 2, Utf8("Execution of calculation is required"), false, true, "Frame14"},
        {"Picture1", "vorlanta::ui::GeometryView", 2, std::nullopt},
        {"DBGrid3", "QTableView", 2, std::nullopt},
    };
}

// The source, result and line boxes: one control array per box, copy k on tab k.
std::vector<ControlCase> WindowBoxes() {
    // Builds the rows from box numbers: 37 boxes with two copies, 6 with three, and 13 single
    // ones, which makes 74 + 18 + 13 = 105 rows.
    std::vector<ControlCase> cases;
    // Every box is expected to be visible, and its text is left unchecked. An empty frame name,
    // the default, skips the frame check.
    auto add = [&](const QString& name, int tab, bool enabled, const char* frame = "") {
        cases.push_back({name, "QLineEdit", tab, std::nullopt, true, enabled, QString::fromLatin1(frame)});
    };
    // Disabled at start-up until a project is open: copy 0 of these boxes.
    const QList<int> disabledAtStart{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                     14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 28,
                                     30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 51};
    // Together the three loops give 11 + 12 + 14 = 37 numbers, as many as the two-copy arrays
    // listed in the test of the held controls.
    QList<int> twoCopies;
    for (int n = 1; n <= 11; ++n)
        twoCopies << n;
    for (int n : {17, 18, 19, 20, 22, 23, 24, 25, 26, 28, 58, 59})
        twoCopies << n;
    for (int n = 30; n <= 43; ++n)
        twoCopies << n;
    // Only copy 0 can be disabled. Text1_0 is expected to be disabled because 1 is in the list,
    // Text1_1 enabled because it is copy 1, and Text58_0 enabled because 58 is not in the list.
    for (int n : twoCopies)
        for (int copy = 0; copy < 2; ++copy)
            add(QStringLiteral("Text%1_%2").arg(n).arg(copy), copy,
                copy != 0 || !disabledAtStart.contains(n));
    // The third copy stands on tab 2 inside Frame14; for the first two the frame is not checked.
    for (int n : {12, 13, 14, 15, 16, 51})
        for (int copy = 0; copy < 3; ++copy)
            add(QStringLiteral("Text%1_%2").arg(n).arg(copy), copy, copy != 0 || !disabledAtStart.contains(n),
                copy == 2 ? "Frame14" : "");
    // These two have no copies, so their names carry no number suffix, and they start disabled.
    add(QStringLiteral("Text29"), 0, false);
    add(QStringLiteral("Text53"), 0, false);
    for (int n : {48, 49, 50, 47, 21, 54, 55, 56, 44, 45, 46})
        add(QStringLiteral("Text%1").arg(n), 2, true, "Frame14");
    return cases;
}

// Compares the window with the two tables right after start-up. It has to run before any dialog is
// opened, since the dialogs the window owns reuse control names and would show up as duplicates.
TEST_F(Form1Test, EveryControlStandsWhereItBelongsInItsStartState) {
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    // Every control and menu by name; the toolkit's own parts of controls carry names with "qt_".
    QStringList names;
    // Searches from the window itself, so menus and actions are included along with the controls.
    for (const QObject* object : form->findChildren<QObject*>())
        if (!object->objectName().isEmpty() && !object->objectName().startsWith(QStringLiteral("qt_")))
            names << object->objectName();
    // The set drops repeats, so its size is smaller than the list's as soon as one name occurs
    // twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << "a name is used twice";
    std::vector<ControlCase> cases = WindowControls();
    const std::vector<ControlCase> boxes = WindowBoxes();
    cases.insert(cases.end(), boxes.begin(), boxes.end());
    for (const ControlCase& c : cases) {
        // The loop runs the same checks for each row, so the trace is what tells which control a
        // failure belongs to.
        SCOPED_TRACE(c.name.toStdString());
        QWidget* control = form->centralWidget()->findChild<QWidget*>(c.name);
        // A missing control has to end the test here, since the checks below use the pointer.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->objectName(), c.name);
        EXPECT_STREQ(control->metaObject()->className(), c.kind);
        EXPECT_EQ(TabOf(*form, control), c.tab);
        if (c.caption) {
            EXPECT_EQ(CaptionOf(control), *c.caption);
        }
        // isVisible() would be false for everything on the tabs, because SSTab1 is hidden before a
        // project is open. This asks for the control's own setting.
        EXPECT_EQ(IsVisibleProperty(control), c.visible);
        EXPECT_EQ(control->isEnabled(), c.enabled);
        if (!c.frame.isEmpty()) {
            const QWidget* frame = form->centralWidget()->findChild<QWidget*>(c.frame);
            ASSERT_NE(frame, nullptr);
            // Accepts the frame at any depth above the control, not only as its direct parent.
            EXPECT_TRUE(frame->isAncestorOf(control)) << "not inside " << c.frame.toStdString();
        }
    }
}

// The controls that the window's code holds are the controls of their names, every one of them there.
TEST_F(Form1Test, TheControlsTheCodeHoldsAreTheOnesOfTheirNames) {
    using C = Form1Controls;
    const C& c = form->Controls();
    // The tables below are flattened into this one list, so that arrays and single controls go
    // through the same checks at the end.
    std::vector<std::pair<const QObject*, QString>> held; // a control and the name it must carry
    // Generic, because the arrays differ in length and element type. The expected name is made
    // from the base and the index: element 1 of Text1 has to be called Text1_1.
    auto copies = [&](const auto& array, const char* base) {
        for (std::size_t k = 0; k < array.size(); ++k)
            held.emplace_back(array[k], ControlName(QString::fromLatin1(base), static_cast<int>(k)));
    };
    // Pointers to members pair each array with its name, and c.*array then reads it from the live
    // window. Arrays of two and of three boxes are different types, hence the second table.
    const std::pair<C::Boxes<2> C::*, const char*> twoCopies[] = {
        {&C::Text1, "Text1"},   {&C::Text2, "Text2"},   {&C::Text3, "Text3"},   {&C::Text4, "Text4"},
        {&C::Text5, "Text5"},   {&C::Text30, "Text30"}, {&C::Text6, "Text6"},   {&C::Text39, "Text39"},
        {&C::Text7, "Text7"},   {&C::Text8, "Text8"},   {&C::Text9, "Text9"},   {&C::Text10, "Text10"},
        {&C::Text11, "Text11"}, {&C::Text17, "Text17"}, {&C::Text18, "Text18"}, {&C::Text28, "Text28"},
        {&C::Text31, "Text31"}, {&C::Text33, "Text33"}, {&C::Text32, "Text32"}, {&C::Text34, "Text34"},
        {&C::Text19, "Text19"}, {&C::Text20, "Text20"}, {&C::Text35, "Text35"}, {&C::Text36, "Text36"},
        {&C::Text37, "Text37"}, {&C::Text38, "Text38"}, {&C::Text40, "Text40"}, {&C::Text41, "Text41"},
        {&C::Text42, "Text42"}, {&C::Text43, "Text43"}, {&C::Text22, "Text22"}, {&C::Text23, "Text23"},
        {&C::Text24, "Text24"}, {&C::Text58, "Text58"}, {&C::Text26, "Text26"}, {&C::Text59, "Text59"},
        {&C::Text25, "Text25"},
    };
    for (const auto& [array, base] : twoCopies)
        copies(c.*array, base);
    const std::pair<C::Boxes<3> C::*, const char*> threeCopies[] = {
        {&C::Text12, "Text12"}, {&C::Text13, "Text13"}, {&C::Text14, "Text14"},
        {&C::Text15, "Text15"}, {&C::Text16, "Text16"}, {&C::Text51, "Text51"},
    };
    for (const auto& [array, base] : threeCopies)
        copies(c.*array, base);
    copies(c.Combo1, "Combo1");
    copies(c.Check1, "Check1");
    copies(c.Frame5, "Frame5");
    copies(c.Frame4, "Frame4");
    copies(c.Frame7, "Frame7");
    copies(c.Label20, "Label20");
    // Widgets, menus and actions share one table through their common base QObject.
    const std::pair<const QObject*, const char*> singles[] = {
        {c.SSTab1, "SSTab1"},
        {c.DBGrid1, "DBGrid1"},
        {c.DBGrid2, "DBGrid2"},
        {c.DBGrid3, "DBGrid3"},
        {c.Picture1, "Picture1"},
        {c.ProgressBar1, "ProgressBar1"},
        {c.ProgressBar2, "ProgressBar2"},
        {c.Text61, "Text61"},
        {c.Text29, "Text29"},
        {c.Text53, "Text53"},
        {c.Text48, "Text48"},
        {c.Text49, "Text49"},
        {c.Text50, "Text50"},
        {c.Text47, "Text47"},
        {c.Text21, "Text21"},
        {c.Text54, "Text54"},
        {c.Text55, "Text55"},
        {c.Text56, "Text56"},
        {c.Text44, "Text44"},
        {c.Text45, "Text45"},
        {c.Text46, "Text46"},
        {c.Frame1, "Frame1"},
        {c.Frame2, "Frame2"},
        {c.Frame3, "Frame3"},
        {c.Frame6, "Frame6"},
        {c.Frame8, "Frame8"},
        {c.Frame9, "Frame9"},
        {c.Frame10, "Frame10"},
        {c.Frame11, "Frame11"},
        {c.Frame12, "Frame12"},
        {c.Frame13, "Frame13"},
        {c.Frame14, "Frame14"},
        {c.Label126, "Label126"},
        {c.Command1, "Command1"},
        {c.Command14, "Command14"},
        {c.Command2, "Command2"},
        {c.Command13, "Command13"},
        {c.Command15, "Command15"},
        {c.Command12, "Command12"},
        {c.Command3, "Command3"},
        {c.eFile, "eFile"},
        {c.eNew, "eNew"},
        {c.eOpen, "eOpen"},
        {c.eSave, "eSave"},
        {c.eCopy, "eCopy"},
        {c.mnuImportVRP, "mnuImportVRP"},
        {c.mnuKathrein, "mnuKathrein"},
        {c.mnuAndrew, "mnuAndrew"},
        {c.mnuRFS, "mnuRFS"},
        {c.eOperating, "eOperating"},
        {c.eAddSystem, "eAddSystem"},
        {c.eDeleteSystem, "eDeleteSystem"},
        {c.eCopySource, "eCopySource"},
        {c.ePrintSystem, "ePrintSystem"},
        {c.ePrint1, "ePrint1"},
        {c.eprint2, "eprint2"},
        {c.mnuChart, "mnuChart"},
        {c.exposure_limits, "exposure_limits"},
        {c.UserDefinedLimits, "UserDefinedLimits"},
        {c.Sim_exp, "Sim_exp"},
        {c.nmuSimExpPub, "nmuSimExpPub"},
        {c.nmuSimExpOcc, "nmuSimExpOcc"},
        {c.nmuSimExpGrid, "nmuSimExpGrid"},
        {c.mnuCalc, "mnuCalc"},
        {c.mnuCalcLine, "mnuCalcLine"},
        {c.mnuCalcGrid, "mnuCalcGrid"},
        {c.mnuTools, "mnuTools"},
        {c.mnuOptions, "mnuOptions"},
        {c.eAbout, "eAbout"},
    };
    for (const auto& [object, name] : singles)
        held.emplace_back(object, QString::fromLatin1(name));

    for (const auto& [object, name] : held) {
        SCOPED_TRACE(name.toStdString());
        // Comes first because a pointer that was not set would crash in the next check.
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->objectName(), name);
        // The right name alone is not enough: the lookup in the window has to lead to this very
        // object, so a pointer to another object of that name fails.
        EXPECT_EQ(form->findChild<QObject*>(name), object);
    }
}

// Checks the parts of the start state that the control tables leave out: the tab captions, the
// data controls, the list entries and a few fixed positions.
TEST_F(Form1Test, TabsKeepTheirCaptionsAndTheDataControlsStartUnbound) {
    ASSERT_EQ(tabs()->count(), 3);
    EXPECT_EQ(tabs()->tabText(0), QStringLiteral("Radiation sources"));
    EXPECT_EQ(tabs()->tabText(1), QStringLiteral("Selected source"));
    // The ampersand is part of the stored text; Qt shows it as the underlined shortcut letter.
    EXPECT_EQ(tabs()->tabText(2), QStringLiteral("&Antenna orientation"));
    EXPECT_EQ(form->ShownTab(), 0);
    // Bound follows from a database name being set: other tests give Data3 one and then expect
    // IsBound() to be true. After start-up neither the name nor a record source may be there.
    for (const DataControl* data : {&form->Data1, &form->Data3, &form->HRP_VRP_header, &form->HRP_VRP}) {
        EXPECT_FALSE(data->IsBound());
        EXPECT_TRUE(data->RecordSource.isEmpty());
    }
    // The window opens at the top left of the screen.
    EXPECT_EQ(form->pos(), QPoint(0, 0));
    // The type-of-service list of copy 0, in its order; the mirror has none.
    QStringList items;
    QComboBox* service = control<QComboBox>(QStringLiteral("Combo1_0"));
    for (int i = 0; i < service->count(); ++i)
        items << service->itemText(i);
    EXPECT_EQ(items, (QStringList{"FM", "TV PAL", "TV NTSC", "TV SECAM", "AM", "DRM", "CDMA", "DECT", "GSM",
                                  "DVB-T", "T-DAB"}));
    EXPECT_EQ(control<QComboBox>(QStringLiteral("Combo1_1"))->count(), 0);
    // Fixed sizes of the layout.
    EXPECT_EQ(control(QStringLiteral("Picture1"))->size(), QSize(647, 593)); // 9700 x 8895 twips
    // The warning frames of tab 0 and tab 1 have equal rectangles. geometry() counts from the
    // parent, so each is placed relative to its own surroundings.
    EXPECT_EQ(control(QStringLiteral("Frame12"))->geometry(), QRect(482, 21, 337, 380));
    EXPECT_EQ(control(QStringLiteral("Frame13"))->geometry(), QRect(482, 21, 337, 380));
}

// The expected content of one menu. The enabled flag belongs to the menu's title in the bar, not
// to its items.
struct MenuCase {
    const char* menu;
    const char* caption;
    // Object name and caption of each item, in the order they are shown.
    std::vector<std::pair<const char*, const char*>> items;
    bool enabled = true;
};

// Walks the menu bar by position, so a moved menu or item fails as well as a renamed one.
TEST_F(Form1Test, MenusCarryEveryItemInOrderWithTheSourceAndPrintCommandsDisabled) {
    const std::vector<MenuCase> menus = {
        {"eFile",
         "Project",
         {{"eNew", "New ..."},
          {"eOpen", "Open ..."},
          {"eSave", "Save"},
          {"eCopy", "Save as ..."},
          {"mnuImportVRP", "New radiation pattern - Import"},
          {"mnuKathrein", "New radiation pattern - Import Kathrein file"},
          {"mnuAndrew", "New radiation pattern - Import Andrew file"},
          {"mnuRFS", "New radiation pattern - Import RFS file"}}},
        {"eOperating",
         "Radiating source",
         {{"eAddSystem", "Add new source"},
          {"eDeleteSystem", "Remove source"},
          {"eCopySource", "Copy source"}}},
        {"ePrintSystem", "Print", {{"ePrint1", "Project ..."}, {"eprint2", "Radiating source ..."}}, false},
        {"mnuChart",
         "Reference Limits",
         {{"exposure_limits", "Limits"}, {"UserDefinedLimits", "User Defined Limits"}}},
        {"Sim_exp",
         "Total exposure",
         {{"nmuSimExpPub", "Public"},
          {"nmuSimExpOcc", "Occupational"},
          {"nmuSimExpGrid", "Grid calculations"}}},
        {"mnuCalc",
         "Calculations",
         {{"mnuCalcLine", "Line calculations"}, {"mnuCalcGrid", "Grid calculations"}}},
        {"mnuTools", "Tools", {{"mnuOptions", "Options..."}}},
    };
    const QList<QAction*> bar = form->menuBar()->actions();
    // One more than the table, for "About", which stands in the bar without a menu: 7 menus and 1
    // command make 8 entries.
    ASSERT_EQ(bar.size(), static_cast<qsizetype>(menus.size() + 1));
    for (std::size_t m = 0; m < menus.size(); ++m) {
        const MenuCase& c = menus[m];
        SCOPED_TRACE(c.menu);
        QMenu* menu = menuEntry<QMenu>(QString::fromLatin1(c.menu));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(bar[m], menu->menuAction());
        EXPECT_EQ(menu->title(), QString::fromLatin1(c.caption));
        EXPECT_EQ(menu->menuAction()->isEnabled(), c.enabled);
        // actions() also returns separators, so adding one to a menu changes the count and shifts
        // the items after it.
        const QList<QAction*> items = menu->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(c.items.size()));
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            const auto [name, caption] = c.items[i];
            SCOPED_TRACE(name);
            EXPECT_EQ(items[i]->objectName(), QString::fromLatin1(name));
            // The item found by name has to be the one at this position, which ties the helper's
            // lookup to the menu's real order.
            EXPECT_EQ(items[i], menuEntry(QString::fromLatin1(name)));
            EXPECT_EQ(items[i]->text(), QString::fromLatin1(caption));
            // Only these two items are disabled themselves. The print items count as enabled
            // although their menu's title is disabled, and "Copy source" is enabled from the start
            // too.
            const bool disabledAtStart = QString::fromLatin1(name) == QStringLiteral("eAddSystem") ||
                                         QString::fromLatin1(name) == QStringLiteral("eDeleteSystem");
            EXPECT_EQ(items[i]->isEnabled(), !disabledAtStart);
        }
    }
    // "About" is a command of the menu bar itself.
    QAction* about = bar.last();
    EXPECT_EQ(about->objectName(), QStringLiteral("eAbout"));
    EXPECT_EQ(about->text(), QStringLiteral("About"));
    // Without a menu of its own, a click on it runs the command directly.
    EXPECT_EQ(about->menu(), nullptr);
    EXPECT_TRUE(about->isEnabled());
}

// A command line and the window title it has to lead to.
struct TitleCase {
    QStringList rawArguments; // as the toolkit hands them over, program name first
    const char* title;
};

TEST(Form1Title, FollowsTheCommandLine) {
    // The cases show that "PL" is found in any letter case, inside a longer word and in any
    // argument. The -platform case matters because that option contains "pl" and would select the
    // Polish title if it were not removed first.
    const std::vector<TitleCase> cases = {
        {{"vorlanta"}, "Vorlanta"},
        {{"vorlanta", "pl"}, "VorlantaPL"},
        {{"vorlanta", "xPLy"}, "VorlantaPL"},
        {{"vorlanta", "SHOW", "PL"}, "VorlantaPL"},
        {{"vorlanta", "show"}, "Vorlanta"},
        {{"vorlanta", "-platform", "offscreen"},
         "Vorlanta"}, // the toolkit's options are no command-line words
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.rawArguments.join(QLatin1Char(' ')).toStdString());
        // Each case gets a new folder, state and window, so that neither the title nor the variant
        // of one case can carry over to the next.
        test::TempWorkingDirectory home;
        AppState state;
        test::ScriptedUserDialogs dialogs;
        Form1 form(state, dialogs);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Vorlanta")); // the design title
        // ProgramArguments turns the raw list into the words Form_Load looks at; the title changes
        // only in this call.
        form.Form_Load(ProgramArguments(c.rawArguments));
        EXPECT_EQ(form.windowTitle(), QString::fromLatin1(c.title));
        // The expected variant is read off the expected title: "VorlantaPL" ends in PL and needs
        // the PL variant, "Vorlanta" needs EN.
        EXPECT_EQ(state.Calculation.NationalVariant,
                  QString::fromLatin1(c.title).endsWith(QStringLiteral("PL")) ? NationalVariant::PL
                                                                              : NationalVariant::EN);
    }
}

// The tabs are shown but keep their start captions, which is what sets this test apart from the
// ones that call selectSource.
TEST_F(Form1Test, TabsBeforeAnySourceIsSelectedChangeOnlyTheTabInView) {
    tabs()->show();
    // Data3 is bound beforehand so that a release by one of the switches would show at the end.
    form->Data3.DatabaseName = QStringLiteral("bound");
    // The order covers entering and leaving tab 1 from both sides: 0 to 1, 1 to 2, 2 to 0, 0 to 1
    // and 1 to 0.
    for (int tab : {1, 2, 0, 1, 0}) {
        clickTab(tab);
        int previous = tab;
        // Passes the tab already in view as the previous one. With a source selected this call
        // rebuilds the tab and recalculates; here it must do nothing.
        form->SSTab1_Click(previous);
    }
    EXPECT_EQ(hooks.count("ObliczStrefy"), 0);
    EXPECT_EQ(hooks.count("RysujGeom"), 0);
    EXPECT_TRUE(form->Data3.IsBound()); // nothing released either
    // Command13 starts visible and Frame5_1 hidden, so both have to be as start-up left them.
    EXPECT_TRUE(IsVisibleProperty(control(QStringLiteral("Command13"))));
    EXPECT_FALSE(IsVisibleProperty(control(QStringLiteral("Frame5_1"))));
}

// Follows one path, from tab 0 to 1, 2 and back to 0, then a repeat on 0. The recalculation count
// is cumulative: 1, 3, 4, 5.
TEST_F(Form1Test, TabSwitchWithASourceButNoLineRows) {
    selectSource(QStringLiteral("FM 1"));
    // Both warning frames start hidden. They are shown here so that the check after the switch
    // proves that the switch hid them.
    control(QStringLiteral("Frame4_1"))->show();
    control(QStringLiteral("Frame7_1"))->show();

    clickTab(1);
    EXPECT_EQ(hooks.count("ObliczStrefy"), 1);
    EXPECT_EQ(hooks.count("RysujGeom"), 0);
    EXPECT_FALSE(form->Data3.IsBound());
    for (const char* name : {"Frame5_1", "Frame8", "Frame9", "Frame10", "Frame11", "Check1_1", "Command13",
                             "Command15", "Frame4_1", "Frame7_1"})
        EXPECT_FALSE(IsVisibleProperty(control(QString::fromLatin1(name)))) << name;
    // isVisible() can be used from here on, because selectSource has shown the tab control and tab
    // 1 is in view.
    EXPECT_TRUE(control(QStringLiteral("Command2"))->isVisible()); // the grid and "Show all charts" stay
    EXPECT_TRUE(control(QStringLiteral("DBGrid2"))->isVisible());
    // Each tab passes the focus to its own grid: DBGrid2 here, DBGrid3 on tab 2 and DBGrid1 on tab
    // 0.
    EXPECT_EQ(QApplication::focusWidget(), control(QStringLiteral("DBGrid2")));

    // Leaving tab 1 for tab 2 releases the line rows, recalculates twice and redraws.
    form->Data3.DatabaseName = QStringLiteral("working copy");
    clickTab(2);
    EXPECT_FALSE(form->Data3.IsBound());
    // Leaving tab 1 costs one recalculation more than an ordinary switch, so the count goes from 1
    // to 3.
    EXPECT_EQ(hooks.count("ObliczStrefy"), 3);
    // Of the three tabs only tab 2 redraws the geometry; the count stays at 1 when tab 0 follows.
    EXPECT_EQ(hooks.count("RysujGeom"), 1);
    EXPECT_EQ(QApplication::focusWidget(), control(QStringLiteral("DBGrid3")));

    // Tab 0 after tab 2 leaves Data3 alone (only tab 1 holds it) and recalculates once.
    form->Data3.DatabaseName = QStringLiteral("working copy");
    clickTab(0);
    EXPECT_TRUE(form->Data3.IsBound());
    EXPECT_EQ(hooks.count("ObliczStrefy"), 4);
    EXPECT_EQ(hooks.count("RysujGeom"), 1);
    EXPECT_EQ(QApplication::focusWidget(), control(QStringLiteral("DBGrid1")));

    // Called with the tab in view, it rebuilds that tab.
    int previous = 0;
    // The previous tab equals the current one, so nothing is left behind, and one recalculation is
    // still expected.
    form->SSTab1_Click(previous);
    EXPECT_EQ(hooks.count("ObliczStrefy"), 5);
}

// Check1_0 is the box the user sets and Check1_1 its mirror on tab 1. The test changes them in
// turn to show that the state passes in one direction only.
TEST_F(Form1Test, GroundReflectionMirrorFollowsCopy0OnlyFromTab0) {
    selectSource(QStringLiteral("FM 1"));
    QCheckBox* ground = control<QCheckBox>(QStringLiteral("Check1_0"));
    // Copy 0 is disabled until a project is open, and a disabled check box ignores the click.
    ground->setEnabled(true);
    QCheckBox* mirror = control<QCheckBox>(QStringLiteral("Check1_1"));
    mirror->show();

    QTest::mouseClick(ground, Qt::LeftButton);
    EXPECT_TRUE(ground->isChecked());
    EXPECT_TRUE(mirror->isChecked());

    // On tab 1 a click on the mirror toggles only its own tick.
    clickTab(1);
    // Has to be shown again: with no line rows the switch to tab 1 hides Check1_1.
    mirror->show();
    QTest::mouseClick(mirror, Qt::LeftButton);
    EXPECT_FALSE(mirror->isChecked());
    EXPECT_TRUE(ground->isChecked());

    // Copy 0 clicked while another tab is in view does nothing.
    clickTab(2);
    // The box cannot be clicked while its page is hidden, so the handler is called directly. Copy
    // 0 is ticked and the mirror is not, so a copied state would show at once.
    form->Check1_Click(0);
    EXPECT_FALSE(mirror->isChecked());

    // The next click of copy 0 on tab 0 sets the mirror to copy 0's state again.
    clickTab(0);
    // The mirror is already unticked at this point. Ticking it makes the check below meaningful,
    // since only the click on copy 0 can then bring it back to unticked.
    mirror->setChecked(true);
    QTest::mouseClick(ground, Qt::LeftButton);
    EXPECT_FALSE(ground->isChecked());
    EXPECT_FALSE(mirror->isChecked());
}

// Types into the combo box by keyboard and follows the focus, first on tab 0 and then through the
// mirror on tab 1.
TEST_F(Form1Test, TypeOfServiceTakesAnyTextAndEnterMovesToTheTransmitterPower) {
    selectSource(QStringLiteral("FM 1"));
    QComboBox* combo = control<QComboBox>(QStringLiteral("Combo1_0"));
    QLineEdit* power = control<QLineEdit>(QStringLiteral("Text1_0"));
    // Both boxes are disabled at start-up, and a disabled widget can neither be typed into nor
    // take the focus.
    combo->setEnabled(true);
    power->setEnabled(true);
    // Gives the power box some text, so that the later check can tell that entering it by Enter
    // selects the whole content.
    power->setText(QStringLiteral("12.5"));
    combo->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(combo->hasFocus());

    QTest::keyClicks(combo, QStringLiteral("Mobile link"));
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Mobile link")); // a type not in the list stays as typed
    // By default an editable QComboBox appends the entered text when Return is pressed, which
    // would make 12 entries here.
    EXPECT_EQ(combo->count(), 11);                                  // and is not added to the list
    EXPECT_EQ(QApplication::focusWidget(), power);
    EXPECT_EQ(power->selectedText(), QStringLiteral("12.5"));
    EXPECT_EQ(hooks.count("ObliczStrefy"), 1); // leaving the box recalculates

    // TypeSystem holds 25 characters; the box keeps no more.
    combo->setFocus(Qt::MouseFocusReason);
    // The earlier text is removed first, so that the 30 typed characters are measured against the
    // limit on their own.
    combo->lineEdit()->clear();
    QTest::keyClicks(combo, QString(30, QLatin1Char('x')));
    EXPECT_EQ(combo->currentText().size(), 25);

    // The mirror on tab 1 passes the focus to the line-results grid.
    clickTab(1);
    // The switch to tab 1 has hidden this frame because there are no line rows, and a box inside a
    // hidden frame cannot take the focus.
    control(QStringLiteral("Frame5_1"))->show();
    control(QStringLiteral("Combo1_1"))->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), control(QStringLiteral("DBGrid2")));
}

// Runs the commands through trigger() and click() and expects no message, no new window and no
// recalculation, only the two file dialogs.
TEST_F(Form1Test, MenuCommandsWithoutAProjectDoNothing) {
    // Taken before the first command, so that the final comparison covers windows opened by any of
    // them.
    const QList<QWidget*> windowsBefore = QApplication::topLevelWidgets();
    // New and Open start with their file dialog; cancelled, they end silently.
    dialogs.push(test::ScriptedUserDialogs::Cancel{});
    // One reply for each of the two file dialogs. allRepliesUsed() later confirms that both were
    // asked for.
    dialogs.push(test::ScriptedUserDialogs::Cancel{});
    // The import windows need no project: their entries are not among these. The grid entries say that
    // they need one (the grid window's tests).
    for (const char* name :
         {"eNew", "eOpen", "eSave", "eCopy", "eCopySource", "nmuSimExpPub", "nmuSimExpOcc", "mnuCalcLine"})
        menuEntry(QString::fromLatin1(name))->trigger();
    // Command3 is left out because it starts the grid calculation, which answers with a message
    // when no project is open.
    for (int number : {1, 14, 2, 13, 15, 12})
        control<QPushButton>(QStringLiteral("Command%1").arg(number))->click();
    // Lets queued events run, so that a window opened with a delay would still be counted.
    QApplication::processEvents();
    // Ends the test if the number differs, since the next checks read entries 0 and 1.
    ASSERT_EQ(dialogs.shown().size(), 2u);
    // New asks for a name to save under, Open for a file to open, and the kinds appear in the
    // order the commands ran.
    EXPECT_EQ(dialogs.shown()[0].kind, test::ScriptedUserDialogs::Shown::Kind::SaveFile);
    EXPECT_EQ(dialogs.shown()[1].kind, test::ScriptedUserDialogs::Shown::Kind::OpenFile);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(dialogs.allRepliesUsed());
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore.size());
    EXPECT_EQ(hooks.count("ObliczStrefy"), 0);
}

// Which entry point each menu item and button reaches: a wrong connection would start another command.
TEST_F(Form1Test, EveryMenuItemAndButtonReachesItsOwnEntryPoint) {
    struct Case {
        const char* control;
        const char* entryPoint;
        bool isButton = false;
    };
    // "Options..." and "About" are not in this table; the tests of those two windows cover them.
    const Case cases[] = {
        {"eNew", "eNew_Click"},
        {"eOpen", "eOpen_Click"},
        {"eSave", "eSave_Click"},
        {"eCopy", "eCopy_Click"},
        {"mnuImportVRP", "mnuImportVRP_Click"},
        {"mnuKathrein", "mnuKathrein_Click"},
        {"mnuAndrew", "mnuAndrew_Click"},
        {"mnuRFS", "mnuRFS_Click"},
        {"eAddSystem", "eAddSystem_Click"},
        {"eDeleteSystem", "eDeleteSystem_Click"},
        {"eCopySource", "eCopySource_Click"},
        {"ePrint1", "ePrint1_Click"},
        {"eprint2", "eprint2_Click"},
        {"exposure_limits", "exposure_limits_Click"},
        {"UserDefinedLimits", "UserDefinedLimits_Click"},
        {"nmuSimExpPub", "nmuSimExpPub_Click"},
        {"nmuSimExpOcc", "nmuSimExpOcc_Click"},
        {"nmuSimExpGrid", "nmuSimExpGrid_Click"},
        {"mnuCalcLine", "mnuCalcLine_Click"},
        {"mnuCalcGrid", "mnuCalcGrid_Click"},
        {"Command1", "Command1_Click", true},
        {"Command2", "Command2_Click", true},
        {"Command13", "Command13_Click", true},
        {"Command15", "Command15_Click", true},
        {"Command12", "Command12_Click", true},
        {"Command3", "Command3_Click", true},
    };
    // As a project leaves them: every command enabled.
    for (QAction* action : form->menuBar()->findChildren<QAction*>())
        action->setEnabled(true);
    // Enabling the actions before this loop is needed for "Add new source" and "Remove source":
    // they start disabled, and trigger() does nothing on a disabled action.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Emptied for each row, so that the comparison below sees the calls of this one command.
        hooks.calls.clear();
        // New and Open show their file dialog, here cancelled.
        if (QString::fromLatin1(c.control) == QLatin1String("eNew") ||
            QString::fromLatin1(c.control) == QLatin1String("eOpen"))
            dialogs.push(test::ScriptedUserDialogs::Cancel{});
        // The grid entries say that they need a project.
        const bool gridEntry = QString::fromLatin1(c.entryPoint).contains(QLatin1String("Grid")) ||
                               QString::fromLatin1(c.control) == QLatin1String("Command3");
        // Three rows qualify: the two whose entry point contains "Grid", and Command3, whose entry
        // point does not show it. That gives the three messages counted at the end.
        if (gridEntry)
            dialogs.push(UserDialogs::Answer::Ok);
        if (c.isButton)
            control<QPushButton>(QString::fromLatin1(c.control))->click();
        else
            menuEntry(QString::fromLatin1(c.control))->trigger();
        // Comparing the whole map catches a missing call, a double call and a call to any other
        // hook at once.
        EXPECT_EQ(hooks.calls, (std::map<std::string, int, std::less<>>{{c.entryPoint, 1}}));
    }
    // "Show / Set VLP File" answers a mouse button released over it, not a click by keyboard.
    hooks.calls.clear();
    // click() emits the button's signal without a mouse event, so it stands in for the keyboard
    // here and must reach nothing.
    control<QPushButton>(QStringLiteral("Command14"))->click();
    EXPECT_TRUE(hooks.calls.empty());
    QTest::mouseClick(control<QPushButton>(QStringLiteral("Command14")), Qt::LeftButton);
    EXPECT_EQ(hooks.calls, (std::map<std::string, int, std::less<>>{{"Command14_Click", 1}}));
    EXPECT_EQ(dialogs.messages().size(), 3) << "only the three grid entries";
    EXPECT_TRUE(dialogs.allRepliesUsed());
}

// Makes one command fail and then uses the menu, a tab and another command, to show that the
// failure left the window working.
TEST_F(Form1Test, AFailingMenuCommandIsShownAndTheWindowGoesOn) {
    // Replaces the default set, so the recalculation does not fail when the tab is switched later
    // in this test.
    hooks.failing = {"eNew_Click"};
    hooks.failure = QStringLiteral("The working copy could not be made.");
    // The reply that closes the error message; it has to be waiting before the command is chosen.
    dialogs.push(UserDialogs::Answer::Ok);
    chooseMenuItem(QStringLiteral("eFile"), QStringLiteral("eNew"));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Error - The working copy could not be made.")});
    EXPECT_EQ(hooks.count("eNew_Click"), 1);

    // The menus, the tabs and the commands answer as before.
    hooks.failure.clear();
    dialogs.push(test::ScriptedUserDialogs::Cancel{}); // New's file dialog
    chooseMenuItem(QStringLiteral("eFile"), QStringLiteral("eNew"));
    EXPECT_EQ(hooks.count("eNew_Click"), 2);
    selectSource(QStringLiteral("FM 1"));
    clickTab(2);
    EXPECT_EQ(hooks.count("RysujGeom"), 1);
    chooseMenuItem(QStringLiteral("mnuTools"), QStringLiteral("mnuOptions"));
    // Guards the next line, which would crash if the command had opened nothing.
    ASSERT_NE(form->OptionsDialog(), nullptr);
    EXPECT_TRUE(form->OptionsDialog()->isVisible());
    // The messages add up over the test, so a count of 1 means that nothing failed after the first
    // command.
    EXPECT_EQ(dialogs.messages().size(), 1);
}

// Choosing a command a second time has to give the same object, which shows that the open window
// is reused.
TEST_F(Form1Test, OptionsAndAboutOpenOneWindowEach) {
    menuEntry(QStringLiteral("mnuOptions"))->trigger();
    Form4* options = form->OptionsDialog();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->objectName(), QStringLiteral("Form4"));
    EXPECT_TRUE(options->isVisible());
    // The main window stays usable while the options are open.
    EXPECT_FALSE(options->isModal());
    menuEntry(QStringLiteral("mnuOptions"))->trigger();
    EXPECT_EQ(form->OptionsDialog(), options);

    // "About" while the splash is up keeps the same box.
    form->ShowSplash(60000);
    frmAbout* splash = form->AboutBox();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    menuEntry(QStringLiteral("eAbout"))->trigger();
    EXPECT_EQ(form->AboutBox(), splash);
    EXPECT_TRUE(splash->isVisible());
    // A running timer would still close the box as a splash. Once the user has asked for it, the
    // timer must be stopped.
    EXPECT_FALSE(splash->timer()->isActive());
}

// The importers' entries open their window over the main window, in its font, once each; RFS opens the
// Andrew window in its RFS mode.
TEST_F(Form1Test, ImportEntriesOpenTheirWindowOverTheMainWindow) {
    // The last two rows name the same window. At the fourth row frmAndrew is already open from the
    // third, so the new caption shows that the open window changes its mode.
    const struct {
        const char* entry;
        const char* window;
        const char* caption;
    } cases[] = {
        {"mnuImportVRP", "frmImportVRP", "Import VRP file"},
        {"mnuKathrein", "frmKathrein", "Import Kathrein VRP file"},
        {"mnuAndrew", "frmAndrew", "Import Andrew VRP file"},
        {"mnuRFS", "frmAndrew", "Import RFS files"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        menuEntry(QString::fromLatin1(c.entry))->trigger();
        // The registry knows the window by its object name, the same way the fixture's openWindow
        // registers windows.
        QWidget* window = form->Windows().find(QString::fromLatin1(c.window));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->parentWidget(), form.get());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), QString::fromLatin1(c.caption));
        // The window has to take over the main window's font and not keep a default of its own.
        EXPECT_EQ(window->font(), form->font());
        menuEntry(QString::fromLatin1(c.entry))->trigger();
        EXPECT_EQ(form->Windows().find(QString::fromLatin1(c.window)), window);
    }
}

// Both delete themselves as they close; choosing them again loads them anew.
TEST_F(Form1Test, ClosedOptionsAndAboutAreLoadedAnew) {
    menuEntry(QStringLiteral("mnuOptions"))->trigger();
    // QPointer becomes null when the dialog is deleted, so it can be used after the close without
    // touching freed memory.
    QPointer<Form4> options = form->OptionsDialog();
    ASSERT_FALSE(options.isNull());
    options->close();
    EXPECT_EQ(form->OptionsDialog(), nullptr);
    menuEntry(QStringLiteral("mnuOptions"))->trigger();
    ASSERT_NE(form->OptionsDialog(), nullptr);
    // options.data() is null once the old dialog is deleted and its address until then; the new
    // dialog has to differ from both.
    EXPECT_NE(form->OptionsDialog(), options.data());
    EXPECT_TRUE(form->OptionsDialog()->isVisible());

    menuEntry(QStringLiteral("eAbout"))->trigger();
    QPointer<frmAbout> about = form->AboutBox();
    ASSERT_FALSE(about.isNull());
    about->close();
    EXPECT_EQ(form->AboutBox(), nullptr);
    menuEntry(QStringLiteral("eAbout"))->trigger();
    frmAbout* again = form->AboutBox();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, about.data());
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Vorlanta"));
    EXPECT_EQ(again->findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
              QStringLiteral("Version 3.0.3"));
    // The disclaimer stays hidden when the box is opened by the menu command.
    EXPECT_FALSE(again->findChild<QLabel*>(QStringLiteral("lblDisclaimer"))->isVisible());
}

// Closes the window three times: refused, accepted, and once more inside a running event loop to
// see that the loop ends.
TEST_F(Form1Test, ClosingTheMainWindowClosesEveryWindowAndQuits) {
    // Owned by the test, so closing hides these windows but leaves them alive for the checks.
    std::vector<std::unique_ptr<QWidget>> others;
    for (const char* name : {"Form2", "Form3", "Form10"})
        others.push_back(openWindow(QString::fromLatin1(name)));
    menuEntry(QStringLiteral("mnuOptions"))->trigger();
    form->ShowSplash(60000);
    // Closing may delete these two, which is why they are held by QPointer and checked below as
    // either gone or hidden.
    QPointer<Form4> options = form->OptionsDialog();
    QPointer<frmAbout> about = form->AboutBox();

    // "Save changes?" answered Cancel keeps everything open.
    hooks.allowClose = false;
    // close() returns false when the window refuses. The other windows must not have been touched
    // by then, so the question has to come before they are closed.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(others[0]->isVisible());
    hooks.allowClose = true;

    // The other windows close with the main window at once.
    EXPECT_TRUE(form->close());
    for (const auto& window : others)
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    EXPECT_TRUE(!options || !options->isVisible());
    EXPECT_TRUE(!about || !about->isVisible());

    // And the program ends: the main window itself ends the event loop, not only the last window closing.
    form->show();
    others[0]->show();
    // The setting belongs to the whole application and is shared with the tests that run later, so
    // it is saved here and put back below.
    const bool quitOnLast = QApplication::quitOnLastWindowClosed();
    // With this off, Qt does not end the loop when the last window closes, so only the main
    // window's own request to quit can end it.
    QApplication::setQuitOnLastWindowClosed(false);
    // Queued now and run as soon as exec() starts its loop; a close made before exec() would not
    // test the running loop.
    QTimer::singleShot(0, form.get(), [this] { form->close(); });
    QTimer guard;
    guard.setSingleShot(true);
    // A loop that did not end would hang the test run. After five seconds this ends it with 99,
    // which differs from the expected 0 and fails the check.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(5000);
    EXPECT_EQ(QApplication::exec(), 0) << "the event loop did not end when the main window closed";
    QApplication::setQuitOnLastWindowClosed(quitOnLast);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(others[0]->isVisible());
}

// Qt does not support exceptions leaving an event handler, so each handler has to catch the
// failure itself. Three ways in are tried: a tab switch, a change of focus and closing.
TEST_F(Form1Test, FailuresInHandlersAreShownAndNeverReachTheEventLoop) {
    selectSource(QStringLiteral("FM 1"));
    // From here on the two hooks in the default set fail: the recalculation and the question
    // before closing.
    hooks.failure = QStringLiteral("The working copy could not be read.");
    const QString shown = QStringLiteral("Error - The working copy could not be read.");

    // The tab switch recalculates.
    dialogs.push(UserDialogs::Answer::Ok);
    // The tab changes in spite of the failure, which clickTab checks, and exactly one message is
    // expected.
    clickTab(2);
    EXPECT_EQ(dialogs.messages(), QStringList{shown});

    // Leaving the type-of-service box recalculates.
    hooks.failure.clear();
    // The way back to tab 0 recalculates too, so the failure is lifted for this one click to avoid
    // another message.
    clickTab(0);
    hooks.failure = QStringLiteral("The working copy could not be read.");
    // Forgets the earlier message, so that the next comparison holds only the one from the combo
    // box.
    dialogs.clear();
    QComboBox* combo = control<QComboBox>(QStringLiteral("Combo1_0"));
    combo->setEnabled(true);
    combo->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(combo->hasFocus());
    dialogs.push(UserDialogs::Answer::Ok);
    // Moving the focus to the grid makes the combo box lose it, and that starts the failing
    // recalculation.
    control(QStringLiteral("DBGrid1"))->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(dialogs.messages(), QStringList{shown});

    // A failed question before closing keeps every window open.
    const std::unique_ptr<QWidget> other = openWindow(QStringLiteral("Form2"));
    dialogs.clear();
    dialogs.push(UserDialogs::Answer::Ok);
    // The failed question counts as a refusal: close() returns false, and the window registered as
    // Form2 stays open too.
    EXPECT_FALSE(form->close());
    EXPECT_EQ(dialogs.messages(), QStringList{shown});
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(other->isVisible());
    // Ends the failures before the fixture takes the window down.
    hooks.failure.clear();
}

// A window whose closing takes another window with it at once (a window it owns).
class OwningWindow : public QWidget {
public:
    // Held by this pointer and not as a Qt child, so it is a top-level window with its own entry
    // in the main window's registry.
    std::unique_ptr<QWidget> owned;

protected:
    void closeEvent(QCloseEvent* event) override {
        // Deletes the other window in the middle of the main window's closing round, so a round
        // working from a list of plain pointers would go on to a deleted window.
        owned.reset();
        QWidget::closeEvent(event);
    }
};

// In both rounds the owned window is registered before its owner and another window after it. The
// owner's name changes between Form2 and Form10, which varies its place in a round that goes by
// name.
TEST_F(Form1Test, ClosingCopesWithWindowsThatTakeOthersWithThem) {
    for (const char* first : {"Form2", "Form10"}) {
        SCOPED_TRACE(first);
        // The first round has closed the main window, so the second needs it shown again.
        form->show();
        auto owner = std::make_unique<OwningWindow>();
        owner->setObjectName(QString::fromLatin1(first));
        owner->owned = openWindow(QStringLiteral("Form3"));
        // Becomes null when the owner deletes the window, which the check after closing relies on.
        QPointer<QWidget> owned = owner->owned.get();
        form->Windows().add(owner->objectName(), *owner);
        owner->show();
        // Registered last, so that it shows whether the closing went on after a window had
        // disappeared.
        const std::unique_ptr<QWidget> last = openWindow(QStringLiteral("Form11"));
        EXPECT_TRUE(form->close());
        EXPECT_TRUE(owned.isNull());
        EXPECT_FALSE(owner->isVisible());
        EXPECT_FALSE(last->isVisible());
    }
}

// Lays the grid out for a narrow and a wide set of fields and then measures the result in pixels:
// which columns show, whether the captions fit, and whether both columns fit the grid.
TEST_F(Form1Test, LineResultsGridShowsOnlyDistanceAndPowerDensity) {
    for (const auto& [fields, distance, density] : {std::tuple{15, 4, 9}, std::tuple{30, 17, 22}}) {
        SCOPED_TRACE(fields);
        QStandardItemModel rows(3, fields);
        auto* grid = control<QTableView>(QStringLiteral("DBGrid2"));
        // The model comes first: without one the view has no columns to hide, and the captions are
        // read back from this model.
        grid->setModel(&rows);
        form->LayOutLineResultsGrid(fields);
        // With 15 fields, columns 4 and 9 stay and 13 are hidden; with 30 fields, columns 17 and
        // 22 stay and 28 are hidden.
        for (int column = 0; column < fields; ++column)
            EXPECT_EQ(grid->isColumnHidden(column), column != distance && column != density) << column;
        // The captions' words as they read; where the lines break is the header's business.
        EXPECT_EQ(rows.headerData(distance, Qt::Horizontal).toString().simplified(),
                  QStringLiteral("Horizontal distance [m]"));
        EXPECT_EQ(rows.headerData(density, Qt::Horizontal).toString().simplified(),
                  QStringLiteral("Power density [mW/m2]"));
        // At least 800 and 1150 twips, and wide enough for every word of the caption in bold (the
        // caption of the current point's column), with the header's margins: no word is cut.
        EXPECT_GE(grid->columnWidth(distance), 53);
        // The pixel limits come from 15 twips to a pixel: 800 / 15 = 53.3 gives 53, and 1150 / 15
        // = 76.7 gives 77.
        EXPECT_GE(grid->columnWidth(density), 77);
        QHeaderView* header = grid->horizontalHeader();
        QFont bold = header->font();
        // Bold letters are wider as a rule, so a width measured in the normal font could still cut
        // a word when its column is the current one.
        bold.setBold(true);
        // The header keeps this margin on both sides of the text, so it is counted twice below.
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (const auto& [column, words] : {std::pair{distance, QStringList{"Horizontal", "distance", "[m]"}},
                                            std::pair{density, QStringList{"Power", "density", "[mW/m2]"}}})
            for (const QString& word : words)
                EXPECT_LE(QFontMetrics(bold).horizontalAdvance(word) + 2 * margin, grid->columnWidth(column))
                    << word.toStdString();
        // Laid out in the header's label area as the header wraps it, every word and the unit stay whole
        // on a line: the line breaker may break after "/", which would leave "[mW/" above "m2]".
        const auto wrappedLines = [&](int column) {
            QString text = rows.headerData(column, Qt::Horizontal).toString();
            // QTextLayout does not start a new line at a newline character, only at a line
            // separator. Both are one character long, so positions in the text stay the same.
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            QTextLayout layout(text, bold);
            QTextOption option(Qt::AlignCenter);
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            QStringList lines;
            layout.beginLayout();
            // createLine returns an invalid line once the text is used up, which ends the loop.
            // The width has to be set on each line before the next one is made.
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(grid->columnWidth(column) - 2 * margin);
                // Trimming removes the space or separator on which the line was broken.
                lines << text.mid(line.textStart(), line.textLength()).trimmed();
            }
            layout.endLayout();
            return lines;
        };
        for (const auto& [column, words] : {std::pair{distance, QStringList{"Horizontal", "distance", "[m]"}},
                                            std::pair{density, QStringList{"Power", "density", "[mW/m2]"}}}) {
            const QStringList lines = wrappedLines(column);
            for (const QString& word : words)
                EXPECT_TRUE(std::any_of(
                    lines.begin(), lines.end(),
                    [&](const QString& line) {
                        // Splits the line into whole words, so a line ending in "[mW/" does not
                        // count as holding "[mW/m2]".
                        return line.split(QRegularExpression(QStringLiteral("\\s+"))).contains(word);
                    }))
                    << word.toStdString() << " in " << lines.join(QStringLiteral(" / ")).toStdString();
            // Three lines is what the header height checked below has room for.
            EXPECT_LE(lines.size(), 3) << lines.join(QStringLiteral(" / ")).toStdString();
        }
        // Both columns fit beside the row marks without a scroll bar.
        EXPECT_LE(grid->columnWidth(distance) + grid->columnWidth(density),
                  grid->width() - 2 * grid->frameWidth() - grid->verticalHeader()->sizeHint().width());
        // The height is expected to hold three text lines, so captions wrapped into three lines
        // are not cut off at the bottom.
        EXPECT_GE(grid->horizontalHeader()->height(),
                  3 * grid->horizontalHeader()->fontMetrics().lineSpacing());
        // The model is a local of this round, so the grid lets go of it before it is destroyed.
        grid->setModel(nullptr);
    }
}

// Checks the layout choice alone, without a window. The cases 20 and 21 mark the boundary: up to
// 20 fields the narrow layout is chosen, from 21 the wide one.
TEST(Form1LineResultsGrid, LayoutFollowsTheFieldCountOfSystems2) {
    struct Case {
        int fields;
        int distance;
        int density;
        // The column count belongs to the chosen layout and not to the input: 20 fields still give
        // 15, and 21 give 30.
        int columns;
    };
    for (const Case& c :
         {Case{15, 4, 9, 15}, Case{20, 4, 9, 15}, Case{21, 17, 22, 30}, Case{30, 17, 22, 30}}) {
        const LineResultsGridLayout layout = LineResultsLayoutFor(c.fields);
        EXPECT_EQ(layout.distanceColumn, c.distance) << c.fields;
        EXPECT_EQ(layout.densityColumn, c.density) << c.fields;
        EXPECT_EQ(layout.columnCount, c.columns) << c.fields;
    }
}

// From the start to the main window on the screen, the way the program starts: first start in an empty
// working folder (settings file, folders and the default limits file made), the splash shown over it.
TEST(Form1Launch, MainWindowIsShownOnAFirstStart) {
    // Uses no fixture, so the order is kept by hand: the folder exists before the state and the
    // window are made, and outlives both.
    test::TempWorkingDirectory home;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    Form1 form(state, dialogs);
    const QStringList problems = form.Form_Load({});
    form.show();
    // The splash is opened after the main window is shown, so the wait below checks that the main
    // window appears with the splash up.
    form.ShowSplash(60000);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(problems.isEmpty());
    // Closes the splash while the window that opened it still exists.
    form.AboutBox()->close();
}

} // namespace
} // namespace vorlanta::ui
