/*
 * Turns the text of antenna makers' CSV and MSI files into cuts indexed by whole degrees and
 * scaled to a maximum of 1. ReadMakerCsv yields one cut per call, ReadMsiFile both cuts from one
 * text. Both go forward through a single ImportLines, so the sequence of Skip and Next calls is
 * the file layout itself. Each data line must carry the angle the loop has reached; while the
 * lines are read the largest value is noted, and NormaliseToMaximum divides by it at the end.
 */
#include "import/MakerImport.h"

#include <algorithm>
#include <cmath>

#include "import/ImportSource.h"
#include "platform/Text.h"

namespace vorlanta {

namespace {

// Removes blanks but leaves tabs, so that a tab used as separator survives at either end. A text
// of blanks alone gives an empty view, since begin stops at end.
QByteArrayView TrimBlanks(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    return text.sliced(begin, end - begin);
}

// The longest part of a line that a refusal quotes.
constexpr qsizetype kQuotedLength = 60;

// Where an MSI file left the layout: the line and its fault, what was expected there, and the layout of
// the format.
QString MsiMisfit(const ImportLines& lines, QByteArrayView line, const QString& fault,
                  const QString& expected, int headerLines, const QString& formatName) {
    QString quoted = FromWindows1252(line.first(std::min(line.size(), kQuotedLength)).toByteArray());
    if (line.size() > kQuotedLength)
        quoted += QStringLiteral("...");
    // Where only builds the text, which leaves the caller to choose the exception: Error for a
    // missing separator, WrongImportData for a wrong angle.
    return lines.Where(
        QStringLiteral("\"%1\" %2; expected there: %3. %4 has %5 header lines, then 360 lines of "
                       "the horizontal pattern (angles 0 to 359), one line and 360 lines of the "
                       "vertical pattern.")
            .arg(quoted, fault, expected,
                 formatName.isEmpty() ? QStringLiteral("The chosen format")
                                      : QStringLiteral("The ") + formatName)
            .arg(headerLines));
}

QString SeparatorName(char separator) {
    if (separator == ' ')
        return QStringLiteral("a blank");
    if (separator == '\t')
        return QStringLiteral("a tab");
    return QStringLiteral("\"%1\"").arg(QChar::fromLatin1(separator));
}

// One MSI section: 360 lines of angle and attenuation into cut, index = angle.
void ReadMsiSection(ImportLines& lines, char separator, PatternCut& cut, const QString& sourceName,
                    const char* name, int headerLines, const QString& formatName) {
    float largest = 0.0f;
    for (int k = 0; k < 360; ++k) {
        // Trimmed before the split, because with a blank as separator the line " 12 3.5" would
        // otherwise split at its first character and leave the angle field empty.
        const QByteArrayView line = TrimBlanks(lines.Next());
        const qsizetype split = line.indexOf(separator);
        const QString expected = QStringLiteral("the %1's angle %2").arg(QLatin1String(name)).arg(k);
        if (split < 0)
            throw Error(
                MsiMisfit(lines, line, QStringLiteral("has no separator (%1)").arg(SeparatorName(separator)),
                          expected + QStringLiteral(" and its attenuation"), headerLines, formatName));
        // Compared as a number, so "12" and "12.0" both fit k = 12, while a missing, repeated or
        // fractional angle stops the import at its line.
        if (ReadImportNumber(line.first(split)) != k)
            throw WrongImportData(
                MsiMisfit(lines, line, QStringLiteral("does not fit"), expected, headerLines, formatName));
        // The trim takes away further blanks after the first separator, as in "12   3.5" where
        // columns are padded.
        const double attenuationDb = ReadImportNumber(TrimBlanks(line.sliced(split + 1)));
        // 0 dB gives 1 and 20 dB gives 0.1. A negative attenuation gives more than 1, which the
        // scaling below brings back; one so negative that the power overflows single precision is
        // refused.
        const float value = FiniteSingle(lines, std::pow(10.0, -attenuationDb / 20.0), "attenuation");
        cut[k] = value;
        if (value > largest)
            largest = value;
    }
    // Copied before the scaling, so that index 360 is divided along with index 0 and stays equal
    // to it.
    cut[360] = cut[0];
    NormaliseToMaximum(cut, largest, sourceName, name);
}

} // namespace

// One call reads one file of the pair, and kind decides where a value is stored and how a failure
// to scale names the pattern. Values are linear already, so they are checked and stored without
// the dB conversion of the MSI reader.
PatternCut ReadMakerCsv(QByteArrayView text, const QString& sourceName, char separator, MakerCsvKind kind) {
    ImportLines lines(text, sourceName);
    lines.Skip(3);
    PatternCut cut{};
    double largest = 0.0;
    for (int k = 0; k < 360; ++k) {
        // Blanks are removed before the split: a blank separator splits nothing.
        const QByteArrayView line = lines.Next();
        const qsizetype first = separator == ' ' ? -1 : line.indexOf(separator);
        if (first < 0)
            lines.Fail(QStringLiteral("no separator"));
        // The value lies between the first two separators: in "7;0,85;x" it is 0.85. The third
        // field must be there, but its content is not read.
        const qsizetype second = line.indexOf(separator, first + 1);
        if (second < 0)
            lines.Fail(QStringLiteral("only one separator; three fields are needed"));
        if (ReadImportNumber(line.first(first)) != k)
            throw WrongImportData();
        const double value = ReadImportNumber(line.sliced(first + 1, second - first - 1));
        const float single = PatternValue(lines, value, "value");
        // For an elevation file angles 90 to 359 go to 0 to 269 and angles 0 to 89 to 270 to 359,
        // so each index is filled once: angle 180 lands at 90, angle 0 at 270.
        const int index = kind == MakerCsvKind::Azimuth ? k : (k - 90 < 0 ? k - 90 + 360 : k - 90);
        cut[index] = single;
        if (value > largest)
            largest = value;
    }
    // Has to wait for the end of the loop: in an elevation file index 0 is not filled until k =
    // 90.
    cut[360] = cut[0];
    NormaliseToMaximum(cut, largest, sourceName,
                       kind == MakerCsvKind::Azimuth ? "azimuth pattern" : "elevation pattern");
    return cut;
}

int MsiHeaderLines(MsiVariant variant) {
    switch (variant) {
    case MsiVariant::Kathrein:
        return 6;
    case MsiVariant::Andrew:
        return 9;
    case MsiVariant::Rfs:
        return 11;
    }
    return 6;
}

int MsiSeparatorCode(MsiVariant variant) {
    return variant == MsiVariant::Andrew ? 9 : 32;
}

QString MsiFormatName(MsiVariant variant) {
    switch (variant) {
    case MsiVariant::Kathrein:
        return QStringLiteral("Kathrein MSI format");
    case MsiVariant::Andrew:
        return QStringLiteral("Andrew MSI format");
    case MsiVariant::Rfs:
        return QStringLiteral("RFS MSI format");
    }
    return QString();
}

ImportTables ReadMsiFile(QByteArrayView text, const QString& sourceName, int headerLines, char separator,
                         const QString& formatName) {
    ImportLines lines(text, sourceName);
    lines.Skip(headerLines);
    ImportTables tables;
    ReadMsiSection(lines, separator, tables.ImportHrp, sourceName, "horizontal pattern", headerLines,
                   formatName);
    lines.Skip(1);
    ReadMsiSection(lines, separator, tables.ImportVrp, sourceName, "vertical pattern", headerLines,
                   formatName);
    return tables;
}

} // namespace vorlanta
