/*
 * Reads and writes antenna patterns as fixed-length binary records: a text field followed by
 * little-endian 32-bit floats. A library file holds two records, the vertical cut and then the
 * horizontal one; a three-dimensional file holds 361, one per PHI. Reading slices the leading
 * bytes of the file into records and checks the numbers, but leaves the text field as stored until
 * ReadHeaderLine is called on it with the matching kind and key. Writing builds the header line,
 * the header text and the scrambled, padded field, adds the numbers and writes the file in one
 * step at the end. Both directions share the offsets and the scrambling, so a layout change must
 * reach both.
 */
#include "patterns/PatternFileFormat.h"

#include <QtEndian>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace vorlanta {

namespace {

constexpr char kCr = '\r';
// The four marks are single bytes above 127. The cast gives them the same char value as the bytes
// of a converted text, so comparisons hold whether char is signed or not.
constexpr char kEntryMark = static_cast<char>(169);  // opens the heading and every entry
constexpr char kPartMark = static_cast<char>(174);   // separates the parts of an entry
constexpr char kDegreeSign = static_cast<char>(176); // follows angle values
constexpr char kEndMark = static_cast<char>(167);    // opens the end mark
constexpr char kPrefixCharacter = static_cast<char>(64);
constexpr int kPrefixLength = 3;
constexpr int kCutPoints = 361;
constexpr int kThetaPoints = 181;
// The header line without its seven value texts: heading, entry names, separators, units, end mark.
constexpr int kHeaderLineFixedLength = 196;

// Offsets within a record.
constexpr int kAnglesOffset = kPatternTextLength;               // library record: 361 angles
// Angles and values lie in two separate blocks, not in pairs: the value of point i is stored 4 *
// 361 = 1444 bytes after its angle.
constexpr int kValuesOffset = kAnglesOffset + 4 * kCutPoints;   // library record: 361 values
constexpr int kReservedOffset = kValuesOffset + 4 * kCutPoints; // library record: 722 zero bytes
constexpr int k3DValuesOffset = kPatternTextLength;             // VL3 record: 181 values
// The reserved words take 2 bytes a point, 2 * 361 = 722. An offset changed without the record
// length stops the build here.
static_assert(kReservedOffset + 2 * kCutPoints == kPatternFileRecordLength);
static_assert(k3DValuesOffset + 4 * kThetaPoints == kPattern3DRecordLength);

// BuildHeaderLine opens both of its headings with this word, and ReadHeaderLine takes its presence
// as the sign of an unscrambled text. Rewording the headings would break that test.
const QByteArray kPlainMark = QByteArrayLiteral("Charakterystyka");

// Writer and reader must agree on this: the prefix is not scrambled, and the key starts to count
// behind it, so a wrong kind shifts the key by three characters.
bool HasPrefix(PatternRecordKind kind) {
    return kind != PatternRecordKind::LibraryHorizontal;
}

using files::PathText;

// Both texts go into one arg call, which fills the places together; a "%2" within the path is
// therefore not taken for a place to fill.
[[noreturn]] void FailReading(const std::filesystem::path& path, const QString& reason) {
    throw Error(QStringLiteral("The pattern file '%1' cannot be read. %2").arg(PathText(path), reason));
}

// Takes the error number as an argument so that callers read errno right after the failed call,
// before another call can change it.
QString SystemReason(int error) {
    QString reason = QString::fromStdString(std::generic_category().message(error));
    if (!reason.isEmpty())
        reason[0] = reason[0].toUpper();
    return reason + QLatin1Char('.');
}

// The first `length` bytes of a regular file. Opened without blocking and checked on the open file, so
// that a FIFO, a device or a folder under a pattern's name (or put there between a lookup and the read)
// fails at once instead of waiting for a writer; only what the records need is read, however long the
// file is.
QByteArray ReadLeadingBytes(const std::filesystem::path& path, int length, const char* formatName) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        FailReading(path, SystemReason(errno));
    // Closes the descriptor on the normal return and on each throw below. It is created only after
    // the check above, so it holds a valid descriptor.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // The word struct is needed here, because the function stat hides the type of the same name.
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        FailReading(path, SystemReason(errno));
    if (!S_ISREG(status.st_mode))
        FailReading(path, QStringLiteral("It is not a file."));

