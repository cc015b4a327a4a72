#pragma once

#include "import/ui/ImportWindow.h"

class QProgressBar;

namespace vorlanta::ui {

// "Import VRP file": a CSV of angle, HRP and VRP becomes a pattern library file, a CSV of F(THETA, PHI) a
// three-dimensional pattern file. The separator boxes change the program's CSV separator (in memory only)
// for every later CSV export and import.
class frmImportVRP : public ImportWindow {
    Q_OBJECT
public:
    explicit frmImportVRP(const WindowServices& services);

    void Command1_Click(); // OK
    void Command3_Click(); // "-->" of the HRP/VRP CSV
    void Command4_Click(); // "-->" of the F(THETA,PHI) CSV
    void PreviewImportFile();
    int Text12_KeyPress(int KeyAscii);
    int Text11_KeyPress(int KeyAscii);
    void Text11_LostFocus();

    QLabel* Label7 = nullptr;
    QLineEdit* Text7 = nullptr;
    QPushButton* Command3 = nullptr;
    QLabel* Label35 = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* Text8 = nullptr;
    QPushButton* Command4 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

private:
    void ShowSeparator(int code);
    int& SeparatorCode() const;
};

// The "New radiation pattern - Import" entry: the window, opened or brought forward.
frmImportVRP& ShowImportVrpWindow(const WindowServices& services);

} // namespace vorlanta::ui
