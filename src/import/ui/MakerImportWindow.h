#pragma once

#include "import/MakerImport.h"
#include "import/ui/ImportWindow.h"

class QGroupBox;
class QRadioButton;

namespace vorlanta::ui {

// The design the two maker windows share: the file choice (a CSV pair or an MSI file), the preview that
// picks the antenna's name, frequency and gain up from the chosen file, and OK.
class MakerImportWindow : public ImportWindow {
    Q_OBJECT
public:
    // The column separator of the preview and the import, set by the file choice.
    int MakerSeparatorCode = 44;

    void Command1_Click(); // OK
    void Command3_Click(); // "-->" of the azimuth file
    void Command5_Click(); // "-->" of the elevation file
    void Command4_Click(); // "-->" of the MSI file

    QGroupBox* Frame2 = nullptr;     // "Use type of file"
    QRadioButton* Option1 = nullptr; // "CSV file"
    QLabel* Label7 = nullptr;
    QLineEdit* Text7 = nullptr; // azimuth file
    QPushButton* Command3 = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* Text13 = nullptr; // elevation file
    QPushButton* Command5 = nullptr;
    QRadioButton* Option2 = nullptr; // "MSI file"
    QLabel* Label15 = nullptr;
    QLineEdit* Text8 = nullptr; // MSI file
    QPushButton* Command4 = nullptr;

protected:
    // previewHeight: twips; the preview shows previewLines lines.
    MakerImportWindow(const WindowServices& services, const QString& name, const QString& caption,
                      int previewHeight, int previewLines);

    // The MSI variant the window reads now.
    virtual MsiVariant Variant() const = 0;

    enum class PreviewKind { AzimuthCsv, ElevationCsv, Msi };
    void PreviewMakerFile(PreviewKind kind);

private:
    int previewLines_;
};

} // namespace vorlanta::ui