    // Left unfilled because the bytes leave this function only when the loop has overwritten all
    // of them; a shorter file ends in the error below.
    QByteArray bytes(length, Qt::Uninitialized);
    qsizetype got = 0;
    // One read may deliver less than asked for, so the loop continues behind what it has. An
    // interrupted call is repeated, and 0 bytes means the end of the file.
    while (got < length) {
        const ssize_t n = ::read(fd, bytes.data() + got, static_cast<std::size_t>(length - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            FailReading(path, SystemReason(errno));
        }
        if (n == 0)
            break;
        got += n;
    }
    if (got < length)
        FailReading(path, QStringLiteral("It holds %1 bytes; a %2 holds %3.")
                              .arg(got)
                              .arg(QLatin1String(formatName))
                              .arg(length));
    return bytes;
}

// Written as a negated condition so that NaN fails along with infinities and negative numbers.
// There is no upper limit: 1.2 passes. In the message, records count from 1 and values from 0.
void CheckValue(const std::filesystem::path& path, float value, int record, int index) {
    if (!(std::isfinite(value) && value >= 0.0f))
        FailReading(
            path,
            QStringLiteral("Value %1 of record %2 is not a number of 0 or more.").arg(index).arg(record));
}

// Only NaN and infinities are refused; negative angles and angles above 360 pass.
void CheckAngle(const std::filesystem::path& path, float angle, int record, int index) {
    if (!std::isfinite(angle))
        FailReading(path, QStringLiteral("Angle %1 of record %2 is not a number.").arg(index).arg(record));
}

QByteArray Line(const char* text) {
    return QByteArray(text);
}

// A value text of the header: trimmed, in code page 1252; refused when it holds what would end its entry
// or its line early (a marker or a line end) or, for values read up to the first blank, a blank.
QByteArray ValueText(const QString& value, const char* entryName, bool endsAtBlank) {
    // Converted before the check, because the marks are defined as bytes of the stored text.
    // Trimming comes first, so blanks around a value do not count: " 65 " passes as a beamwidth,
    // "6 5" does not.
    const QByteArray text = ToWindows1252(value.trimmed());
    for (const char c : text) {
        if (c == kEntryMark || c == kPartMark || c == kDegreeSign || c == kEndMark || c == kCr || c == '\n')
            throw Error(QStringLiteral("The %1 \"%2\" cannot be stored in a pattern file: it holds a "
                                       "character that marks the parts of the header or a line end.")
                            .arg(QLatin1String(entryName), value.trimmed()));
        if (endsAtBlank && c == ' ')
            throw Error(QStringLiteral("The %1 \"%2\" cannot be stored in a pattern file: it holds a blank.")
                            .arg(QLatin1String(entryName), value.trimmed()));
    }
    return text;
}

// The value stands between the last part mark and the suffix; with value "6" and suffix " MHz" the
// entry ends in "6 MHz". An empty value leaves the suffix directly behind the mark.
QByteArray Entry(const char* name, const QByteArray& value, const QByteArray& suffix) {
    QByteArray entry;
    entry += kEntryMark;
    entry += name;
    entry += kPartMark;
    entry += "10";
    entry += kPartMark;
    entry += value;
    entry += suffix;
    return entry;
}

} // namespace

QString DefaultPatternScrambleKey() {
    return QStringLiteral("Qm7Vx2Lr9Tb4Kw8");
}

// Keeps a view and no copy, so the bytes must outlive the reader.
RecordReader::RecordReader(QByteArrayView record) : record_(record) {}

float RecordReader::Single(int offset) const {
    if (offset < 0 || offset + 4 > record_.size())
        throw Error(QStringLiteral("A pattern record was read beyond its end."));
    // Copied with memcpy because the offset need not be aligned for a 32-bit access. The
    // conversion makes the result the same on big-endian machines.
    quint32 bits = 0;
    std::memcpy(&bits, record_.data() + offset, sizeof bits);
    return std::bit_cast<float>(qFromLittleEndian(bits));
}

