#pragma once

#include <QByteArray>
#include <QString>

#include "calc/CurrentPattern.h"
#include "patterns/PatternHeaderTexts.h"
#include "patterns/PatternLookup.h"

namespace vorlanta {

namespace db {
class Database;
}

// Loads a pattern file into `pattern`: a library file into VrpTable and HrpTable, a VL3 file into
// Pattern3DTable, and the header values from the header line of record 1 (all seven reset first). With
// sourceOrder above 0 the pattern is also embedded in `project` (the working copy): the HRP_VRP_header
// row with Kol = sourceOrder reused or added and its fields set, every HRP_VRP row with that Kol replaced
// by the 722 or 65,341 rows of the pattern, in one transaction. The whole file is read and checked before
// anything changes. Not found: false, nothing changed, no message. A file that cannot be read or taken
// apart fails (vorlanta::Error naming the file) with `pattern`, the texts and the project as they were.
// True: the tables hold the file's pattern (not yet marked as any source's: the caller calls
// SetSource), texts.PatternHeaderText == texts.PatternHeaderSaved.
bool LoadPatternFile(const QString& fileName, int sourceOrder, PatternMemory& pattern,
                     PatternHeaderTexts& texts, const PatternPlaces& places, const QByteArray& key,
                     db::Database* project = nullptr);

// Reads a pattern file for the charts: the four chart copies and both header texts; a VL3 file also
// replaces Pattern3DTable, PatternGain and PatternHorizontalBeamwidth (and so forgets whose pattern the
// memory holds). Not found: false, nothing changed. A file that cannot be read fails (vorlanta::Error)
// with nothing changed.
bool ReadPatternForDisplay(const QString& fileName, PatternMemory& pattern, PatternHeaderTexts& texts,
                           const PatternPlaces& places, const QByteArray& key);

} // namespace vorlanta
