/*
 * Drives the import windows the way a user does: a menu action opens a window, its boxes are
 * filled, its buttons clicked, and the outcome is read from the dialogs shown, the files written
 * and the window's state. File dialogs and messages are answered by a script, so a test pushes its
 * replies before the click that needs them, in the order the dialogs will appear. A click returns
 * only when the whole import has run. Windows that close are deleted later, which is why many
 * tests let events through once before they check that a window is gone.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "import/CsvPatternImport.h"
#include "import/ImportFixtures.h"
#include "import/PatternImports.h"
#include "import/ui/frmAndrew.h"
#include "import/ui/frmImportVRP.h"
#include "import/ui/frmKathrein.h"
#include "patterns/PatternFileFormat.h"
#include "patterns/PatternWindowRules.h"
#include "platform/Text.h"
#include "platform/ui/Controls.h"
#include "program/AppState.h"
#include "program/StartUp.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"
#include "support/builders/PatternFileBuilder.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"
#include "support/ui/TestWindowServices.h"

namespace vorlanta::ui {
namespace {

using test::JoinLines;
using Cancel = test::ScriptedUserDialogs::Cancel;

// Scripted replies and path boxes take QString, while the temporary folder hands out filesystem
// paths.
QString Text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Gives each test a started program state, a shown main window and the four importer menu entries,
// all on a temporary folder of its own.
class ImportWindowsTest : public ::testing::Test {
protected:
    // Start-up has to succeed before the services are built on the state. A failed assertion here
    // makes GoogleTest skip the test body but still run TearDown.
    void SetUp() override {
        ASSERT_TRUE(RunStartUp(state, {}).isEmpty());
        services = std::make_unique<test::TestWindowServices>(state, dialogs);
        // The main window's entries of the importers.
        const auto entry = [this](QAction*& action, void (*show)(const WindowServices&)) {
            // The main window's widget becomes the parent and owns the action, so the pointers in
            // menus are valid only as long as services is.
            action = new QAction(&services->main.Widget());
            // The services are looked up when the action is triggered, not when it is connected,
            // so the connection relies on services being set at that moment.
            QObject::connect(action, &QAction::triggered, [this, show] { show(services->services); });
        };
        entry(menus.mnuImportVRP, [](const WindowServices& s) { ShowImportVrpWindow(s); });
        entry(menus.mnuKathrein, [](const WindowServices& s) { ShowKathreinWindow(s); });
        entry(menus.mnuAndrew, [](const WindowServices& s) { ShowAndrewWindow(s); });
        entry(menus.mnuRFS, [](const WindowServices& s) { ShowRfsWindow(s); });
        main().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main()));
        // Forgets whatever was shown during start-up, so that counts and positions in shown()
        // begin at zero for the test. Throughout these tests clear() is followed by the call that
        // has messages answered with OK; keep the two together.
        dialogs.clear();
        dialogs.setAnswerMessagesWithOk(true);
    }
    // A reply left over means that a dialog the test expected never appeared, which counts as a
    // failure. The windows are then destroyed while the state and dialogs they were given still
    // exist.
    void TearDown() override {
        EXPECT_TRUE(dialogs.allRepliesUsed());
        services.reset();
    }
    QWidget& main() const { return services->main.Widget(); }
    // Gives null once no window of that name is open, which is how the tests notice that a window
    // has closed.
    template <class W> W* window(const char* name) const {
        return services->windows.find<W>(QString::fromLatin1(name));
    }
    // Searches nested children too. EXPECT_TRUE does not stop the test, so a wrong control name is
    // reported by name before the caller uses the pointer.
    template <class C> C* child(QWidget* parent, const char* name) const {
        C* found = parent->findChild<C*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // The click handler runs to its end before this returns, dialogs included. Replies must
    // therefore be pushed beforehand, and results can be checked right afterwards.
    void click(QWidget* parent, const char* button) {
        QTest::mouseClick(child<QPushButton>(parent, button), Qt::LeftButton);
    }
    // The frequency box is a parameter because its name differs between windows: Text13 in the VRP
    // window, Text14 in the Kathrein window, where Text13 is a different control.
    void fillHeader(QWidget* w, const char* frequencyBox) {
        child<QLineEdit>(w, "Text1")->setText(QStringLiteral("AB12_0900"));
        child<QLineEdit>(w, "Text2")->setText(QStringLiteral("1300"));
        child<QLineEdit>(w, "Text3")->setText(QStringLiteral("18"));
        child<QLineEdit>(w, "Text4")->setText(QStringLiteral("65"));
        child<QLineEdit>(w, "Text5")->setText(QStringLiteral("7.5"));
        child<QLineEdit>(w, "Text6")->setText(QStringLiteral("2"));
        child<QLineEdit>(w, frequencyBox)->setText(QStringLiteral("925"));
    }
    // Clicks an option on its round mark, as the user does.
    void clickOption(QWidget* w, const char* name) {
        auto* option = child<QRadioButton>(w, name);
        // Without a position QTest clicks the middle of the widget, which on a radio button wider
        // than its text can miss the area that reacts.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    }
    std::filesystem::path home() const { return tempHome.path(); }

    // Members are destroyed in reverse order, so services goes before the dialogs and the state it
    // was built on, and the temporary folder goes last.
    test::TempWorkingDirectory tempHome;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    std::unique_ptr<test::TestWindowServices> services;
    struct {
        QAction* mnuImportVRP = nullptr;
        QAction* mnuKathrein = nullptr;
        QAction* mnuAndrew = nullptr;
        QAction* mnuRFS = nullptr;
    } menus;
};

// A gently changing curve between 0.5 and 1.5, exactly 1 at angle 0. It stays above 0, so it can
// always be normalised.
double Smooth(int k) {
    return 1.0 + 0.5 * std::sin(k * 0.1);
}

TEST_F(ImportWindowsTest, ImportVrpWindowOpensOnceAndImportsACsv) {
    menus.mnuImportVRP->trigger();
    frmImportVRP* w = window<frmImportVRP>("frmImportVRP");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Import VRP file"));
    EXPECT_EQ(w->font(), main().font());
    // The second trigger must find the open window again instead of making another.
    menus.mnuImportVRP->trigger();
    EXPECT_EQ(window<frmImportVRP>("frmImportVRP"), w);
    EXPECT_EQ(child<QLineEdit>(w, "Text12")->text(), QStringLiteral(";"));
    EXPECT_EQ(child<QLineEdit>(w, "Text11")->text(), QStringLiteral("59"));
    EXPECT_FALSE(IsVisibleProperty(child<QProgressBar>(w, "ProgressBar1")));
    EXPECT_EQ(child<QLabel>(w, "Label35")->text(), QStringLiteral("F(\u03B8,\u03C6) - CSV file"));

    const auto source = home() / "export.csv";
    QList<QByteArray> lines = test::HrpVrpCsvLines(Smooth, Smooth);
    // Angle 0 gets 1.5, the upper bound of Smooth. The file is normalised to its maximum, so the
    // 1.0 expected at angle 0 below proves the comma was read as a decimal sign; cut off to 1, the
    // value would have come out well below the peak.
    lines[1] = "0;1,5;1,5"; // decimal commas
    lines[0] = "abcdefghijkl;abc;vwxyz 925 MHz";
    test::WriteBytes(source, JoinLines(lines));
    dialogs.push(Text(source));
    click(w, "Command3");
    EXPECT_EQ(child<QLineEdit>(w, "Text7")->text(), Text(source));
    const QStringList preview = child<QLabel>(w, "Label10")->text().split(QLatin1Char('\n'));
    ASSERT_EQ(preview.size(), 11);
    // Fields are padded to 10 characters but not shortened: the 12 letters run straight into abc,
    // which gets 7 blanks. The preview keeps the file's own decimal commas. Its 11 lines are the
    // title line and angles 0 to 9.
    EXPECT_EQ(preview[0], QStringLiteral("abcdefghijklabc       vwxyz 925 MHz"));
    EXPECT_EQ(preview[1], QStringLiteral("0         1,5       1,5"));
    test::SaveScreenshot(*w, QStringLiteral("frmImportVRP.png"));

    fillHeader(w, "Text13");
    const auto destination = home() / "AB12_0900.vlp";
    dialogs.push(Text(destination));
    click(w, "Command1");
    // The source dialog, the destination dialog and the closing message, in that order: shown()
    // counts messages along with file dialogs.
    ASSERT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(dialogs.shown()[1].text, QStringLiteral("Destination file"));
    EXPECT_EQ(dialogs.messages().back(),
              QStringLiteral("Operation is successful\rFile name - ") + Text(destination));
    EXPECT_EQ(test::ReadBytes(destination).size(), 8244);
    EXPECT_EQ(ReadPatternLibraryFile(destination).horizontalValues[0], 1.0f);
    // The closed window is deleted through the event loop, so it can still be found until pending
    // events have run.
    QTest::qWait(0);
    EXPECT_FALSE(window<frmImportVRP>("frmImportVRP"));
}

// Separates the refusals that leave the window open for correction from wrong data, which closes
// it. No reply is pushed for the first four clicks, since each must stop before the destination is
// asked for.
TEST_F(ImportWindowsTest, ImportVrpChecksBeforeTheDestinationAndCancelIsSilent) {
    menus.mnuImportVRP->trigger();
    frmImportVRP* w = window<frmImportVRP>("frmImportVRP");
    fillHeader(w, "Text13");
    click(w, "Command1"); // no source
    child<QLineEdit>(w, "Text7")->setText(Text(home() / "a.csv"));
    child<QLineEdit>(w, "Text8")->setText(Text(home() / "b.csv"));
    click(w, "Command1"); // both
    child<QLineEdit>(w, "Text8")->clear();
    click(w, "Command1"); // missing source
    ASSERT_EQ(dialogs.messages().size(), 3u);
    for (const QString& message : dialogs.messages())
        EXPECT_TRUE(message.startsWith(QStringLiteral("Operation canceled!\r"))) << message.toStdString();
    // Only the source that cannot be found is named in its message. The two earlier refusals are
    // about the choice of files: none given, then both given.
    EXPECT_TRUE(dialogs.messages()[2].contains(QLatin1String("a.csv")))
        << dialogs.messages()[2].toStdString();

    test::WriteBytes(home() / "a.csv", JoinLines(test::HrpVrpCsvLines(Smooth, Smooth)));
    child<QLineEdit>(w, "Text1")->setText(QString(300, QLatin1Char('n')));
    click(w, "Command1");
    EXPECT_EQ(dialogs.messages().back(),
              QStringLiteral("Operation canceled!\rAntenna texts too long for the file header."));

    // A slash is allowed in the antenna name because only the proposed file name replaces it.
    // Cancelling the destination must show no message and keep the window with its texts.
    child<QLineEdit>(w, "Text1")->setText(QStringLiteral("x/y"));
    dialogs.clear();
    dialogs.setAnswerMessagesWithOk(true);
    dialogs.push(Cancel{});
    click(w, "Command1");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    ASSERT_EQ(window<frmImportVRP>("frmImportVRP"), w);
    EXPECT_EQ(child<QLineEdit>(w, "Text1")->text(), QStringLiteral("x/y"));
    // x_y.vlp is the name that would be proposed for x/y. The second condition allows for other
    // entries in the folder.
    EXPECT_TRUE(test::FolderEntries(home()) == std::vector<std::string>{"a.csv"} ||
                !std::filesystem::exists(home() / "x_y.vlp"));

    // Wrong data: the message alone, nothing written, the window closed.
    QList<QByteArray> lines = test::HrpVrpCsvLines(Smooth, Smooth);
    // Index 0 is the title line, so this takes out angle 0 and the data begins at angle 1. Such a
    // fault is found only after the destination was chosen, hence the pushed reply.
    lines.removeAt(1);
    test::WriteBytes(home() / "a.csv", JoinLines(lines));
    dialogs.clear();
    dialogs.setAnswerMessagesWithOk(true);
    dialogs.push(Text(home() / "out.vlp"));
    click(w, "Command1");
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Wrong data - operation canceled!")});
    EXPECT_FALSE(std::filesystem::exists(home() / "out.vlp"));
    QTest::qWait(0);
    EXPECT_FALSE(window<frmImportVRP>("frmImportVRP"));
}

TEST_F(ImportWindowsTest, ThreeDImportRunsToItsEndWithTheButtonsDisabled) {
    menus.mnuImportVRP->trigger();
    // A QPointer turns null by itself when the window is deleted, so the probe and the later
    // checks can test it.
    QPointer<frmImportVRP> w = window<frmImportVRP>("frmImportVRP");
    const auto source = home() / "f.csv";
    test::WriteBytes(source, JoinLines(test::ThreeDCsvLines([](int p, int t) { return 1.0 + p + t; })));
    dialogs.push(Text(source));
    click(w, "Command4");
    fillHeader(w, "Text13");
    const auto destination = home() / "f.vl3";
    dialogs.push(Text(destination));
    bool sawDisabled = false;
    bool closeRefused = false;
    QTimer probe;
    // An interval of 0 fires whenever events are processed. The click below blocks until the
    // import ends, so the probe can only see it running when the import itself lets events
    // through.
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (w && w->ImportRunning()) {
            sawDisabled = !w->Command1->isEnabled() && !w->Command2->isEnabled();
            // close() returns false when the window turns the request down, as it must while it is
            // still reading and writing.
            closeRefused = !w->close();
            probe.stop();
        }
    });
    probe.start();
    click(w, "Command1");
    EXPECT_TRUE(sawDisabled);
    EXPECT_TRUE(closeRefused);
    ASSERT_TRUE(w);
    // 361 values of phi times 181 of theta are 65341 points, and the bar must end on the last of
    // them.
    EXPECT_EQ(w->ProgressBar1->value(), 65341);
    EXPECT_EQ(w->ProgressBar1->maximum(), 65341);
    EXPECT_EQ(dialogs.messages().back(),
              QStringLiteral("Operation is succesful\rFile name - ") + Text(destination));
    EXPECT_EQ(test::ReadBytes(destination).size(), 446196);
}

// The window lets events through only now and then during the F(THETA, PHI) import: the file it writes is
// the model import's to the byte, the bar ends on the last point, and a close asked for while it runs
// waits for the import's end.
TEST_F(ImportWindowsTest, ThreeDImportWritesTheModelImportsFileAndClosesAfterItsEnd) {
    menus.mnuImportVRP->trigger();
    QPointer<frmImportVRP> w = window<frmImportVRP>("frmImportVRP");
    ASSERT_TRUE(w);
    const auto source = home() / "panel.csv";
    test::WriteBytes(source, JoinLines(test::ThreeDCsvLines([](int p, int t) {
                         // The factors turn whole degrees into radians, for phi at half the angle,
                         // so the peak of 1.05 lies at theta 90, phi 0. The added 0.05 keeps every
                         // value above 0.
                         return 0.05 + std::fabs(std::sin(t * 0.0174533) * std::cos(p * 0.00872665));
                     })));
    dialogs.push(Text(source));
    click(w, "Command4");
    const std::pair<const char*, const char*> typed[] = {
        {"Text1", "AB12_0900"}, {"Text2", "1300"}, {"Text3", "18"},  {"Text4", "65"},
        {"Text5", "7.5"},       {"Text6", "2"},    {"Text13", "925"}};
    for (const auto& [box, text] : typed) {
        // The boxes are filled by keystrokes rather than setText, so the texts pass through
        // whatever the boxes do while a user types.
        child<QLineEdit>(w, box)->clear();
        QTest::keyClicks(child<QLineEdit>(w, box), QString::fromLatin1(text));
    }
    const auto destination = home() / "window.vl3";
    dialogs.push(Text(destination));

    int refusedCloses = 0;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // Asks for a close on every round instead of stopping after the first, so repeated
        // requests must not disturb the file either. At least one has to arrive during the import
        // for the test to mean anything.
        if (w && w->ImportRunning() && !w->close())
            ++refusedCloses;
    });
    probe.start();
    click(w, "Command1");
    probe.stop();
    EXPECT_GE(refusedCloses, 1);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ProgressBar1->value(), kThreeDPoints);
    test::SaveScreenshot(*w, QStringLiteral("frmImportVRP-3D-imported.png"));
    EXPECT_EQ(dialogs.messages().back(),
              QStringLiteral("Operation is succesful\rFile name - ") + Text(destination));

    const auto model = home() / "model.vl3";
    // The same source, header texts, separator and key go straight to the import function, without
    // a window. Any difference in the bytes then comes from the way the window runs the import.
    ImportThreeDFile(source, model,
                     {QStringLiteral("AB12_0900"), QStringLiteral("1300"), QStringLiteral("18"),
                      QStringLiteral("65"), QStringLiteral("7.5"), QStringLiteral("2"),
                      QStringLiteral("925")},
                     ';', state.Settings.PatternScrambleKey.toLatin1());
    const QByteArray written = test::ReadBytes(destination);
    EXPECT_EQ(written.size(), 446196);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two byte arrays of 446196
    // bytes.
    EXPECT_TRUE(written == test::ReadBytes(model));
    QTest::qWait(0);
    EXPECT_FALSE(w);
}

// A pattern file without a gain would make every source that uses it 0 dBi: the importers refuse to
// write one, before the destination is asked for; a gain of 0 is a gain.
TEST_F(ImportWindowsTest, AnImportWithoutANumericGainIsRefusedAndWritesNothing) {
    const auto threeD = home() / "f.csv";
    test::WriteBytes(threeD, JoinLines(test::ThreeDCsvLines([](int p, int t) { return 1.0 + p + t; })));
    const auto msi = home() / "k.msi";
    QList<QByteArray> msiLines = test::MsiLines(6, ' ', Smooth, Smooth);
    // Puts a comment in place of the gain line and keeps the count at 6 header lines, so the data
    // still starts where the format expects it.
    msiLines[2] = "COMMENT no gain";
    test::WriteBytes(msi, JoinLines(msiLines));
    // Taken after both sources are written, so any further entry would have come from an import.
    const std::vector<std::string> before = test::FolderEntries(home());

    const QString refused = QStringLiteral(
        "Operation canceled!\rThe antenna gain is missing: \"Antenna gain [dBi]\" must hold a number.");
    // Types the header as a user does, the gain box as given.
    const auto typeHeader = [&](QWidget* w, const char* frequencyBox, const QString& gain) {
        // Keystrokes are added to what a box already holds. Only the gain box is emptied here,
        // which is why the loop below clears the other three before each round.
        QTest::keyClicks(child<QLineEdit>(w, "Text1"), QStringLiteral("Panel"));
        QTest::keyClicks(child<QLineEdit>(w, "Text2"), QStringLiteral("1300"));
        QLineEdit* gainBox = child<QLineEdit>(w, "Text3");
        gainBox->selectAll();
        QTest::keyClick(gainBox, Qt::Key_Delete);
        QTest::keyClicks(gainBox, gain);
        QTest::keyClicks(child<QLineEdit>(w, frequencyBox), QStringLiteral("925"));
    };

    menus.mnuImportVRP->trigger();
    frmImportVRP* w = window<frmImportVRP>("frmImportVRP");
    ASSERT_TRUE(w);
    dialogs.push(Text(threeD));
    click(w, "Command4");
    for (const char* gain : {"", "  ", "abc", "dBi", "-"}) {
        SCOPED_TRACE(gain);
        dialogs.clear();
        dialogs.setAnswerMessagesWithOk(true);
        child<QLineEdit>(w, "Text1")->clear();
        child<QLineEdit>(w, "Text2")->clear();
        child<QLineEdit>(w, "Text13")->clear();
        typeHeader(w, "Text13", QString::fromLatin1(gain));
        click(w, "Command1");
        EXPECT_EQ(dialogs.messages(), QStringList{refused});
        // The refusal is the only thing shown. A destination dialog before it would make this two.
        EXPECT_EQ(dialogs.shown().size(), 1u) << "no destination is asked for";
        EXPECT_EQ(window<frmImportVRP>("frmImportVRP"), w) << "the window stays with its texts";
        EXPECT_EQ(test::FolderEntries(home()), before);
    }
    // A stated 0 dBi is written.
    dialogs.clear();
    dialogs.setAnswerMessagesWithOk(true);
    typeHeader(w, "Text13", QStringLiteral("0"));
    dialogs.push(Text(home() / "zero.vl3"));
    click(w, "Command1");
    EXPECT_EQ(dialogs.messages().back(),
              QStringLiteral("Operation is succesful\rFile name - ") + Text(home() / "zero.vl3"));

    // The Kathrein window with an MSI file that has no GAIN line leaves the gain box empty.
    menus.mnuKathrein->trigger();
    frmKathrein* k = window<frmKathrein>("frmKathrein");
    ASSERT_TRUE(k);
    clickOption(k, "Option2");
    dialogs.clear();
    dialogs.setAnswerMessagesWithOk(true);
    dialogs.push(Text(msi));
    click(k, "Command4");
    EXPECT_TRUE(child<QLineEdit>(k, "Text3")->text().isEmpty());
    click(k, "Command1");
    EXPECT_EQ(dialogs.messages(), QStringList{refused});
    EXPECT_EQ(dialogs.shown().size(), 2u) << "the source's dialog, then the refusal alone";
    // K742215 is the antenna name this kind of MSI file supplies, so this is the file a finished
    // import would have been offered.
    EXPECT_FALSE(std::filesystem::exists(home() / "K742215.vlp"));
}

// "Select import file" starts where the user last chose a file (at first the home folder); the pattern
// file an import writes belongs in Library, where "Destination file" starts.
TEST_F(ImportWindowsTest, FileDialogsStartWhereTheUserWasAndInLibrary) {
    // Both sides of the folder comparisons go through cleanPath, so differences in how a path is
    // written do not count.
    const QString library = QDir::cleanPath(Text(home() / "Library"));
    const std::filesystem::path sources = home() / "sources";
    std::filesystem::create_directories(sources);
    test::WriteBytes(sources / "k.msi", JoinLines(test::MsiLines(6, ' ', Smooth, Smooth)));
    // The position counts every dialog of the test: 0 the cancelled source, 1 the source, 2 the
    // destination, 3 the success message, 4 the source dialog of the second window.
    const auto folderOf = [&](std::size_t shown) {
        return QDir::cleanPath(dialogs.shown().at(shown).folder);
    };

    menus.mnuKathrein->trigger();
    frmKathrein* k = window<frmKathrein>("frmKathrein");
    ASSERT_TRUE(k);
    clickOption(k, "Option2");
    dialogs.push(Cancel{});
    click(k, "Command4");
    EXPECT_EQ(folderOf(0), QDir::cleanPath(QDir::homePath())) << "no file chosen yet";
    dialogs.push(Text(sources / "k.msi"));
    click(k, "Command4");
    // The cancelled dialog must not have changed the starting folder, so this is still the home
    // folder.
    EXPECT_EQ(folderOf(1), QDir::cleanPath(QDir::homePath()));
    dialogs.push(library + QStringLiteral("/K742215.vlp"));
    click(k, "Command1");
    EXPECT_EQ(dialogs.shown().at(2).text, QStringLiteral("Destination file"));
    // The destination starts in Library although the source was just chosen in another folder.
    EXPECT_EQ(folderOf(2), library);
    QTest::qWait(0);

    // The next window starts where the last file was chosen: the destination, in Library.
    menus.mnuImportVRP->trigger();
    frmImportVRP* w = window<frmImportVRP>("frmImportVRP");
    ASSERT_TRUE(w);
    dialogs.push(Cancel{});
    click(w, "Command3");
    EXPECT_EQ(folderOf(4), library);
}

TEST_F(ImportWindowsTest, SeparatorBoxes) {
    menus.mnuImportVRP->trigger();
    frmImportVRP* w = window<frmImportVRP>("frmImportVRP");
    auto* character = child<QLineEdit>(w, "Text12");
    auto* code = child<QLineEdit>(w, "Text11");
    // The box holds one character, and typing replaces it: the semicolon gives way to the comma,
    // and the code box follows with 44.
    QTest::keyClick(character, ',');
    EXPECT_EQ(character->text(), QStringLiteral(","));
    EXPECT_EQ(code->text(), QStringLiteral("44"));
    QTest::keyClick(character, ';');
    EXPECT_EQ(code->text(), QStringLiteral("59"));
    EXPECT_EQ(state.Settings.CsvSeparatorCode, 59);

    // Types into the code box and leaves it with Tab (the focus change sent as the box receives it: the
    // offscreen platform keeps the main window active).
    const auto enterCode = [&](const char* typed) {
        // Clearing the box empties it without restoring anything, so the typed text stands alone.
        // The value is judged when the focus leaves, and sendEvent delivers that at once.
        code->clear();
        QTest::keyClicks(code, QString::fromLatin1(typed));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(code, &out);
    };
    struct Case {
        const char* typed;
        int separator;
        const char* shown;
    };
    // The rows build on each other. 1234 keeps its first three digits and sets 123; the next five
    // inputs are refused, line feed (10), carriage return (13), empty and 0 among them, and each
    // time the box goes back to 123. Reordering the rows would change the expected values.
    const Case cases[] = {
        {"9", 9, "9"},      {"1234", 123, "123"}, {"300", 123, "123"}, {"10", 123, "123"},
        {"13", 123, "123"}, {"", 123, "123"},     {"0", 123, "123"},   {"59", 59, "59"},
    };
    for (const Case& c : cases) {
        enterCode(c.typed);
        EXPECT_EQ(state.Settings.CsvSeparatorCode, c.separator) << c.typed;
        EXPECT_EQ(code->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    enterCode("9");
    // Later exports use the tab.
    PatternMemory pattern;
    // The code accepted in the window is the setting the export reads, so a tab chosen here also
    // separates the columns written later.
    EXPECT_TRUE(PatternCsvText(pattern, state.Settings.CsvSeparatorCode).startsWith("Angle\tHRP\tVRP"));
    EXPECT_EQ(character->text(), QStringLiteral("\t"));
}

TEST_F(ImportWindowsTest, KathreinOptionsPickUpAndPairImport) {
    menus.mnuKathrein->trigger();
    frmKathrein* w = window<frmKathrein>("frmKathrein");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Import Kathrein VRP file"));
    // The two options exclude each other: the controls for the pair of CSV files are on exactly
    // when those for the MSI file are off. Switching there and back shows that nothing sticks.
    const auto check = [&](bool csv) {
        for (const char* name : {"Text7", "Text13", "Label7", "Label11"})
            EXPECT_EQ(child<QWidget>(w, name)->isEnabled(), csv) << name;
        for (const char* name : {"Command3", "Command5"})
            EXPECT_EQ(IsVisibleProperty(child<QWidget>(w, name)), csv) << name;
        for (const char* name : {"Text8", "Label15"})
            EXPECT_EQ(child<QWidget>(w, name)->isEnabled(), !csv) << name;
        EXPECT_EQ(IsVisibleProperty(child<QWidget>(w, "Command4")), !csv);
    };
    EXPECT_TRUE(child<QRadioButton>(w, "Option1")->isChecked());
    check(true);
    clickOption(w, "Option2");
    check(false);
    clickOption(w, "Option1");
    check(true);
    EXPECT_FALSE(IsVisibleProperty(child<QGroupBox>(w, "Frame1")));

    const auto az = home() / "AB12_0900_X.csv";
    const auto el = home() / "pattern.csv";
    QList<QByteArray> azLines = test::MakerCsvLines(Smooth);
    // A comma separates the fields here and the point is the decimal sign. The last field, 16.5,
    // must turn up in the gain box.
    azLines[3] = "0,1.5,0,16.5";
    test::WriteBytes(az, JoinLines(azLines));
    test::WriteBytes(el, JoinLines(test::MakerCsvLines(Smooth)));
    dialogs.push(Text(el));
    click(w, "Command5");
    // The whole file name without its extension becomes the antenna name. The horizontal file
    // picked next replaces it and loses its last part: AB12_0900_X gives AB12_0900.
    EXPECT_EQ(child<QLineEdit>(w, "Text1")->text(), QStringLiteral("pattern"));
    dialogs.push(Text(az));
    click(w, "Command3");
    EXPECT_EQ(child<QLineEdit>(w, "Text1")->text(), QStringLiteral("AB12_0900"));
    EXPECT_EQ(child<QLineEdit>(w, "Text14")->text(), QStringLiteral("925"));
    EXPECT_EQ(child<QLineEdit>(w, "Text3")->text(), QStringLiteral("16.5"));
    // 44 is the comma, taken from the file itself; the VRP window's separator starts as the
    // semicolon.
    EXPECT_EQ(w->MakerSeparatorCode, 44);
    test::SaveScreenshot(*w, QStringLiteral("frmKathrein.png"));

    const auto destination = home() / "AB12_0900.vlp";
    dialogs.push(Text(destination));
    click(w, "Command1");
    EXPECT_EQ(dialogs.messages().back(),
              QStringLiteral("Operation is successful\rFile name - ") + Text(destination));
    EXPECT_EQ(ReadPatternLibraryFile(destination).horizontalValues.size(), 361u);
}

// One MSI file fills name, frequency and gain from its header, and its blank is recognised as the
// separator, code 32. No box is typed into before the import.
TEST_F(ImportWindowsTest, KathreinMsiPickUp) {
    menus.mnuKathrein->trigger();
    frmKathrein* w = window<frmKathrein>("frmKathrein");
    clickOption(w, "Option2");
    const auto msi = home() / "k.msi";
    test::WriteBytes(msi, JoinLines(test::MsiLines(6, ' ', Smooth, Smooth)));
    dialogs.push(Text(msi));
    click(w, "Command4");
    EXPECT_EQ(child<QLineEdit>(w, "Text1")->text(), QStringLiteral("K742215"));
    EXPECT_EQ(child<QLineEdit>(w, "Text14")->text(), QStringLiteral("925"));
    EXPECT_EQ(child<QLineEdit>(w, "Text3")->text(), QStringLiteral("18"));
    EXPECT_EQ(w->MakerSeparatorCode, 32);
    const auto destination = home() / "K742215.vlp";
    dialogs.push(Text(destination));
    click(w, "Command1");
    EXPECT_EQ(dialogs.messages().back(),
              QStringLiteral("Operation is successful\rFile name - ") + Text(destination));
}

// An MSI file whose header is longer than the chosen maker's puts a header line where an angle is
// expected: the refusal says which line and what was expected there.
TEST_F(ImportWindowsTest, AnMsiFileThatDoesNotFitSaysWhichLineAndWhatWasExpected) {
    struct Case {
        const char* why;
        QAction* menu;
        const char* window;
        QList<QByteArray> lines;
        const char* first;  // the first line of the message
        const char* line;   // the line that did not fit, as the message quotes it
        const char* detail; // what was expected there
    };
    QList<QByteArray> gap = test::MsiLines(6, ' ', Smooth, Smooth);
    gap[6 + 360 + 1 + 45] = "45 12,5 dB"; // vertical angle 45 ...
    gap.removeAt(6 + 360 + 1 + 44);       // ... where 44 belongs
    const char* const wrong = "Wrong data - operation canceled!";
    const Case cases[] = {
        // The seventh header line reads as angle 0 (a word reads 0), so the first data line is one late.
        {"a seventh header line in the Kathrein window", menus.mnuKathrein, "frmKathrein",
         test::MsiLines(7, ' ', Smooth, Smooth), wrong, "line 8: \"0 1\" does not fit",
         "expected there: the horizontal pattern's angle 1. The Kathrein MSI format has 6 header lines"},
        {"a degree left out of the vertical pattern", menus.mnuKathrein, "frmKathrein", gap, wrong,
         "line 412: \"45 12,5 dB\" does not fit",
         "expected there: the vertical pattern's angle 44. The Kathrein MSI format has 6 header lines"},
        {"an RFS file in the Andrew window", menus.mnuAndrew, "frmAndrew",
         test::MsiLines(11, '\t', Smooth, Smooth), "Operation canceled!",
         "line 10: \"COMMENT line 10\" has no separator (a tab)",
         "expected there: the horizontal pattern's angle 0 and its attenuation. The Andrew MSI format "
         "has 9 header lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto msi = home() / "wrong.msi";
        test::WriteBytes(msi, JoinLines(c.lines));
        c.menu->trigger();
        QWidget* w = window<QWidget>(c.window);
        ASSERT_TRUE(w);
        // The option is clicked only where the window shows it.
        if (auto* option = w->findChild<QRadioButton*>(QStringLiteral("Option2")); option->isVisible())
            clickOption(w, "Option2");
        dialogs.clear();
        dialogs.setAnswerMessagesWithOk(true);
        dialogs.push(Text(msi));
        click(w, "Command4");
        const auto destination = home() / "wrong.vlp";
        dialogs.push(Text(destination));
        click(w, "Command1");
        // Exactly one message means that picking the file raised none: the misfit is reported by
        // the import, after the destination was chosen.
        ASSERT_EQ(dialogs.messages().size(), 1);
        const QStringList message = dialogs.messages()[0].split(QLatin1Char('\r'));
        // A carriage return parts the general refusal from the detail, which starts with the
        // file's name without its folder.
        ASSERT_EQ(message.size(), 2) << dialogs.messages()[0].toStdString();
        EXPECT_EQ(message[0], QString::fromLatin1(c.first));
        EXPECT_TRUE(message[1].startsWith(QStringLiteral("wrong.msi, ") + QString::fromLatin1(c.line)))
            << message[1].toStdString();
        EXPECT_TRUE(message[1].contains(QString::fromLatin1(c.detail))) << message[1].toStdString();
        EXPECT_FALSE(std::filesystem::exists(destination));
        // The window must be gone before the next row, or that row would find the old window still
        // open.
        QTest::qWait(0);
        EXPECT_FALSE(window<QWidget>(c.window));
    }
}

// Each window's preview shows all the lines it previews (11, 21 in the Andrew window), and the controls
// under it stay in the window.
TEST_F(ImportWindowsTest, ThePreviewShowsAllItsLines) {
    const auto msi = home() / "k.msi";
    test::WriteBytes(msi, JoinLines(test::MsiLines(6, ' ', Smooth, Smooth)));
    const auto andrew = home() / "a.msi";
    test::WriteBytes(andrew, JoinLines(test::MsiLines(9, '\t', Smooth, Smooth)));
    const auto csv = home() / "e.csv";
    test::WriteBytes(csv, JoinLines(test::HrpVrpCsvLines(Smooth, Smooth)));
    struct Case {
        QAction* menu;
        const char* window;
        const char* button; // the "-->" button of the file
        std::filesystem::path file;
        int lines;
    };
    const Case cases[] = {
        {menus.mnuKathrein, "frmKathrein", "Command4", msi, 11},
        {menus.mnuAndrew, "frmAndrew", "Command4", andrew, 21},
        {menus.mnuImportVRP, "frmImportVRP", "Command3", csv, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        c.menu->trigger();
        QWidget* w = window<QWidget>(c.window);
        ASSERT_TRUE(w);
        // Uses findChild directly because a window without this option is allowed here, while
        // child() would report it as a failure.
        if (auto* option = w->findChild<QRadioButton*>(QStringLiteral("Option2"));
            option && option->isVisible())
            clickOption(w, "Option2");
        dialogs.push(Text(c.file));
        click(w, c.button);
        QLabel* preview = child<QLabel>(w, "Label10");
        ASSERT_EQ(preview->text().split(QLatin1Char('\n')).size(), c.lines);
        // The height the label asks for to show its whole text.
        EXPECT_GE(preview->height(), preview->sizeHint().height())
            << "room for " << preview->height() * c.lines / preview->sizeHint().height() << " lines";
        for (const char* name : {"Command1", "Command2"}) {
            const QRect button = child<QWidget>(w, name)->geometry();
            // Positions are relative to the parent, so the lower edge is compared with the
            // window's own height. A taller preview must neither push the buttons out nor cover
            // them.
            EXPECT_LE(button.bottom(), w->height()) << name;
            EXPECT_FALSE(button.intersects(preview->geometry())) << name;
        }
        if (QWidget* frame = w->findChild<QWidget*>(QStringLiteral("Frame1")); frame && frame->isVisible()) {
            EXPECT_FALSE(frame->geometry().intersects(preview->geometry()));
        }
        test::SaveScreenshot(*w, QStringLiteral("%1-preview.png").arg(QLatin1String(c.window)));
        // Closes the window without importing, so each row starts with a fresh one.
        click(w, "Command2");
        QTest::qWait(0);
    }
}

// Both menu entries share one window class and one window name. The entry that opens the window
// sets its mode; the other one, used while it is open, only finds it again and changes neither
// mode nor title.
TEST_F(ImportWindowsTest, AndrewAndRfsModes) {
    menus.mnuRFS->trigger();
    QPointer<frmAndrew> w = window<frmAndrew>("frmAndrew");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Import RFS files"));
    menus.mnuAndrew->trigger();
    EXPECT_EQ(window<frmAndrew>("frmAndrew"), w.data());
    EXPECT_TRUE(w->RfsMode());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Import RFS files"));
    EXPECT_FALSE(IsVisibleProperty(child<QWidget>(w, "Option1")));
    EXPECT_TRUE(child<QRadioButton>(w, "Option2")->isChecked());

    const auto msi = home() / "r.msi";
    test::WriteBytes(msi, JoinLines(test::MsiLines(11, ' ', Smooth, Smooth)));
    dialogs.push(Text(msi));
    click(w, "Command4");
    EXPECT_EQ(child<QLineEdit>(w, "Text3")->text(),
              QStringLiteral("15.85").replace('.', RegionalDecimalSeparator()));
    EXPECT_EQ(child<QLabel>(w, "Label10")->text().split('\n').size(), 21);
    const auto destination = home() / "K742215.vlp";
    dialogs.push(Text(destination));
    click(w, "Command1");
    EXPECT_EQ(dialogs.messages().back(),
              QStringLiteral("Operation is successful\rFile name - ") + Text(destination));
    QTest::qWait(0);
    EXPECT_FALSE(w);

    // With the first window deleted, the same menu entry now creates a new one, this time in
    // Andrew mode.
    menus.mnuAndrew->trigger();
    w = window<frmAndrew>("frmAndrew");
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->RfsMode());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Import Andrew VRP file"));
    test::WriteBytes(msi, JoinLines(test::MsiLines(9, '\t', Smooth, Smooth)));
    dialogs.push(Text(msi));
    click(w, "Command4");
    EXPECT_EQ(child<QLineEdit>(w, "Text3")->text(), QStringLiteral("18"));
    // 9 is the tab, read from this file; the RFS file before it was separated by blanks.
    EXPECT_EQ(w->MakerSeparatorCode, 9);
    test::SaveScreenshot(*w, QStringLiteral("frmAndrew.png"));
    click(w, "Command2");
    QTest::qWait(0);
    EXPECT_FALSE(w);
}

} // namespace
} // namespace vorlanta::ui