QByteArray RecordReader::Bytes(int offset, int length) const {
    if (offset < 0 || length < 0 || offset + length > record_.size())
        throw Error(QStringLiteral("A pattern record was read beyond its end."));
    return record_.sliced(offset, length).toByteArray();
}

// Zero-filled from the start, so whatever is not set later is stored as zeros.
RecordWriter::RecordWriter(int length) : bytes_(length, '\0') {}

void RecordWriter::SetSingle(int offset, float value) {
    if (offset < 0 || offset + 4 > bytes_.size())
        throw Error(QStringLiteral("A pattern record was written beyond its end."));
    const quint32 bits = qToLittleEndian(std::bit_cast<quint32>(value));
    std::memcpy(bytes_.data() + offset, &bits, sizeof bits);
}

void RecordWriter::SetBytes(int offset, QByteArrayView bytes) {
    if (offset < 0 || offset + bytes.size() > bytes_.size())
        throw Error(QStringLiteral("A pattern record was written beyond its end."));
    std::memcpy(bytes_.data() + offset, bytes.data(), static_cast<std::size_t>(bytes.size()));
}

// XOR undoes itself, so this one function both scrambles and restores. With the key "AB", "ab"
// becomes "##" (0x61 ^ 0x42 and 0x62 ^ 0x41 are both 0x23), and a second pass gives "ab" again.
QByteArray ScrambleText(const QByteArray& key, const QByteArray& text) {
    // An empty key means plain text; it would also make the remainder below a division by zero.
    if (key.isEmpty())
        return text;
    QByteArray result = text;
    const qsizetype keyLength = key.size();
    // Character i (from 1) meets key character (i mod L) + 1, i.e. the key index i mod L from 0: the first
    // character pairs with the key's second.
    for (qsizetype i = 0; i < result.size(); ++i)
        result[i] = static_cast<char>(result[i] ^ key[(i + 1) % keyLength]);
    return result;
}

// Compares the last three characters in either case and asks for no dot before them.
bool IsPatternLibraryFileName(const QString& fileName) {
    return fileName.size() >= 3 && fileName.right(3).toUpper() == QLatin1StringView("VLP");
}

// The texts written here besides the seven values make up kHeaderLineFixedLength: 24 for the
// heading with its mark, 169 for the nine entries and 3 for the end mark, together 196. Both
// headings have 23 characters, so the sum holds for either. Changing a name, unit or separator
// means changing that constant too.
QByteArray BuildHeaderLine(PatternRecordKind kind, const PatternHeaderValues& values) {
    const QByteArray degrees = QByteArray(" ") + kDegreeSign;
    QByteArray line;
    line += kEntryMark;
    line +=
        kind == PatternRecordKind::LibraryHorizontal ? "Charakterystyka pozioma" : "Charakterystyka pionowa";
    line += Entry("Antenna name", ValueText(values.antennaName, "antenna name", false), {});
    line += Entry("Antenna heigth", ValueText(values.antennaHeight, "antenna height", false), " mm");
    line += Entry("Antenna gain", ValueText(values.gain, "gain", false), " dBi");
    line += Entry("Horizontal Beamwidth", ValueText(values.horizontalBeamwidth, "horizontal beamwidth", true),
                  degrees);
    line +=
        Entry("Vertical Beamwidth", ValueText(values.verticalBeamwidth, "vertical beamwidth", true), degrees);
    line += Entry("Downtilt", ValueText(values.downtilt, "downtilt", true), degrees);
    line += Entry("Frequency", ValueText(values.frequency, "frequency", true), " MHz");
    line += Entry("Opis 1", " ", {});
    line += Entry("Opis 2", " ", {});
    line += kEntryMark;
    line += kEndMark;
    line += '0';
    return line;
}

