/*
 * Lets the user pick either an azimuth and elevation CSV pair or a single MSI file, previews it
 * and turns it into a pattern library file. Each "-->" handler stores the path, loads the text
 * into LoadedImportText, sets MakerSeparatorCode and then calls PreviewMakerFile, which also fills
 * antenna boxes with what it finds. OK reads the paths and header values from the boxes again, so
 * typed entries count like chosen ones. The checks run before RunImport, which asks for the
 * destination and runs the import. Derived windows supply the MSI variant through Variant().
 */
#include "import/ui/MakerImportWindow.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "import/ImportPreview.h"
#include "import/PatternImports.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "platform/ui/Controls.h"

namespace vorlanta::ui {

namespace {

constexpr int kCsvSeparatorCode = 44;

std::filesystem::path PathOf(const QString& text) {
    return std::filesystem::path(text.toStdString());
}

// A named source must be a file before "Destination file" opens.
void CheckSource(const QString& path, const QString& what) {
    // Tested first because there is no path to quote yet: a blank box is reported by its role, for
    // example "No azimuth file is chosen."
    if (path.isEmpty())
        throw Error(QStringLiteral("No %1 is chosen.").arg(what));
    // A folder exists but is not a file, so it gets a different message from a path that leads
    // nowhere.
    if (!QFileInfo(path).isFile())
        throw Error(QFileInfo::exists(path) ? QStringLiteral("%1: this is not a file.").arg(path)
                                            : QStringLiteral("%1: the file does not exist.").arg(path));
}

} // namespace

// Variant() is pure virtual at this level, so this constructor must not call it. A derived
// constructor that starts with an MSI file sets MakerSeparatorCode itself, as frmAndrew does, and
// may move or hide what is placed here.
MakerImportWindow::MakerImportWindow(const WindowServices& services, const QString& name,
                                     const QString& caption, int previewHeight, int previewLines)
    : ImportWindow(services, name, caption, QStringLiteral("Label16"), QStringLiteral("Text14")),
      previewLines_(previewLines) {
    setFixedSize(Twips(6120), Twips(8880));
    int top = 180;
    // The tops run from 180 to 180 + 6 * 420 = 2700, so the last box ends at 3015, just above
    // Frame2 at 3120.
    for (QLineEdit* box : {Text1, Text2, Text3, Text4, Text5, Text6, FrequencyBox}) {
        Place(box, {2580, top, 3300, 315});
        top += 420;
    }

    Frame2 = Make<QGroupBox>(this, QStringLiteral("Frame2"), {120, 3120, 5880, 2040},
                             QStringLiteral("Use type of file"));
    // Option1 and Option2 must keep the same parent: Qt makes sibling radio buttons exclude each
    // other, which is why Command1_Click needs to ask only Option1.
    Option1 = Make<QRadioButton>(Frame2, QStringLiteral("Option1"), {120, 300, 2400, 255},
                                 QStringLiteral("CSV file"));
    Label7 =
        Make<QLabel>(Frame2, QStringLiteral("Label7"), {360, 660, 1300, 255}, QStringLiteral("Azimuth file"));
    Text7 = Make<QLineEdit>(Frame2, QStringLiteral("Text7"), {1680, 630, 3480, 315});
    Command3 =
        Make<QPushButton>(Frame2, QStringLiteral("Command3"), {5220, 630, 495, 315}, QStringLiteral("-->"));
    Label11 = Make<QLabel>(Frame2, QStringLiteral("Label11"), {360, 1080, 1300, 255},
                           QStringLiteral("Elevation file"));
    Text13 = Make<QLineEdit>(Frame2, QStringLiteral("Text13"), {1680, 1050, 3480, 315});
    Command5 =
        Make<QPushButton>(Frame2, QStringLiteral("Command5"), {5220, 1050, 495, 315}, QStringLiteral("-->"));
    Option2 = Make<QRadioButton>(Frame2, QStringLiteral("Option2"), {120, 1440, 2400, 255},
                                 QStringLiteral("MSI file"));
    Label15 = Make<QLabel>(Frame2, QStringLiteral("Label15"), {360, 1680 + 60, 1300, 255},
                           QStringLiteral("File name"));
    Text8 = Make<QLineEdit>(Frame2, QStringLiteral("Text8"), {1680, 1680, 3480, 315});
    Command4 =
        Make<QPushButton>(Frame2, QStringLiteral("Command4"), {5220, 1680, 495, 315}, QStringLiteral("-->"));

    PlacePreview(120, 5280, 5775, previewHeight, QStringLiteral("Preview file:"));
    Place(Command1, {1560, 8280, 1215, 420});
    Place(Command2, {3360, 8280, 1215, 420});

    connect(Command1, &QPushButton::clicked, this, guard_.slot([this] { Command1_Click(); }));
    connect(Command3, &QPushButton::clicked, this, guard_.slot([this] { Command3_Click(); }));
    connect(Command5, &QPushButton::clicked, this, guard_.slot([this] { Command5_Click(); }));
    connect(Command4, &QPushButton::clicked, this, guard_.slot([this] { Command4_Click(); }));
}

void MakerImportWindow::PreviewMakerFile(PreviewKind kind) {
    const QStringList lines =
        ImportPreviewLines(LoadedImportText, static_cast<char>(MakerSeparatorCode), previewLines_);
    // The pick-up reads the file's own lines (before the columns are laid out).
    const QStringList raw = ImportPreviewLines(LoadedImportText, '\n', previewLines_);
    PickedUpHeader header;
    for (int i = 0; i < raw.size(); ++i) {
        // The second argument is false for RFS, whose gain is taken as it stands, and true for the
        // other variants.
        if (kind == PreviewKind::Msi)
            PickUpMsiLine(raw[i], Variant() != MsiVariant::Rfs, RegionalDecimalSeparator(), header);
        else
            PickUpMakerCsvLine(raw[i], i, kind == PreviewKind::AzimuthCsv, QChar(MakerSeparatorCode), header);
    }
    // A value the file does not give leaves its box alone, so a typed entry, or the name taken
    // from the file name, survives.
    if (header.antennaName)
        Text1->setText(*header.antennaName);
    if (header.frequency)
        FrequencyBox->setText(*header.frequency);
    if (header.gain)
        Text3->setText(*header.gain);
    ShowPreview(lines);
}

void MakerImportWindow::Command3_Click() {
    const std::optional<QString> path = ChooseSource(QStringLiteral("Excel file - CSV|*.csv"));
    if (!path)
        return;
    Text7->setText(*path);
    // Only the MSI path is dropped. The elevation path stays, because a CSV import needs both
    // files of the pair.
    Text8->clear();
    if (!LoadSource(*path))
        return;
    // Set after a successful read and before the preview: a failed read leaves the old text with
    // its own separator, and PreviewMakerFile splits the columns by this code.
    MakerSeparatorCode = kCsvSeparatorCode;
    // Must precede the preview, so that an antenna name found inside the file replaces the one
    // derived from the file name.
    Text1->setText(AntennaNameFromFileName(*path));
    PreviewMakerFile(PreviewKind::AzimuthCsv);
}

void MakerImportWindow::Command5_Click() {
    const std::optional<QString> path = ChooseSource(QStringLiteral("Excel file - CSV|*.csv"));
    if (!path)
        return;
    Text13->setText(*path);
    Text8->clear();
    if (!LoadSource(*path))
        return;
    MakerSeparatorCode = kCsvSeparatorCode;
    Text1->setText(AntennaNameFromFileName(*path));
    PreviewMakerFile(PreviewKind::ElevationCsv);
}

void MakerImportWindow::Command4_Click() {
    const std::optional<QString> path = ChooseSource(QStringLiteral("MSI file - MSI|*.msi"));
    if (!path)
        return;
    Text8->setText(*path);
    // An MSI file stands alone, so both paths of the CSV pair go.
    Text7->clear();
    Text13->clear();
    if (!LoadSource(*path))
        return;
    // Asked at each choice, not once, because the variant can change while the window is open, as
    // when frmAndrew enters RFS mode.
    MakerSeparatorCode = MsiSeparatorCode(Variant());
    PreviewMakerFile(PreviewKind::Msi);
}

void MakerImportWindow::Command1_Click() {
    // The option button decides which boxes count, not which of them are filled.
    const bool csv = Option1->isChecked();
    const QString azimuth = Text7->text().trimmed();
    const QString elevation = Text13->text().trimmed();
    const QString msi = Text8->text().trimmed();
    const PatternHeaderValues header = HeaderValues();
    // Everything that can be refused early is checked here, so the user is not asked for a
    // destination first and the window keeps its entries.
    try {
        if (csv) {
            CheckSource(azimuth, QStringLiteral("azimuth file"));
            CheckSource(elevation, QStringLiteral("elevation file"));
        } else {
            CheckSource(msi, QStringLiteral("MSI file"));
        }
        CheckHeaderValues(ImportedFileKind::Library, header);
    } catch (const Error& error) {
        RefuseImport(error.description());
        return;
    }
    const char separator = static_cast<char>(MakerSeparatorCode);
    const int headerLines = MsiHeaderLines(Variant());
    const QString formatName = MsiFormatName(Variant());
    // The lambda borrows the locals above by reference, which holds because RunImport calls it
    // before returning.
    RunImport(ImportedFileKind::Library, [&](const QString& destination) {
        if (csv)
            ImportMakerCsvPair(PathOf(azimuth), PathOf(elevation), PathOf(destination), header, separator,
                               key_);
        else
            ImportMsiFile(PathOf(msi), PathOf(destination), header, headerLines, separator, key_, formatName);
    });
}

} // namespace vorlanta::ui
