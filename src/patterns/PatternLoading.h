#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "calc/CurrentPattern.h"
#include "patterns/PatternHeaderTexts.h"
#include "patterns/PatternLookup.h"

namespace vorlanta {

namespace db {
class Database;
}

// The header values a header line states, as the scan of its entries finds them; an entry the line does
// not hold stays empty. Numbers are read as the user typed them (a comma counts as the decimal point).
struct PatternHeaderScan {
    std::optional<QString> antennaName;
    std::optional<float> antennaHeight;       // mm
    std::optional<float> gain;                // dBi
    std::optional<float> horizontalBeamwidth; // degrees
    std::optional<float> verticalBeamwidth;   // degrees
    std::optional<float> downtilt;            // degrees
    std::optional<float> frequency;           // MHz
    // Whether the gain entry states a number: an entry whose value is empty or not a number reads as a
    // gain of 0 above, which is no gain the antenna has.
    bool gainIsNumber = false;
};

// Whether a header value states a number as the readers take it (blanks skipped, the first comma as the
// decimal point, a leading number within the range of a single); units behind the number do not count.
bool IsHeaderNumber(const QString& value);

// Takes a header line apart (the line as ReadHeaderLine gives it, decoded from code page 1252): from the
// first "Antenna name" on, entry by entry while 30 characters or more are left. A line without "Antenna
// name" states nothing. Fails (vorlanta::Error) when an entry lacks the separators (code 174) that part
// its name, fixed field and value.
PatternHeaderScan ScanPatternHeader(const QString& headerLine);

// The header values of a pattern file (record 1's header line, scanned), looked up as LoadPatternFile
// does. Not found: nullopt. A file that cannot be read or taken apart fails (vorlanta::Error naming it).
std::optional<PatternHeaderScan> ReadPatternFileHeader(const QString& fileName, const PatternPlaces& places,
                                                       const QByteArray& key);

// Whether a source takes the gain of this pattern file from the file's header: every pattern file but a
// user pattern (its name, upper-cased, contains "USER.VLP"), whose gain is the user's.
bool GainComesFromHeader(const QString& fileName);

// Whether a source cannot be computed with this pattern file because the file is found, its gain comes
// from its header and the header states no readable gain. A file that cannot be read is not judged here
// (false): its load reports it.
bool PatternFileStatesNoGain(const QString& fileName, const PatternPlaces& places, const QByteArray& key);

enum class PatternFileLoad {
    Loaded,
    NotFound,
    // A pattern file whose gain comes from its header, which states no readable gain: computed, it would
    // radiate with 0 dBi. Nothing is changed, as for a file not found.
    WithoutGain,
};

// Loads a pattern file into `pattern`: a library file into VrpTable and HrpTable, a VL3 file into
// Pattern3DTable, and the header values from the header line of record 1 (all seven reset first, then
// set from what the line states). With sourceOrder above 0 and a project the pattern is also embedded in
// `project` (the working copy): the first HRP_VRP_header row with Kol = sourceOrder reused (or one added)
// and its seven fields set to the header values, every HRP_VRP row with that Kol replaced by the 722 or
// 65,341 rows of the pattern, in one transaction. The whole file is read and checked before anything
// changes. Not found: false, nothing changed, no message. A file that cannot be read or taken apart, or
// a refused database write, fails (vorlanta::Error naming the file) with `pattern`, the texts and the
// project as they were. True: the tables hold the file's pattern (not yet marked as any source's: the
// caller calls SetSource), texts.PatternHeaderText == texts.PatternHeaderSaved. A pattern file that
// states no readable gain where the source takes its gain from (PatternFileStatesNoGain) is not loaded:
// WithoutGain, nothing changed.
PatternFileLoad TryLoadPatternFile(const QString& fileName, int sourceOrder, PatternMemory& pattern,
                                   PatternHeaderTexts& texts, const PatternPlaces& places,
                                   const QByteArray& key, db::Database* project = nullptr);
// TryLoadPatternFile, true when the pattern was loaded.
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
