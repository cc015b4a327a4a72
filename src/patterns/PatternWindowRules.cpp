/*
 * Turns pattern data into what the pattern window shows or writes: info table rows, a turned
 * vertical cut, CSV bytes, the parts of a pattern name and the window height. The functions keep
 * nothing between calls that changes, so a result depends on the arguments alone. PatternInfoRows
 * prefers the entries of a header line and falls back on PatternInfoLabels paired with seven ready
 * texts, such as those PatternInfoTextsOf makes.
 */
#include "patterns/PatternWindowRules.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/Text.h"

namespace vorlanta {

namespace {

// Code page 1252 and Unicode agree on these three codes, so they match in decoded text. A header
// entry is a label, kPartMark, a skipped field, kPartMark and a value that kEntryOpen ends.
const QChar kEntryOpen(0xA9);  // code 169 in code page 1252
const QChar kPartMark(0xAE);   // code 174
const QChar kDegreeSign(0xB0); // code 176

QString NumberText(float value) {
    return SingleToText(value, NumberForm::Plain);
}

int LastSeparator(const QString& name) {
    return std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
}

} // namespace

// The order must stay that of PatternInfoTextsOf, because PatternInfoRows pairs labels and texts
// by index.
const std::array<QString, 7>& PatternInfoLabels() {
    static const std::array<QString, 7> labels{
        QStringLiteral("Antenna name:"),
        QStringLiteral("Dimension (height):"),
        QStringLiteral("Gain:"),
        QStringLiteral("Horizontal beamwidth:"),
        QStringLiteral("Vertical beamwidth:"),
        QStringLiteral("Downtilt:"),
        QStringLiteral("Frequency:"),
    };
    return labels;
}

std::array<QString, 7> PatternInfoTextsOf(const QString& name, float heightMm, float gainDbi,
                                          float horizontalBeamwidth, float verticalBeamwidth, float downtilt,
                                          float frequencyMHz) {
    const QString degrees = QStringLiteral(" ") + kDegreeSign;
    return {
        name,
        NumberText(heightMm) + QStringLiteral(" mm"),
        NumberText(gainDbi) + QStringLiteral(" dBi"),
        NumberText(horizontalBeamwidth) + degrees,
        NumberText(verticalBeamwidth) + degrees,
        NumberText(downtilt) + degrees,
        frequencyMHz != 0.0f ? NumberText(frequencyMHz) + QStringLiteral(" MHz") : QString(),
    };
}

std::vector<PatternInfoRow> PatternInfoRows(const QString& headerLine,
                                            const std::array<QString, 7>& infoTexts) {
    std::vector<PatternInfoRow> rows;
    const qsizetype start = headerLine.indexOf(QLatin1String("Antenna name"));
    if (start < 0) {
        for (std::size_t k = 0; k < 7; ++k)
            rows.push_back({PatternInfoLabels()[k], infoTexts[k]});
        return rows;
    }
    QString work = headerLine.mid(start);
    // A header line cut short (no further mark) ends the table where it breaks off.
    while (work.size() >= 30) {
        const qsizetype nameEnd = work.indexOf(kPartMark);
        if (nameEnd < 0)
            break;
        QString label = work.left(nameEnd) + QStringLiteral(" :");
        label.replace(QLatin1String("Beamwidth"), QLatin1String("beamwidth"));
        label.replace(QLatin1String("Antenna heigth"), QLatin1String("Dimension (height)"));
        label.replace(QLatin1String("Antenna gain"), QLatin1String("Gain"));
        label.replace(QLatin1String("Horizintal"), QLatin1String("Horizontal"));
        work = work.mid(nameEnd + 1);
        const qsizetype fieldEnd = work.indexOf(kPartMark);
        if (fieldEnd < 0)
            break;
        // The field between the two marks is dropped: label "Antenna gain", any field, then value
        // "17 dBi" gives the row "Gain :" and "17 dBi".
        work = work.mid(fieldEnd + 1);
        const qsizetype valueEnd = work.indexOf(kEntryOpen);
        // Without a further kEntryOpen the rest of the line is the last value.
        rows.push_back({label, valueEnd < 0 ? work : work.left(valueEnd)});
        if (valueEnd < 0)
            break;
        work = work.mid(valueEnd + 1);
    }
    return rows;
}

PatternCut VrpPlotValuesOf(const PatternCut& vrpChartValues) {
    PatternCut turned{};
    for (int i = 0; i <= 360; ++i) {
        int j = i + 90;
        if (j > 360)
            j -= 360;
        // Entry 0 goes to 90, 270 to 360 and also to 0, 271 to 1. Entry 360 lands on 90 as well
        // and, coming last, replaces what entry 0 put there.
        turned[j] = vrpChartValues[i];
        if (j == 360)
            turned[0] = vrpChartValues[i];
    }
    return turned;
}

QByteArray PatternCsvText(const PatternMemory& pattern, int separatorCode) {
    // The low byte of the code is one character of code page 1252: 59 gives ";", 9 a tab.
    const QString separator = FromWindows1252(QByteArray(1, static_cast<char>(separatorCode & 0xFF)));
    const QString lineEnd = QStringLiteral("\r\n");
    QString text = QStringLiteral("Angle") + separator + QStringLiteral("HRP") + separator +
                   QStringLiteral("VRP") + lineEnd;
    for (int i = 0; i <= 360; ++i) {
        text += FormatMask(pattern.VrpChartAngles[i], QStringLiteral("#0")) + separator +
                FormatMask(pattern.HrpChartValues[i], QStringLiteral("#0.0000")) + separator +
                FormatMask(pattern.VrpChartValues[i], QStringLiteral("#0.0000")) + lineEnd;
    }
    text += lineEnd; // every text file the program writes ends with a line end of its own
    return ToWindows1252(text);
}

std::optional<QString> FolderPartOf(const QString& name) {
    const int last = LastSeparator(name);
    // Only a bare name gives nullopt; "/a.vlp" has its separator at 0 and gives an empty folder
    // part instead.
    if (last < 0)
        return std::nullopt;
    return name.left(last);
}

QString FilePartOf(const QString& name) {
    return files::LastNameComponent(name);
}

int PatternWindowHeightTwips(int screenHeightPx, int availableHeightPx, int frameHeightPx) {
    constexpr int kTwipsPerPixel = 15;
    // With a screen of 1080 pixels, 1040 available and a frame of 30, the limits are 15700 and
    // 15150 twips, and 15150 is taken.
    return std::min(screenHeightPx * kTwipsPerPixel - 500,
                    (availableHeightPx - frameHeightPx) * kTwipsPerPixel);
}

} // namespace vorlanta