// The header line must stay the second line, since ReadHeaderLine looks for it between the first
// two CRs.
QByteArray BuildPatternHeaderText(PatternRecordKind kind, const PatternHeaderValues& values) {
    const QByteArray headerLine = BuildHeaderLine(kind, values);
    const QByteArray crlf("\r\n");
    const QByteArray third = kind == PatternRecordKind::LibraryHorizontal ? Line("B") : Line("P");
    QByteArray text = Line(" 1") + crlf + headerLine + crlf + third + crlf + Line("0") + crlf + Line("360") +
                      crlf + Line("0") + crlf + Line("1") + crlf + Line("Amplituda") + crlf + Line("True");
    // The three-dimensional text ends right after "True", without a line end.
    if (kind != PatternRecordKind::ThreeD)
        text += crlf;
    return text;
}

QByteArray BuildRecordText(PatternRecordKind kind, const PatternHeaderValues& values, const QByteArray& key) {
    const QByteArray headerLine = BuildHeaderLine(kind, values);
    const QByteArray text = BuildPatternHeaderText(kind, values);

    const int prefixLength = HasPrefix(kind) ? kPrefixLength : 0;
    // A longer text is cut at the end of the field; the header line and the CR behind it must stay inside,
    // or no reader could find the line again.
    // Before the line: the prefix and " 1" CR LF; behind it its CR.
    const int roomForValues = kPatternTextLength - prefixLength - 4 - 1 - kHeaderLineFixedLength;
    // The room is the field length less 201 for the horizontal record and less 204 for the kinds
    // with a prefix, so the vertical record of a library file sets the limit. The sizes are bytes
    // after conversion to code page 1252.
    if (headerLine.size() - kHeaderLineFixedLength > roomForValues)
        throw Error(QStringLiteral("The pattern header is too long: the antenna's name and figures may hold "
                                   "%1 characters together.")
                        .arg(roomForValues));

    QByteArray stored = HasPrefix(kind) ? QByteArray(kPrefixLength, kPrefixCharacter) : QByteArray();
    stored += ScrambleText(key, text);
    // After the check above, only lines behind the header line can be lost to this cut.
    if (stored.size() > kPatternTextLength)
        stored.truncate(kPatternTextLength);
    // The padding is not scrambled.
    stored += QByteArray(kPatternTextLength - stored.size(), ' ');
    return stored;
}

QByteArray ReadHeaderLine(QByteArrayView storedText, PatternRecordKind kind, const QByteArray& key) {
    QByteArray rest = storedText.toByteArray();
    if (HasPrefix(kind))
        rest.remove(0, kPrefixLength); // whatever the three characters are
    // Restoring runs over the padding as well and garbles it, which does no harm: the line is
    // searched from the front and ends before the padding.
    if (!rest.contains(kPlainMark))
        rest = ScrambleText(key, rest);
    // The text starts with " 1" CR LF, so the first CR is at index 2 and the header line starts at
    // 4. A CR in the last byte would put the start past the end, which counts as no line end.
    const qsizetype firstCr = rest.indexOf(kCr);
    if (firstCr < 0)
        throw Error(QStringLiteral("Its header text holds no line end."));
    const qsizetype start = firstCr + 2; // the line end is CR LF
    const qsizetype nextCr = start <= rest.size() ? rest.indexOf(kCr, start) : -1;
    if (nextCr < 0)
        throw Error(QStringLiteral("Its header line has no line end."));
    return rest.mid(start, nextCr - start);
}

PatternLibraryFile ReadPatternLibraryFile(const std::filesystem::path& path) {
    const QByteArray bytes = ReadLeadingBytes(path, kPatternLibraryFileLength, "pattern library file");
    PatternLibraryFile file;
    for (int record = 0; record < 2; ++record) {
        const RecordReader reader(
            QByteArrayView(bytes).sliced(record * kPatternFileRecordLength, kPatternFileRecordLength));
        // Kept as stored, still scrambled and with its prefix if it has one.
        file.texts[record] = reader.Bytes(0, kPatternTextLength);
        PatternCut& angles = record == 0 ? file.verticalAngles : file.horizontalAngles;
        PatternCut& values = record == 0 ? file.verticalValues : file.horizontalValues;
        for (int i = 0; i < kCutPoints; ++i) {
            angles[i] = reader.Single(kAnglesOffset + 4 * i);
            values[i] = reader.Single(kValuesOffset + 4 * i);
            // One bad number refuses the whole file; no partly filled result reaches the caller.
            CheckAngle(path, angles[i], record + 1, i);
            CheckValue(path, values[i], record + 1, i);
        }
    }
    return file;
}

