/*
 * Imports one of two CSV kinds: an Excel CSV file becomes a pattern library file, an F(θ,φ) file a
 * three-dimensional one. The column separator lives in the program settings and is shown twice, as
 * a character in Text12 and as its code in Text11; a change accepted in either box updates both
 * and splits the loaded text again for the preview. OK works out the kind from which path box is
 * filled, checks the source and the header values, and hands the import to RunImport. The F(θ,φ)
 * import also drives the progress bar and lets events through while it runs.
 */
#include "import/ui/frmImportVRP.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "calc/NumberEntry.h"
#include "import/CsvPatternImport.h"
#include "import/ImportPreview.h"
#include "import/PatternImports.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "platform/ui/BoxEvents.h"
#include "platform/ui/Controls.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/WindowRegistry.h"
#include "program/AppState.h"
#include "program/ui/WindowServices.h"

namespace vorlanta::ui {

namespace {

const QString kWindowName = QStringLiteral("frmImportVRP");
// Used both to cut the preview text and to size the preview, so the two stay in agreement.
constexpr int kPreviewLines = 11;
// How long the F(THETA, PHI) import may hold the window between two event passes.
constexpr qint64 kEventPassMs = 20;

// Only printable characters become the separator from the character box.
bool IsPrintableCode(int code) {
    // Codes below 32, such as tab (9), can be entered only as a number in Text11, where
    // IsUsableSeparatorCode decides.
    return code >= 32 && code <= 255 && code != 127;
}

// The code must fit one byte: 59 gives ";", and codes above 127 are read as Windows-1252, so 167
// gives "§".
QString CharacterOf(int code) {
    return FromWindows1252(QByteArray(1, static_cast<char>(static_cast<unsigned char>(code))));
}

std::filesystem::path PathOf(const QString& text) {
    return std::filesystem::path(text.toStdString());
}

} // namespace

frmImportVRP::frmImportVRP(const WindowServices& services)
    : ImportWindow(services, kWindowName, QStringLiteral("Import VRP file"), QStringLiteral("Label15"),
                   QStringLiteral("Text13")) {
    setFixedSize(Twips(11055), Twips(4365));

    Label7 = Make<QLabel>(this, QStringLiteral("Label7"), {120, 3180, 1500, 255},
                          QStringLiteral("Excel CSV file"));
    Text7 = Make<QLineEdit>(this, QStringLiteral("Text7"), {1680, 3150, 3300, 315});
    Command3 =
        Make<QPushButton>(this, QStringLiteral("Command3"), {5040, 3150, 495, 315}, QStringLiteral("-->"));
    Label35 = Make<QLabel>(this, QStringLiteral("Label35"), {120, 3600, 1500, 255},
                           QStringLiteral("F(\u03B8,\u03C6) - CSV file"));
    Label11 = Make<QLabel>(this, QStringLiteral("Label11"), {120, 3600, 0, 0});
    Label11->hide(); // the θ and φ are part of Label35's text
    Text8 = Make<QLineEdit>(this, QStringLiteral("Text8"), {1680, 3570, 3300, 315});
    Command4 =
        Make<QPushButton>(this, QStringLiteral("Command4"), {5040, 3570, 495, 315}, QStringLiteral("-->"));
    ProgressBar1 = Make<QProgressBar>(this, QStringLiteral("ProgressBar1"), {120, 3990, 5415, 255});
    // The range equals the number of points, so the import's point count can be set as the value
    // without scaling.
    ProgressBar1->setRange(0, kThreeDPoints);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();

    PlacePreview(6000, 120, 4815, 2295, QStringLiteral("Preview CSV file:"));
    Place(Frame1, {6000, 2820, 4815, 795});
    // The base window keeps this frame hidden; it is shown here because the user chooses the
    // separator.
    Frame1->show();
    Place(Command1, {7320, 3780, 1215, 420});
    Place(Command2, {8880, 3780, 1215, 420});
    // Has to follow the placing of the frame and the buttons, since it moves the controls below
    // the preview down.
    FitPreviewToLines(kPreviewLines);

    HandleBoxEvents(Text12, {.keyPress = [this](int key) { return Text12_KeyPress(key); }}, guard_,
                    BoxKeys::TypedOnly);
    // Unlike Text12, where one key is a complete entry, a code takes several digits, so it is
    // accepted only when the box loses the focus.
    HandleBoxEvents(Text11,
                    {.keyPress = [this](int key) { return Text11_KeyPress(key); },
                     .lostFocus = [this] { Text11_LostFocus(); }},
                    guard_, BoxKeys::TypedOnly);
    connect(Command1, &QPushButton::clicked, this, guard_.slot([this] { Command1_Click(); }));
    connect(Command3, &QPushButton::clicked, this, guard_.slot([this] { Command3_Click(); }));
    connect(Command4, &QPushButton::clicked, this, guard_.slot([this] { Command4_Click(); }));

    // Load: the separator in both boxes, the character selected.
    ShowSeparator(SeparatorCode());
    Text12->setFocus();
    Text12->selectAll();
}

// Returns a reference into the shared settings, so assigning to it changes the setting at once.
// The window holds no copy, and the next one opened starts with the same code.
int& frmImportVRP::SeparatorCode() const {
    return services_.State.Settings.CsvSeparatorCode;
}

void frmImportVRP::ShowSeparator(int code) {
    Text12->setText(CharacterOf(code));
    Text11->setText(QString::number(code));
}

// Splits the text already in memory and does not read the file again, so it is cheap enough to
// call on key presses.
void frmImportVRP::PreviewImportFile() {
    ShowPreview(ImportPreviewLines(LoadedImportText, static_cast<char>(SeparatorCode()), kPreviewLines));
}

void frmImportVRP::Command3_Click() {
    const std::optional<QString> path = ChooseSource(QStringLiteral("Excel file - CSV|*.csv"));
    if (!path)
        return;
    Text7->setText(*path);
    // Clearing the other path keeps to one source at a time, which Command1_Click insists on.
    Text8->clear();
    if (LoadSource(*path))
        PreviewImportFile();
}

void frmImportVRP::Command4_Click() {
    const std::optional<QString> path = ChooseSource(QStringLiteral("F(THETA,PHI) file - CSV|*.csv"));
    if (!path)
        return;
    Text8->setText(*path);
    Text7->clear();
    if (LoadSource(*path))
        PreviewImportFile();
}

// Returns 0 on every path and fills the box through ShowSeparator instead. Typing ";" stores 59
// and shows ";" and "59".
int frmImportVRP::Text12_KeyPress(int KeyAscii) {
    if (KeyAscii == kKeyEnter) {
        Text11->setFocus();
        Text11->selectAll();
        return 0;
    }
    if (!IsPrintableCode(KeyAscii)) {
        // Backspace is ignored without a beep, so the box cannot be emptied by it.
        if (KeyAscii != kKeyBackspace)
            QApplication::beep();
        return 0;
    }
    // The box holds exactly the typed character, the code box its code.
    SeparatorCode() = KeyAscii;
    ShowSeparator(KeyAscii);
    Text12->selectAll();
    PreviewImportFile();
    return 0;
}

int frmImportVRP::Text11_KeyPress(int KeyAscii) {
    bool beep = false;
    FilterNumericKey(KeyAscii, Text11->text(), &beep);
    if (beep)
        QApplication::beep();
    // Moving the focus away is what gets the typed code accepted, through Text11_LostFocus. That
    // handler rewrites Text12, so the text is selected after the focus has moved.
    if (KeyAscii == kKeyEnter) {
        Text12->setFocus();
        Text12->selectAll();
        KeyAscii = 0;
    }
    PreviewImportFile();
    return KeyAscii;
}

// Turns the typed code into the separator or falls back to the old one. "1234" is cut to "123" and
// gives code 123; "5.5" is not whole, becomes -1 and is turned down with a beep.
void frmImportVRP::Text11_LostFocus() {
    QString text = Text11->text();
    if (text.size() > 3) {
        text.truncate(3);
        Text11->setText(text);
    }
    // ParseNumber works on a copy, so the test for an empty box below still sees the text as
    // typed.
    QString number = text;
    const double value = ParseNumber(number);
    const bool whole = !text.trimmed().isEmpty() && value == static_cast<int>(value);
    const int code = whole ? static_cast<int>(value) : -1;
    // A code that no CSV can use keeps the previous separator.
    if (IsUsableSeparatorCode(code)) {
        SeparatorCode() = code;
    } else {
        QApplication::beep();
    }
    // Runs in both cases: an accepted "059" is rewritten as "59", and a refused entry is replaced
    // by the code still in force.
    ShowSeparator(SeparatorCode());
    PreviewImportFile();
}

void frmImportVRP::Command1_Click() {
    const QString hrpVrp = Text7->text().trimmed();
    const QString threeD = Text8->text().trimmed();
    // True when both boxes are empty or both are filled. The second case arises by typing, as the
    // "-->" buttons clear the other box.
    if (hrpVrp.isEmpty() == threeD.isEmpty()) {
        RefuseImport(
            hrpVrp.isEmpty()
                ? QStringLiteral("No source file: choose an Excel CSV file or an F(\u03B8,\u03C6) CSV file.")
                : QStringLiteral("Two source files: choose either an Excel CSV file or an "
                                 "F(\u03B8,\u03C6) CSV file."));
        return;
    }
    // Exactly one path is filled from here on, so an empty Excel path means the F(θ,φ) file.
    const ImportedFileKind kind = hrpVrp.isEmpty() ? ImportedFileKind::ThreeD : ImportedFileKind::Library;
    const QString source = kind == ImportedFileKind::Library ? hrpVrp : threeD;
    const PatternHeaderValues header = HeaderValues();
    try {
        if (!QFileInfo(source).isFile())
            throw Error(QFileInfo::exists(source)
                            ? QStringLiteral("%1: this is not a file.").arg(source)
                            : QStringLiteral("%1: the file does not exist.").arg(source));
        CheckHeaderValues(kind, header);
    } catch (const Error& error) {
        RefuseImport(error.description());
        return;
    }
    // Copied before the import starts, so a separator changed during an event pass cannot affect a
    // running import.
    const char separator = static_cast<char>(SeparatorCode());
    RunImport(kind, [&](const QString& destination) {
        if (kind == ImportedFileKind::Library) {
            ImportHrpVrpFile(PathOf(source), PathOf(destination), header, separator, key_);
            return;
        }
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        // The bar repaints at once when it moves, and an event pass costs more than a few hundred points
        // of the import: both happen at most every kEventPassMs, and the bar shows the last point.
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        ImportThreeDFile(PathOf(source), PathOf(destination), header, separator, key_,
                         [this, &sinceEvents](int points) {
                             const bool last = points == kThreeDPoints;
                             // With a 20 ms limit, a call 5 ms after the last pass returns at once
                             // and one after 25 ms moves the bar. The last point skips this test,
                             // so the bar ends full.
                             if (!last && !sinceEvents.hasExpired(kEventPassMs))
                                 return;
                             ProgressBar1->setValue(points);
                             if (!last) {
                                 // A request to close the window can arrive here; ImportWindow
                                 // holds it back until the import ends, so the window and its bar
                                 // outlive this callback.
                                 QCoreApplication::processEvents();
                                 // Restarted after the pass, so time spent on events does not
                                 // count towards the next interval.
                                 sinceEvents.restart();
                             }
                         });
    });
}

// The window deletes itself when it closes, so the returned reference must not be kept beyond
// that.
frmImportVRP& ShowImportVrpWindow(const WindowServices& services) {
    return services.Windows.show<frmImportVRP>(kWindowName,
                                               [&services] { return new frmImportVRP(services); });
}

} // namespace vorlanta::ui
