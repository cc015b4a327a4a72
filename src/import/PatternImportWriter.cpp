/*
 * Checks the header texts of an import, scales its tables and hands both to the pattern file
 * format for writing; it also supplies the file names, filters and messages that go with an
 * import. The write functions check the header again but do not scale, so a reader must have run
 * NormaliseToMaximum on its tables first. ImportedFileKind selects between the two outputs
 * throughout: the room for header texts, the extension, the filter and the success message.
 */
#include "import/PatternImportWriter.h"

#include "patterns/PatternLoading.h"
#include "platform/Error.h"
#include "platform/Text.h"

namespace vorlanta {

namespace {

constexpr int kCutPoints = 361;

// The record text of a library file's vertical record holds a 3-character prefix and 239 characters
// beside the values; a VL3 record 237.
constexpr int kLibraryFixedLength = 239;
constexpr int k3DFixedLength = 237;

// Measures bytes of the converted and trimmed text, so blanks around a value use up no room: "
// Dipole " counts 6.
int ValueLength(const QString& value) {
    return static_cast<int>(ToWindows1252(value.trimmed()).size());
}

} // namespace

int HeaderValueRoom(ImportedFileKind kind) {
    return kPatternTextLength - (kind == ImportedFileKind::Library ? kLibraryFixedLength : k3DFixedLength);
}

// Runs from the cheapest test to the strictest. The line built at the end is thrown away: the call
// is made for the exceptions it raises, and the library record kind serves for both kinds of file.
void CheckHeaderValues(ImportedFileKind kind, const PatternHeaderValues& values) {
    const int length = ValueLength(values.antennaName) + ValueLength(values.antennaHeight) +
                       ValueLength(values.gain) + ValueLength(values.horizontalBeamwidth) +
                       ValueLength(values.verticalBeamwidth) + ValueLength(values.downtilt) +
                       ValueLength(values.frequency);
    // Texts that fill the room exactly are accepted: for a library file 273 characters pass and
    // 274 are refused.
    if (length > HeaderValueRoom(kind))
        throw Error(QStringLiteral("Antenna texts too long for the file header."));
    // A source using the file takes its gain from the header: without a number there it would be
    // computed with 0 dBi.
    if (!IsHeaderNumber(values.gain.trimmed()))
        throw Error(
            QStringLiteral("The antenna gain is missing: \"Antenna gain [dBi]\" must hold a number."));
    // The format refuses what its readers could not find again (markers, line ends, blanks in figures).
    BuildHeaderLine(PatternRecordKind::LibraryVertical, values);
}

// "AB/12: x" becomes "AB_12_ x.vlp" for a library file. Each forbidden character is replaced one
// for one, so the length of the name is kept. An empty name also meets the test for dots, with 0
// equal to 0.
QString ProposedFileName(const QString& antennaName, ImportedFileKind kind) {
    QString name = antennaName.trimmed();
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        if (u < 32 || u == 127 || u == u'\\' || u == u'/' || u == u':' || u == u'*' || u == u'?' ||
            u == u'"' || u == u'<' || u == u'>' || u == u'|')
            c = QLatin1Char('_');
    }
    // "." and ".." would name a folder.
    if (name.count(QLatin1Char('.')) == name.size())
        name.clear();
    return name + (kind == ImportedFileKind::Library ? QStringLiteral(".vlp") : QStringLiteral(".vl3"));
}

// Description and pattern are separated by "|". The extensions have to agree with those in
// ProposedFileName and with the ones ImportWindow::RunImport appends.
QString DestinationFilter(ImportedFileKind kind) {
    return kind == ImportedFileKind::Library ? QStringLiteral("File with HRP and VRP - VLP|*.vlp")
                                             : QStringLiteral("F(THETA,PHI) file - VL3|*.vl3");
}

// A table without a value above 0 returns 0, which NormaliseToMaximum refuses. A NaN entry is
// passed over, because its comparison is false.
double LargestEntry(const PatternCut& table) {
    double largest = 0.0;
    for (const float value : table)
        if (value > largest)
            largest = value;
    return largest;
}

void NormaliseToMaximum(PatternCut& table, double largest, const QString& sourceName, const char* column) {
    // Written as a negated comparison so that a NaN is refused together with 0 and negative
    // values.
    if (!(largest > 0.0))
        throw Error(QStringLiteral("%1: the %2 has no value above 0 and cannot be scaled to 1.")
                        .arg(sourceName, QLatin1String(column)));
    // The division runs in double and is rounded once when stored: with a largest value of 5, an
    // entry of 2.5 becomes 0.5. Index 360 is divided too, so it must be filled before the call.
    for (float& value : table)
        value = static_cast<float>(value / largest);
}

void NormaliseToMaximum(Import3DTable& table, double largest, const QString& sourceName) {
    if (!(largest > 0.0))
        throw Error(QStringLiteral("%1: the pattern has no value above 0 and cannot be scaled to 1.")
                        .arg(sourceName));
    // largest is taken as given and not compared with the table; a value smaller than the true
    // maximum would leave entries above 1.
    for (auto& row : table)
        for (float& value : row)
            value = static_cast<float>(value / largest);
}

void WriteImportedLibraryFile(const std::filesystem::path& path, const PatternHeaderValues& header,
                              const ImportTables& tables, const QByteArray& key) {
    CheckHeaderValues(ImportedFileKind::Library, header);
    PatternCut angles{};
    // Both records use the same angle column, 0 to 360 in steps of 1, so one array serves for the
    // two.
    for (int k = 0; k < kCutPoints; ++k)
        angles[k] = static_cast<float>(k);
    // The vertical cut goes first. Both cuts have the same type, so swapping them would compile
    // and exchange the two patterns in the file.
    WritePatternLibraryFile(path, header, angles, tables.ImportVrp, angles, tables.ImportHrp, key);
}

void WriteImported3DFile(const std::filesystem::path& path, const PatternHeaderValues& header,
                         const Import3DTable& table, const QByteArray& key) {
    CheckHeaderValues(ImportedFileKind::ThreeD, header);
    WritePattern3DFile(path, header, table, key);
}

QString ImportSuccessMessage(ImportedFileKind kind, const QString& path) {
    // The three-dimensional message keeps the spelling users know it by.
    return (kind == ImportedFileKind::Library ? QStringLiteral("Operation is successful")
                                              : QStringLiteral("Operation is succesful")) +
           QStringLiteral("\rFile name - ") + path;
}

// Meant for a plain Error. WrongImportData carries its own "operation canceled" wording, and
// RunImport shows that text without passing it through here.
QString ImportFailureMessage(const QString& description) {
    return QStringLiteral("Operation canceled!\r") + description;
}

} // namespace vorlanta
