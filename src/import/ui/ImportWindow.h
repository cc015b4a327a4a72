#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>

#include "import/PatternImportWriter.h"
#include "platform/ui/HandlerGuard.h"
#include "program/ui/WindowServices.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vorlanta::ui {

// What the three import windows share: the seven antenna boxes that become the file's header, the
// fixed-pitch preview, the hidden separator frame, OK and Cancel, and the OK step's course (sources
// checked, "Destination file", the import, its message, the window closed). Modeless; deletes itself
// when it closes; a close asked for while an import runs waits for its end.
class ImportWindow : public QWidget {
    Q_OBJECT
public:
    ~ImportWindow() override;

    // The seven header values as the boxes hold them (trimmed by the writer).
    PatternHeaderValues HeaderValues() const;
    // The file text last chosen through a "-->" button.
    QByteArray LoadedImportText;
    // Whether an import is running (OK and Cancel are disabled meanwhile).
    bool ImportRunning() const { return running_; }

protected:
    // name: the program name; frequencyLabel/frequencyBox: "Label15"/"Text13" or "Label16"/"Text14".
    ImportWindow(const WindowServices& services, const QString& name, const QString& caption,
                 const QString& frequencyLabel, const QString& frequencyBox);

    // Places the preview and its caption (twips).
    void PlacePreview(int left, int top, int width, int height, const QString& caption);
    // Shows the preview lines.
    void ShowPreview(const QStringList& lines);
    // Makes the preview tall enough for `lines` lines of its font, once the window is laid out: the
    // controls below it move down and the window grows by as much.
    void FitPreviewToLines(int lines);

    // The OK step once the sources are known to exist: "Destination file" for kind (cancelled: nothing
    // happens, the window stays), then import(destination) under the hourglass, its message, and the
    // window closed. Failures of the import: "Wrong data - operation canceled!" or "Operation canceled!"
    // and the description.
    void RunImport(ImportedFileKind kind, const std::function<void(const QString& destination)>& import);
    // Reports a failure found before "Destination file": "Operation canceled!", CR, the description; the
    // window stays open with its texts.
    void RefuseImport(const QString& description);
    // A "-->" button: the open dialog "Select import file" with filter; nullopt when cancelled.
    std::optional<QString> ChooseSource(const QString& filter);
    // Reads path into LoadedImportText; false (silently, LoadedImportText unchanged) when it cannot.
    bool LoadSource(const QString& path);
    // Shows a message over this window with the program's title.
    void Say(const QString& text);

    void closeEvent(QCloseEvent* event) override;

    WindowServices services_;
    HandlerGuard guard_;
    QByteArray key_;

public:
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* FrequencyLabel = nullptr;  // Label15 or Label16
    QLineEdit* Text1 = nullptr;        // antenna name
    QLineEdit* Text2 = nullptr;        // height, mm
    QLineEdit* Text3 = nullptr;        // gain, dBi
    QLineEdit* Text4 = nullptr;        // horizontal beamwidth
    QLineEdit* Text5 = nullptr;        // vertical beamwidth
    QLineEdit* Text6 = nullptr;        // downtilt
    QLineEdit* FrequencyBox = nullptr; // Text13 or Text14, MHz
    QLabel* Label10 = nullptr;         // the preview
    QLabel* Label12 = nullptr;         // its caption
    QGroupBox* Frame1 = nullptr;       // "Character used as columns separator"
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    QLineEdit* Text11 = nullptr;     // separator code
    QLineEdit* Text12 = nullptr;     // separator character
    QPushButton* Command1 = nullptr; // "OK"
    QPushButton* Command2 = nullptr; // "Cancel"

private:
    bool running_ = false;
};

} // namespace vorlanta::ui
