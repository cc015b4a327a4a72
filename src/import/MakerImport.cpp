#include "import/MakerImport.h"

#include <cmath>

#include "import/ImportSource.h"

namespace vorlanta {

namespace {

QByteArrayView TrimBlanks(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    return text.sliced(begin, end - begin);
}

// One MSI section: 360 lines of angle and attenuation into cut, index = angle.
void ReadMsiSection(ImportLines& lines, char separator, PatternCut& cut, const QString& sourceName,
                    const char* name) {
    float largest = 0.0f;
    for (int k = 0; k < 360; ++k) {
        const QByteArrayView line = TrimBlanks(lines.Next());
        const qsizetype split = line.indexOf(separator);
        if (split < 0)
            lines.Fail(QStringLiteral("no separator"));
        if (ReadImportNumber(line.first(split)) != k)
            throw WrongImportData();
        const double attenuationDb = ReadImportNumber(TrimBlanks(line.sliced(split + 1)));
        const float value = FiniteSingle(lines, std::pow(10.0, -attenuationDb / 20.0), "attenuation");
        cut[k] = value;
        if (value > largest)
            largest = value;
    }
    cut[360] = cut[0];
    NormaliseToMaximum(cut, largest, sourceName, name);
}

} // namespace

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
        const qsizetype second = line.indexOf(separator, first + 1);
        if (second < 0)
            lines.Fail(QStringLiteral("only one separator; three fields are needed"));
        if (ReadImportNumber(line.first(first)) != k)
            throw WrongImportData();
        const double value = ReadImportNumber(line.sliced(first + 1, second - first - 1));
        const float single = PatternValue(lines, value, "value");
        const int index = kind == MakerCsvKind::Azimuth ? k : (k - 90 < 0 ? k - 90 + 360 : k - 90);
        cut[index] = single;
        if (value > largest)
            largest = value;
    }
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

ImportTables ReadMsiFile(QByteArrayView text, const QString& sourceName, int headerLines, char separator) {
    ImportLines lines(text, sourceName);
    lines.Skip(headerLines);
    ImportTables tables;
    ReadMsiSection(lines, separator, tables.ImportHrp, sourceName, "horizontal pattern");
    lines.Skip(1);
    ReadMsiSection(lines, separator, tables.ImportVrp, sourceName, "vertical pattern");
    return tables;
}

} // namespace vorlanta
