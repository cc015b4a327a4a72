/*
 * Chains header check, reading, parsing and writing into one call for each kind of import. The
 * header is checked first, so a text that cannot be written is refused before a source is opened,
 * and the destination is not touched until parsing has returned complete tables. There is no error
 * handling here: an exception from any step passes straight to the caller and skips the write.
 */
#include "import/PatternImports.h"

#include "import/ImportSource.h"

namespace vorlanta {

void ImportHrpVrpFile(const SourcePath& source, const SourcePath& destination,
                      const PatternHeaderValues& header, char separator, const QByteArray& key) {
    CheckHeaderValues(ImportedFileKind::Library, header);
    const QByteArray text = ReadImportSource(source);
    const ImportTables tables = ReadHrpVrpCsv(text, SourceName(source), separator);
    WriteImportedLibraryFile(destination, header, tables, key);
}

void ImportThreeDFile(const SourcePath& source, const SourcePath& destination,
                      const PatternHeaderValues& header, char separator, const QByteArray& key,
                      const ImportProgress& progress) {
    CheckHeaderValues(ImportedFileKind::ThreeD, header);
    const QByteArray text = ReadImportSource(source);
    const Import3DTable table = ReadThreeDCsv(text, SourceName(source), separator, progress);
    WriteImported3DFile(destination, header, table, key);
}

void ImportMakerCsvPair(const SourcePath& azimuth, const SourcePath& elevation, const SourcePath& destination,
                        const PatternHeaderValues& header, char separator, const QByteArray& key) {
    CheckHeaderValues(ImportedFileKind::Library, header);
    ImportTables tables;
    // The bytes are a temporary that lives until this statement ends, long enough for the view
    // ReadMakerCsv works on; the returned cut holds its own numbers. The two cuts are scaled
    // separately, each to its own maximum.
    tables.ImportHrp =
        ReadMakerCsv(ReadImportSource(azimuth), SourceName(azimuth), separator, MakerCsvKind::Azimuth);
    tables.ImportVrp =
        ReadMakerCsv(ReadImportSource(elevation), SourceName(elevation), separator, MakerCsvKind::Elevation);
    WriteImportedLibraryFile(destination, header, tables, key);
}

void ImportMsiFile(const SourcePath& source, const SourcePath& destination, const PatternHeaderValues& header,
                   int headerLines, char separator, const QByteArray& key, const QString& formatName) {
    CheckHeaderValues(ImportedFileKind::Library, header);
    const QByteArray text = ReadImportSource(source);
    const ImportTables tables = ReadMsiFile(text, SourceName(source), headerLines, separator, formatName);
    WriteImportedLibraryFile(destination, header, tables, key);
}

} // namespace vorlanta
