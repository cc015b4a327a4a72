#pragma once

#include <QByteArray>
#include <filesystem>

#include "import/CsvPatternImport.h"
#include "import/MakerImport.h"
#include "import/PatternImportWriter.h"

// The imports from source file to pattern file, as the import windows' OK runs them: the sources read
// and checked whole in memory, the destination written only when all of it succeeded (replaced
// atomically, untouched otherwise). Failures: WrongImportData for an unexpected angle, else a
// vorlanta::Error whose description names the file and line.

namespace vorlanta {

using SourcePath = std::filesystem::path;

// HRP/VRP CSV to a pattern library file.
void ImportHrpVrpFile(const SourcePath& source, const SourcePath& destination,
                      const PatternHeaderValues& header, char separator, const QByteArray& key);
// F(THETA, PHI) CSV to a VL3 file.
void ImportThreeDFile(const SourcePath& source, const SourcePath& destination,
                      const PatternHeaderValues& header, char separator, const QByteArray& key,
                      const ImportProgress& progress = {});
// A maker's azimuth and elevation CSV pair to a pattern library file; the azimuth file is read and
// checked whole before the elevation file.
void ImportMakerCsvPair(const SourcePath& azimuth, const SourcePath& elevation, const SourcePath& destination,
                        const PatternHeaderValues& header, char separator, const QByteArray& key);
// An MSI file to a pattern library file.
void ImportMsiFile(const SourcePath& source, const SourcePath& destination, const PatternHeaderValues& header,
                   int headerLines, char separator, const QByteArray& key,
                   const QString& formatName = QString());

} // namespace vorlanta
