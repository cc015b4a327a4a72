/*
 * Turns the text of a chosen pattern file into preview lines, and picks header values out of
 * single lines or the file name. The two line readers keep no state: the caller's header gathers
 * the values, and a line without a match leaves it unchanged.
 */
#include "import/ImportPreview.h"

#include <algorithm>

#include "import/ImportSource.h"
#include "platform/Text.h"

namespace vorlanta {

namespace {

// A least width, not a limit: a field of 10 or more characters is shown whole, with no blank after
// it.
constexpr int kColumnWidth = 10;

QString NumberText(QString text) {
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

double LeadingNumber(const QString& text) {
    return ReadImportNumber(ToWindows1252(text));
}

} // namespace

QStringList ImportPreviewLines(const QByteArray& text, char separator, int maxLines) {
    QStringList lines;
    qsizetype position = 0;
    while (lines.size() < maxLines && position < text.size()) {
        qsizetype end = position;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        QByteArray line = text.mid(position, end - position);
        // Without a line end this lands one past the size, which ends the loop; a final line end
        // adds no empty line.
        position = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);

        QByteArray shown;
        // With "," the line "0,1.5,2" becomes "0" and 9 blanks, "1.5" and 7 blanks, then "2".
        // Trimming the rest also makes a run of blank separators count as one.
        for (qsizetype split = line.indexOf(separator); split >= 0; split = line.indexOf(separator)) {
            const QByteArray field = line.first(split);
            line = line.sliced(split + 1).trimmed();
            shown += field;
            if (field.size() < kColumnWidth)
                shown += QByteArray(kColumnWidth - field.size(), ' ');
        }
        shown += line;
        lines << FromWindows1252(shown);
    }
    return lines;
}

void PickUpMsiLine(const QString& line, bool addDipoleGain, QChar decimalSeparator, PickedUpHeader& header) {
    if (line.contains(QLatin1String("NAME")))
        header.antennaName = line.mid(5);
    if (line.contains(QLatin1String("FREQUENCY ")))
        header.frequency = line.mid(10);
    // "GAIN 15.5 dBd" is cut to "15.5" and gives 17.65 with the dipole gain added.
    if (line.contains(QLatin1String("GAIN"))) {
        QString number = line.mid(5);
        const qsizetype blank = number.indexOf(QLatin1Char(' '));
        if (blank >= 0)
            number.truncate(blank);
        double gain = LeadingNumber(NumberText(number));
        if (addDipoleGain)
            gain += 2.15;
        header.gain = DoubleToText(gain, NumberForm::General, decimalSeparator);
    }
}

void PickUpMakerCsvLine(const QString& line, int lineIndex, bool azimuthFile, QChar separator,
                        PickedUpHeader& header) {
    const qsizetype mhz = line.indexOf(QLatin1String("MHz"));
    if (mhz > 0) {
        // The word before " MHz"; written against it ("925MHz"), the word directly before.
        const qsizetype wordEnd = line[mhz - 1] == QLatin1Char(' ') ? mhz - 1 : mhz;
        // In "x 925 MHz" wordEnd is 5 and blank is 1, giving "925"; with no blank found, -1 makes
        // the word start at 0.
        const qsizetype blank = line.lastIndexOf(QLatin1Char(' '), wordEnd - 1);
        const QString word = wordEnd > 0 ? line.mid(blank + 1, wordEnd - blank - 1) : QString();
        if (!word.isEmpty())
            header.frequency = word;
    }
    if (azimuthFile && lineIndex == 3) {
        const QStringList fields = line.split(separator);
        if (fields.size() >= 4) {
            const double gain = LeadingNumber(NumberText(fields[3].trimmed()));
            header.gain = DoubleToText(gain, NumberForm::Plain);
        }
    }
}

// The folders go first, so their underscores don't count: "C:/a_b/K7_X_Az.csv" gives "K7_X".
QString AntennaNameFromFileName(const QString& path) {
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    const QString name = path.mid(slash + 1);
    const qsizetype underscore = name.lastIndexOf(QLatin1Char('_'));
    if (underscore >= 0)
        return name.left(underscore);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        return name.left(dot);
    return name;
}

} // namespace vorlanta
