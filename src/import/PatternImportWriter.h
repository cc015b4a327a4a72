#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <filesystem>
#include <vector>

#include "calc/CurrentPattern.h"
#include "patterns/PatternFileFormat.h"

// The common end of every pattern import: the header values checked against the room of the record
// text, the tables divided by their largest value, the file written through the pattern file format, and
// the name proposed for it.

namespace vorlanta {

// The two cuts of a pattern library file as an import builds them: index = angle in whole degrees, 360
// repeating 0. ImportVrp follows the vertical index convention (0 front horizon, 90 straight down).
struct ImportTables {
    PatternCut ImportHrp{};
    PatternCut ImportVrp{};
};

// The F(THETA, PHI) table of a three-dimensional import: row PHI 0..360, THETA 0..180.
using Import3DTable = std::vector<std::array<float, 181>>;

enum class ImportedFileKind { Library, ThreeD };

// The seven value texts together may hold this many characters (code page 1252) so that the whole record
// text fits its 512-byte field: 273 for a pattern library file, 275 for a VL3 file.
int HeaderValueRoom(ImportedFileKind kind);

// Checks, before anything is chosen or read, that the header values can be written: they fit
// (HeaderValueRoom; else "Antenna texts too long for the file header."), the gain is a number (the
// sources that use the file take it from there) and they hold nothing the header cannot represent (the
// format's own refusals). Fails with a vorlanta::Error.
void CheckHeaderValues(ImportedFileKind kind, const PatternHeaderValues& values);

// The name proposed in "Destination file": the antenna name trimmed, each path separator and each
// character not allowed in a file name ('\\', '/', ':', '*', '?', '"', '<', '>', '|' and control codes)
// as "_", then ".vlp" or ".vl3". A name that is empty or only dots gives the extension alone.
QString ProposedFileName(const QString& antennaName, ImportedFileKind kind);

// The filter and default extension of "Destination file".
QString DestinationFilter(ImportedFileKind kind);

// Divides every entry by the largest one (found from 0 up; the largest entry becomes 1), each stored as
// single precision. largest: the largest value as the import compared it (double precision for the
// maker CSV pair); 0 or less cannot be divided and fails ("<file>: ... no value above 0").
void NormaliseToMaximum(PatternCut& table, double largest, const QString& sourceName, const char* column);
void NormaliseToMaximum(Import3DTable& table, double largest, const QString& sourceName);
// The largest entry from 0 up (an entry replaces the running largest only when greater).
double LargestEntry(const PatternCut& table);

// Writes a pattern library file: record 1 from ImportVrp, record 2 from ImportHrp, angle k = k, the
// tables as given (normalised by the caller). Replaces the file atomically; fails with nothing written.
void WriteImportedLibraryFile(const std::filesystem::path& path, const PatternHeaderValues& header,
                              const ImportTables& tables, const QByteArray& key);
// Writes a VL3 file from the 361 normalised rows.
void WriteImported3DFile(const std::filesystem::path& path, const PatternHeaderValues& header,
                         const Import3DTable& table, const QByteArray& key);

// "Operation is successful" (library file) or "Operation is succesful" (VL3 file), CR, "File name - "
// and the path.
QString ImportSuccessMessage(ImportedFileKind kind, const QString& path);
// "Operation canceled!", CR and the description.
QString ImportFailureMessage(const QString& description);

} // namespace vorlanta
