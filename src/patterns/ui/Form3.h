#pragma once

#include <QString>
#include <QWidget>
#include <filesystem>

#include "platform/ui/HandlerGuard.h"
#include "program/ui/WindowServices.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace vorlanta::ui {

class CanvasWidget;

// The pattern window "HRP / VRP": the current source's pattern, or any pattern library file the user
// browses to, as a polar chart of the horizontal cut and a chart of the vertical cut with the header
// values beside them. From it the user assigns a library file to the current source ("Select"), exports
// the shown pattern ("Export to CSV", Command2 with Shift held), clears the source's pattern file ("HRP
// and VRP unknown"), opens the 3D view of a three-dimensional pattern and copies the charts (the "Copy"
// button or any key).
//
// Built anew at every opening (OpenPatternWindow); modeless; deletes itself when it closes. Picture1 is a
// square of 2h twips, h = (window height - 600) / 2, drawn in a scale of 2h units with y growing upwards.
// The folder, file and drive lists lie over the picture's right half, below the info table.
class Form3 : public QWidget {
    Q_OBJECT
public:
    explicit Form3(const WindowServices& services);
    ~Form3() override;

    // Chart mode: 1 horizontal cut polar and vertical cut cartesian, 2 both polar, 0 nothing drawn yet.
    int SzerokoscPicture2 = 0;
    // The header line of the pattern file last read for display in this window; "" when the shown
    // pattern was not read from a file.
    QString TytWykres;

    // The opening: the current source's pattern (embedded, else its file), the lists at its folder.
    void Opening();
    void File1_Click();      // previews the file selected in File1
    void Picture1_MouseUp(); // switches the chart mode
    void Command2_Click();   // "Select" or "Export to CSV", whichever the caption shows
    void Command4_Click();   // "HRP and VRP unknown"
    void CopyPicture();      // "Copy", or a key on the window

    // The folder the folder list shows (and the file list lists).
    QString FolderShown() const;
    // Points the folder list (and with it the file list) at a folder; false when it cannot be read.
    bool ShowFolder(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double HalfSide() const; // h, in twips
    void PlaceControls();
    void DrawLayout(bool polarVertical); // mode 1: false, mode 2: true
    void DrawInfoTable();
    void DrawTitle(double y);
    void FillFileList();
    void SelectFileEntry(const QString& fileName);
    void ExportToCsv();
    void SelectFile();
    void DriveChanged(int index);

    WindowServices services_;
    HandlerGuard guard_;
    int screenHeightTwips_ = 0;
    QString folder_;
    bool fillingLists_ = false;
    int previews_ = 0; // files read by File1_Click

    CanvasWidget* Picture1 = nullptr;
    QPushButton* Command1 = nullptr; // "Copy"
    QPushButton* Command2 = nullptr; // "Select" / "Export to CSV"
    QPushButton* Command3 = nullptr; // "Cancel"
    QPushButton* Command4 = nullptr; // "HRP and VRP unknown"
    QPushButton* Command5 = nullptr; // "3D view"
    QLabel* Label1 = nullptr;        // "File : "
    QListWidget* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    QComboBox* Drive1 = nullptr;
};

// "Show / Set VLP File": discards an open pattern window and opens a new one for the current source.
Form3& OpenPatternWindow(const WindowServices& services);

} // namespace vorlanta::ui
