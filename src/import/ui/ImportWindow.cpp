/*
 * Builds the controls an import window needs and runs an import from the choice of destination to
 * the closing message. The constructor makes the header boxes, the preview, the separator frame
 * and the buttons; PlacePreview and FitPreviewToLines then settle the layout. LoadSource fills
 * LoadedImportText, and RunImport takes the actual import as a function and turns its exceptions
 * into a message. The flag running_ links RunImport and closeEvent: while it is set, the window
 * refuses to close.
 */
#include "import/ui/ImportWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "import/ImportSource.h"
#include "platform/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UserDialogs.h"
#include "program/AppState.h"
#include "program/StartUp.h"
#include "program/ui/WindowServices.h"

namespace vorlanta::ui {

namespace {

// The hourglass while an import works, back to normal in every outcome.
struct Hourglass {
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
    // provides it on a return and on an exception alike.
    Hourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time when destroyed, hence no copying.
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

} // namespace

ImportWindow::ImportWindow(const WindowServices& services, const QString& name, const QString& caption,
                           const QString& frequencyLabel, const QString& frequencyBox)
    : QWidget(&services.Main.Widget(), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      services_(services),
      guard_(services.Dialogs, this, ProgramTitle(services.State.Calculation.NationalVariant)),
      key_(services.State.Settings.PatternScrambleKey.toLatin1()) {
    setObjectName(name);
    setAttribute(Qt::WA_WindowPropagation); // the main window's font
    setFont(services.Main.Widget().font());
    setWindowTitle(caption);
    // An accepted close deletes the window, so it must be created with new, and its members must
    // not be used once that close has been carried out.
    setAttribute(Qt::WA_DeleteOnClose);

    // Each row holds references to the pointer members, so the loop below sets Label1, Text1 and
    // the others through them. The last row takes its object names from the constructor's
    // arguments.
    const struct {
        QLabel*& label;
        QLineEdit*& box;
        QString labelName, boxName, caption;
    } rows[] = {
        {Label1, Text1, "Label1", "Text1", "Antenna name "},
        {Label2, Text2, "Label2", "Text2", "Antenna heigth [mm]"},
        {Label3, Text3, "Label3", "Text3", "Antenna gain  [dBi]"},
        {Label4, Text4, "Label4", "Text4", "Horizontal Beamwidth [deg]"},
        {Label5, Text5, "Label5", "Text5", "Vertical Beamwidth [deg]"},
        {Label6, Text6, "Label6", "Text6", "Downtilt [deg]"},
        {FrequencyLabel, FrequencyBox, frequencyLabel, frequencyBox, "Frequency [MHz]"},
    };
    // Boxes start at 180 and follow every 420, which puts the seventh at 180 + 6 * 420 = 2700. A
    // label sits 30 lower than its box because it is less high.
    int top = 180;
    for (const auto& row : rows) {
        row.label = Make<QLabel>(this, row.labelName, {120, top + 30, 2400, 255}, row.caption);
        row.box = Make<QLineEdit>(this, row.boxName, {2580, top, 2400, 315});
        top += 420;
    }

    // Neither the caption nor the preview gets a position here; PlacePreview sets both.
    Label12 = Make<QLabel>(this, QStringLiteral("Label12"));
    Label10 = Make<QLabel>(this, QStringLiteral("Label10"));
    Label10->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label10->setFrameShape(QFrame::Box);
    // Without this a label lets its parent's background show through, and the white set in the
    // palette below would not be painted.
    Label10->setAutoFillBackground(true);
    QPalette white = Label10->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    Label10->setPalette(white);
    // A font of fixed width keeps the columns of the previewed lines under one another.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(9.75);
    Label10->setFont(fixed);
    // Keeps lines that look like markup from being rendered as rich text; the preview shows them
    // character by character.
    Label10->setTextFormat(Qt::PlainText);

    // The labels and boxes made below are children of the frame: their positions count from its
    // corner, and they are hidden, shown and moved with it.
    Frame1 = Make<QGroupBox>(this, QStringLiteral("Frame1"), {0, 0, 4815, 795},
                             QStringLiteral("Character used as columns separator"));
    Label14 =
        Make<QLabel>(Frame1, QStringLiteral("Label14"), {240, 390, 900, 255}, QStringLiteral("Character"));
    Text12 = Make<QLineEdit>(Frame1, QStringLiteral("Text12"), {1200, 330, 450, 315});
    Text12->setAlignment(Qt::AlignCenter);
    Label13 = Make<QLabel>(Frame1, QStringLiteral("Label13"), {2040, 390, 1200, 255},
                           QStringLiteral("decimal code"));
    Text11 = Make<QLineEdit>(Frame1, QStringLiteral("Text11"), {3300, 330, 600, 315});
    Frame1->hide();

    // Both buttons get their size here but share the position 0, 0, so they overlap until they are
    // placed. Of the two, Command2 alone is connected in this constructor.
    Command1 = Make<QPushButton>(this, QStringLiteral("Command1"), {0, 0, 1215, 420}, QStringLiteral("OK"));
    Command2 =
        Make<QPushButton>(this, QStringLiteral("Command2"), {0, 0, 1215, 420}, QStringLiteral("Cancel"));
    for (QPushButton* button : {Command1, Command2}) {
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
    }
    connect(Command2, &QPushButton::clicked, this, guard_.slot([this] { close(); }));
}

ImportWindow::~ImportWindow() = default;

// The values are passed by position, so their order must follow the fields of PatternHeaderValues.
// They are all texts, and two swapped ones would compile and end up in the wrong header fields.
PatternHeaderValues ImportWindow::HeaderValues() const {
    return {Text1->text(), Text2->text(), Text3->text(),       Text4->text(),
            Text5->text(), Text6->text(), FrequencyBox->text()};
}

// The caption keeps the first 300 units and the preview starts below it: with top at 200 the
// preview begins at 500. The height given is that of the preview alone.
void ImportWindow::PlacePreview(int left, int top, int width, int height, const QString& caption) {
    Label12->setText(caption);
    Place(Label12, {left, top, width, 255});
    Place(Label10, {left, top + 300, width, height});
}

// Grows the preview, moves what lies below it and enlarges the window by the same amount. The
// other controls must have their places before the call, since a control placed afterwards is not
// shifted.
void ImportWindow::FitPreviewToLines(int lines) {
    // The height the label asks for to show that many lines of its font.
    QStringList sample;
    for (int i = 0; i < lines; ++i)
        sample << QStringLiteral("0");
    // The label is measured with sample lines in it, so its real text is kept aside and put back.
    const QString shown = Label10->text();
    Label10->setText(sample.join(QLatin1Char('\n')));
    const int needed = Label10->sizeHint().height();
    Label10->setText(shown);
    // The preview can grow but not shrink. If 250 are needed and it has 200, extra is 50; a
    // repeated call with the same number of lines then finds 0 and changes nothing.
    const int extra = needed - Label10->height();
    if (extra <= 0)
        return;
    // Taken before the resize, because the controls are compared with the old lower edge.
    const QRect preview = Label10->geometry();
    // The controls under the preview's column, such as the buttons and the separator frame.
    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A control moves if it starts at or below the preview's lower edge and overlaps it
        // sideways; one standing beside the preview stays. The search covers direct children, as
        // those inside Frame1 move with the frame and would otherwise be shifted twice.
        const QRect place = control->geometry();
        if (control != Label10 && place.top() >= preview.bottom() && place.left() < preview.right() &&
            place.right() > preview.left())
            control->move(place.left(), place.top() + extra);
    }
    Label10->resize(preview.width(), preview.height() + extra);
    setFixedSize(width(), height() + extra);
}

void ImportWindow::ShowPreview(const QStringList& lines) {
    Label10->setText(lines.join(QLatin1Char('\n')));
}

void ImportWindow::Say(const QString& text) {
    services_.Dialogs.message(this, text, ProgramTitle(services_.State.Calculation.NationalVariant));
}

void ImportWindow::RefuseImport(const QString& description) {
    Say(ImportFailureMessage(description));
}

std::optional<QString> ImportWindow::ChooseSource(const QString& filter) {
    return services_.Dialogs.openFile(this, QStringLiteral("Select import file"),
                                      services_.Dialogs.lastFolder().Folder(), filter);
}

// The text is assigned after the read has succeeded, so a failed read leaves the earlier
// LoadedImportText in place. The reason for the failure is not reported; the caller learns just
// that there was one.
bool ImportWindow::LoadSource(const QString& path) {
    const Hourglass hourglass;
    try {
        LoadedImportText = ReadImportSource(path.toStdString());
        return true;
    } catch (const Error&) {
        return false; // the preview stays as it was
    }
}

void ImportWindow::RunImport(ImportedFileKind kind,
                             const std::function<void(const QString& destination)>& import) {
    std::optional<QString> chosen =
        // Pattern files belong in Library, where the sources find them by name.
        services_.Dialogs.saveFile(
            this, QStringLiteral("Destination file"),
            QString::fromStdString((services_.State.Settings.WorkingDirectory / "Library").string()),
            DestinationFilter(kind), ProposedFileName(Text1->text(), kind));
    if (!chosen || chosen->trimmed().isEmpty())
        return; // cancelled: the window stays with its texts
    QString destination = *chosen;
    // An extension the user typed is kept, whatever it is: "mast" becomes "mast.vlp" for a library
    // file, while "mast.txt" stays.
    if (QFileInfo(destination).suffix().isEmpty())
        destination += kind == ImportedFileKind::Library ? QStringLiteral(".vlp") : QStringLiteral(".vl3");

    // Set before processEvents, which may deliver a waiting close request; accepting it would
    // delete the window while this method is still running. The disabled buttons likewise keep a
    // second click from starting anything.
    running_ = true;
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    // Filled inside the block but shown after it, so that the normal cursor is back when the
    // message box opens.
    QString message;
    {
        const Hourglass hourglass;
        // Lets the window repaint, with its buttons disabled, before the import occupies the
        // thread.
        QCoreApplication::processEvents();
        try {
            import(destination);
            message = ImportSuccessMessage(kind, destination);
        } catch (const WrongImportData& wrong) {
            // WrongImportData derives from Error, so its handler has to stand first; the other one
            // would put a second "Operation canceled!" before its text.
            message = wrong.description();
        } catch (const Error& error) {
            message = ImportFailureMessage(error.description());
        }
    }
    // Must be cleared before close(), or closeEvent would ignore the request and the window would
    // stay open.
    running_ = false;
    Say(message);
    // Reached after a success and after a reported failure alike. It stays the last statement,
    // because the close leads to the window's deletion.
    close();
}

// Ignoring the event keeps the window open and so prevents its deletion.
void ImportWindow::closeEvent(QCloseEvent* event) {
    if (running_) {
        // The import ends first; the window closes after it in any case.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace vorlanta::ui