Pattern3DFile ReadPattern3DFile(const std::filesystem::path& path) {
    const QByteArray bytes = ReadLeadingBytes(path, kPattern3DFileLength, "three-dimensional pattern file");
    Pattern3DFile file;
    for (int phi = 0; phi < kCutPoints; ++phi) {
        const RecordReader reader(
            QByteArrayView(bytes).sliced(phi * kPattern3DRecordLength, kPattern3DRecordLength));
        file.texts[phi] = reader.Bytes(0, kPatternTextLength);
        auto& values = file.values[phi];
        for (int theta = 0; theta < kThetaPoints; ++theta) {
            // The angle is not stored: THETA is the index itself, 0 to 180, and PHI is the number
            // of the record counted from 0.
            values[theta] = reader.Single(k3DValuesOffset + 4 * theta);
            CheckValue(path, values[theta], phi + 1, theta);
        }
    }
    return file;
}

void WritePatternLibraryFile(const std::filesystem::path& path, const PatternHeaderValues& header,
                             const PatternCut& verticalAngles, const PatternCut& verticalValues,
                             const PatternCut& horizontalAngles, const PatternCut& horizontalValues,
                             const QByteArray& key) {
    QByteArray bytes;
    bytes.reserve(kPatternLibraryFileLength);
    for (int record = 0; record < 2; ++record) {
        // The order must match ReadPatternLibraryFile, which tells the two cuts apart by position
        // alone.
        const PatternRecordKind kind =
            record == 0 ? PatternRecordKind::LibraryVertical : PatternRecordKind::LibraryHorizontal;
        const PatternCut& angles = record == 0 ? verticalAngles : horizontalAngles;
        const PatternCut& values = record == 0 ? verticalValues : horizontalValues;
        RecordWriter writer(kPatternFileRecordLength); // the reserved words stay zero
        writer.SetBytes(0, BuildRecordText(kind, header, key));
        for (int i = 0; i < kCutPoints; ++i) {
            writer.SetSingle(kAnglesOffset + 4 * i, angles[i]);
            writer.SetSingle(kValuesOffset + 4 * i, values[i]);
        }
        bytes += writer.bytes();
    }
    // Reached only when both records are complete, so a refused header throws before the target
    // file is touched.
    files::WriteFileAtomically(path, bytes);
}

void WritePattern3DFile(const std::filesystem::path& path, const PatternHeaderValues& header,
                        const std::vector<std::array<float, 181>>& values, const QByteArray& key) {
    // The rows are indexed below without a bounds check, so a wrong count must stop here.
    if (values.size() != static_cast<std::size_t>(kCutPoints))
        throw Error(QStringLiteral("A three-dimensional pattern holds 361 rows (PHI 0 to 360), not %1.")
                        .arg(values.size()));
    // Built once, because the text does not depend on PHI; the 361 records carry identical copies.
    const QByteArray text = BuildRecordText(PatternRecordKind::ThreeD, header, key);
    QByteArray bytes;
    bytes.reserve(kPattern3DFileLength);
    for (int phi = 0; phi < kCutPoints; ++phi) {
        RecordWriter writer(kPattern3DRecordLength);
        writer.SetBytes(0, text);
        for (int theta = 0; theta < kThetaPoints; ++theta)
            writer.SetSingle(k3DValuesOffset + 4 * theta, values[static_cast<std::size_t>(phi)][theta]);
        bytes += writer.bytes();
    }
    files::WriteFileAtomically(path, bytes);
}

} // namespace vorlanta
