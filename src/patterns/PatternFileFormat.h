#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <filesystem>
#include <vector>

#include "calc/CurrentPattern.h"

// The two pattern file layouts: the pattern library file (VLP: a vertical and a horizontal cut, two
// records of 4122 bytes) and the three-dimensional pattern file (VL3: 361 records of 1236 bytes, one per
// PHI). Both are fixed-length records only, singles little-endian; every record starts with a 512-byte
// header text in code page 1252, stored scrambled with the installation's PatternScrambleKey.

namespace vorlanta {

inline constexpr int kPatternTextLength = 512;
inline constexpr int kPatternFileRecordLength = 4122; // text, 361 angles, 361 values, 722 reserved bytes
inline constexpr int kPattern3DRecordLength = 1236;   // text, 181 values (THETA 0..180)
inline constexpr int kPatternLibraryFileLength = 2 * kPatternFileRecordLength; // 8,244 bytes
inline constexpr int kPattern3DFileLength = 361 * kPattern3DRecordLength;      // 446,196 bytes

// The scrambler key of a first start (15 letters and digits); the PatternScrambleKey setting holds the
// key in force. Kept in this one place; never logged or shown.
QString DefaultPatternScrambleKey();

// Fixed-size little-endian record access, shared by every reader and writer of pattern files. Offsets are
// bytes from the record's start; an access past the record's end fails (vorlanta::Error) and never reads
// or writes beyond it. The reader does not own the bytes: they must outlive it.
class RecordReader {
public:
    explicit RecordReader(QByteArrayView record);
    float Single(int offset) const;
    QByteArray Bytes(int offset, int length) const;

private:
    QByteArrayView record_;
};

class RecordWriter {
public:
    explicit RecordWriter(int length); // all bytes zero
    void SetSingle(int offset, float value);
    void SetBytes(int offset, QByteArrayView bytes);
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// Repeating-key exclusive or of 8-bit codes: character i (from 1) meets key character (i mod L) + 1.
// Its own inverse. An empty key returns the text unchanged.
QByteArray ScrambleText(const QByteArray& key, const QByteArray& text);

// True when the last three characters of the name, upper-cased, are "VLP" (a pattern library file);
// any other name is read as a VL3 file.
bool IsPatternLibraryFileName(const QString& fileName);

// Which record a header text belongs to: the vertical record of a library file and every VL3 record
// carry a three-character prefix (code 64) before the scrambled text; the horizontal record none.
enum class PatternRecordKind { LibraryVertical, LibraryHorizontal, ThreeD };

// The header values as the user typed them (trimmed by the builder).
struct PatternHeaderValues {
    QString antennaName;
    QString antennaHeight;       // mm
    QString gain;                // dBi
    QString horizontalBeamwidth; // degrees
    QString verticalBeamwidth;   // degrees
    QString downtilt;            // degrees
    QString frequency;           // MHz
};

// The header line (line 2): the heading for the kind, the nine entries and the end mark, in code 1252;
// 196 characters plus the seven value texts. Fails (vorlanta::Error) for a value that the readers could
// not find again: one holding a marker code (169, 174, 167, 176), a CR or LF, or a blank inside one of the
// values read up to the first blank (the beamwidths, the downtilt, the frequency).
QByteArray BuildHeaderLine(PatternRecordKind kind, const PatternHeaderValues& values);
// The record text before it is scrambled: nine lines, " 1", the header line, the kind letter ("P", or
// "B" for the horizontal record), "0", "360", "0", "1", "Amplituda", "True", each ended by CR LF except
// the last line of a VL3 text; 236 characters plus the value texts (234 for VL3). Fails as
// BuildHeaderLine does.
QByteArray BuildPatternHeaderText(PatternRecordKind kind, const PatternHeaderValues& values);
// The 512 stored bytes of a record text: nine lines, scrambled with key, prefixed for the kind, padded
// with blanks and cut at 512. Fails as BuildHeaderLine does, and when the header line and the CR behind
// it would not fit in the field (more than 308 characters of value text; 311 in a horizontal record).
QByteArray BuildRecordText(PatternRecordKind kind, const PatternHeaderValues& values, const QByteArray& key);
// The header line of a stored 512-byte text (prefix dropped for the kind; unscrambled unless it holds
// "Charakterystyka"; the text after the first CR LF up to the next CR), in code 1252. Fails
// (vorlanta::Error, a sentence on the text alone: callers name the file) when the text holds no CR
// before the line or none after it.
QByteArray ReadHeaderLine(QByteArrayView storedText, PatternRecordKind kind, const QByteArray& key);

// A pattern library file as stored: record 1 the vertical cut, record 2 the horizontal cut.
struct PatternLibraryFile {
    std::array<QByteArray, 2> texts; // the 512 stored bytes of each record
    PatternCut verticalAngles{};
    PatternCut verticalValues{};
    PatternCut horizontalAngles{};
    PatternCut horizontalValues{};
};

// A VL3 file as stored: record k + 1 holds PHI k (its 512 stored bytes and 181 values).
struct Pattern3DFile {
    std::vector<QByteArray> texts = std::vector<QByteArray>(361);
    std::vector<std::array<float, 181>> values = std::vector<std::array<float, 181>>(361);
};

// Reading: the whole file is read and checked before the caller sees anything. A file shorter than its
// records, a value that is not a finite number >= 0, an angle that is not a finite number, something
// other than a regular file (a folder, a FIFO, a device: refused at once, never waited on) or a file that
// cannot be read fails with a vorlanta::Error naming the file; bytes after the last record are not read.
PatternLibraryFile ReadPatternLibraryFile(const std::filesystem::path& path);
Pattern3DFile ReadPattern3DFile(const std::filesystem::path& path);

// Writing, as given (no normalising, no checks of the numbers: the importers check what they write): the
// header values become each record's text, the angles and values are stored as they are, the reserved
// bytes zero. The file is replaced atomically; a header that cannot be stored fails before anything is
// written. A VL3 pattern must have 361 rows.
void WritePatternLibraryFile(const std::filesystem::path& path, const PatternHeaderValues& header,
                             const PatternCut& verticalAngles, const PatternCut& verticalValues,
                             const PatternCut& horizontalAngles, const PatternCut& horizontalValues,
                             const QByteArray& key);
void WritePattern3DFile(const std::filesystem::path& path, const PatternHeaderValues& header,
                        const std::vector<std::array<float, 181>>& values, const QByteArray& key);

} // namespace vorlanta
