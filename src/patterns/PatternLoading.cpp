#include "patterns/PatternLoading.h"

#include <QStringList>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <utility>

#include "calc/NumberEntry.h"
#include "patterns/PatternFileFormat.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/db/Database.h"

namespace vorlanta {

namespace {

namespace fs = std::filesystem;

constexpr QChar kEntryMark(0xA9); // code 169: opens every entry
constexpr QChar kPartMark(0xAE);  // code 174: separates an entry's name, fixed field and value
constexpr int kCutPoints = 361;
constexpr int kThetaPoints = 181;
constexpr int kAntennaNameLength = 100; // Antena_name is Text (100)
// The scan stops once fewer characters are left: the two description entries and the end mark the
// writers put behind the frequency are 26 characters long.
constexpr qsizetype kShortestRest = 30;

// Rows of HRP_VRP are stored this many to a statement (5 bound values each, within SQLite's 999).
constexpr int kRowsPerInsert = 181;

using files::PathText;

[[noreturn]] void FailReading(const fs::path& path, const QString& reason) {
    throw Error(QStringLiteral("The pattern file '%1' cannot be read. %2").arg(PathText(path), reason));
}

// A header number as the user typed it; one beyond the range of a single reads as 0, as an unreadable
// one does.
float HeaderNumber(QString value) {
    const double number = ParseNumber(value);
    if (!(std::fabs(number) <= FLT_MAX))
        return 0.0f;
    return static_cast<float>(number);
}

// Where a leading number of text (as ParseNumber reads it) begins: after blanks, tabs and line feeds, an
// optional sign, then a digit, or a point (or comma) followed by a digit.
bool BeginsWithNumber(const QString& text) {
    bool sawSign = false;
    bool sawPoint = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'\t' || u == u'\n')
            continue;
        if (u >= u'0' && u <= u'9')
            return true;
        if ((u == u'.' || u == u',') && !sawPoint) {
            sawPoint = true;
            sawSign = true;
            continue;
        }
        if ((u == u'+' || u == u'-') && !sawSign && !sawPoint) {
            sawSign = true;
            continue;
        }
        return false;
    }
    return false;
}

enum class ValueEnd { EntryMark, Blank };

// What an entry's label (its name with the spellings of older files made uniform) must contain for the
// entry to set an item, where its value ends and which unit text is removed from it.
struct ScanRule {
    const char* labelPart;
    ValueEnd end;
    const char* suffix;
    std::optional<float> PatternHeaderScan::*number; // null: the antenna name, taken as text
};

const ScanRule kScanRules[] = {
    {"Antenna name", ValueEnd::EntryMark, nullptr, nullptr},
    {"Dimension (height)", ValueEnd::EntryMark, " mm", &PatternHeaderScan::antennaHeight},
    {"Gain", ValueEnd::EntryMark, " dBi", &PatternHeaderScan::gain},
    {"Horizontal beamwidth", ValueEnd::Blank, " dBi", &PatternHeaderScan::horizontalBeamwidth},
    {"Vertical beamwidth", ValueEnd::Blank, " dBi", &PatternHeaderScan::verticalBeamwidth},
    {"Downtilt", ValueEnd::Blank, " dBi", &PatternHeaderScan::downtilt},
    {"Frequency", ValueEnd::Blank, " MHz", &PatternHeaderScan::frequency},
};

// The seven header values after a load: reset, then what the header line states.
struct HeaderValues {
    QString antennaName;
    float antennaHeight = 0.0f;
    float gain = 0.0f;
    float horizontalBeamwidth = 0.0f;
    float verticalBeamwidth = 0.0f;
    float downtilt = 0.0f;
    float frequency = 0.0f;

    explicit HeaderValues(const PatternHeaderScan& scan)
        : antennaName(scan.antennaName.value_or(QString())), antennaHeight(scan.antennaHeight.value_or(0.0f)),
          gain(scan.gain.value_or(0.0f)), horizontalBeamwidth(scan.horizontalBeamwidth.value_or(0.0f)),
          verticalBeamwidth(scan.verticalBeamwidth.value_or(0.0f)), downtilt(scan.downtilt.value_or(0.0f)),
          frequency(scan.frequency.value_or(0.0f)) {}
};

// A pattern file read whole and checked, with its header line taken out of record 1.
struct PatternFileContents {
    bool library = false;
    PatternLibraryFile libraryFile;
    Pattern3DFile threeDFile;
    QString headerLine;
    PatternHeaderScan scan;
};

PatternFileContents ReadWhole(const fs::path& path, const QByteArray& key, bool scanHeader) {
    PatternFileContents contents;
    contents.library = IsPatternLibraryFileName(PathText(path));
    QByteArray firstText;
    if (contents.library) {
        contents.libraryFile = ReadPatternLibraryFile(path);
        firstText = contents.libraryFile.texts[0];
    } else {
        contents.threeDFile = ReadPattern3DFile(path);
        firstText = contents.threeDFile.texts[0];
    }
    try {
        const PatternRecordKind kind =
            contents.library ? PatternRecordKind::LibraryVertical : PatternRecordKind::ThreeD;
        contents.headerLine = FromWindows1252(ReadHeaderLine(firstText, kind, key));
        if (scanHeader)
            contents.scan = ScanPatternHeader(contents.headerLine);
    } catch (const Error& error) {
        FailReading(path, error.description());
    }
    return contents;
}

Pattern3DRows ThreeDRows(const Pattern3DFile& file) {
    Pattern3DRows rows(kCutPoints);
    for (int phi = 0; phi < kCutPoints; ++phi) {
        const auto k = static_cast<std::size_t>(phi);
        rows[k].text = FromWindows1252(file.texts[k]);
        rows[k].values = file.values[k];
    }
    return rows;
}

void InsertPointRows(db::Database& project, int order, const std::vector<float>& hrpAngles,
                     const std::vector<float>& vrpAngles, const std::vector<float>& values) {
    const auto statementFor = [](int rows) {
        QStringList tuples;
        for (int i = 0; i < rows; ++i)
            tuples << QStringLiteral("(?, ?, ?, ?, ?)");
        return QStringLiteral("INSERT INTO HRP_VRP (Kol, Kol_rek, HRP_Angle, VRP_Angle, F_value) VALUES ") +
               tuples.join(QStringLiteral(", "));
    };
    const QString fullStatement = statementFor(kRowsPerInsert);
    const int total = static_cast<int>(values.size());
    db::Params params;
    for (int first = 0; first < total; first += kRowsPerInsert) {
        const int rows = std::min(kRowsPerInsert, total - first);
        params.clear();
        params.reserve(static_cast<std::size_t>(5 * rows));
        for (int record = first; record < first + rows; ++record) {
            const auto k = static_cast<std::size_t>(record);
            params.emplace_back(order);
            params.emplace_back(record);
            params.emplace_back(hrpAngles[k]);
            params.emplace_back(vrpAngles[k]);
            params.emplace_back(values[k]);
        }
        project.Execute(rows == kRowsPerInsert ? fullStatement : statementFor(rows), params);
    }
}

// Replaces the source's embedded pattern: its header row (the first with this Kol, as every reader
// finds it, or a new one) and all its point rows, in one transaction.
void EmbedPattern(db::Database& project, int order, const PatternFileContents& contents,
                  const HeaderValues& header) {
    // Point rows: the angle of each row is its index, whatever angles the file stores.
    std::vector<float> hrpAngles;
    std::vector<float> vrpAngles;
    std::vector<float> values;
    if (contents.library) {
        const PatternLibraryFile& file = contents.libraryFile;
        for (int i = 0; i < kCutPoints; ++i) {
            hrpAngles.push_back(0.0f);
            vrpAngles.push_back(static_cast<float>(i));
            values.push_back(file.verticalValues[i]);
        }
        for (int i = 0; i < kCutPoints; ++i) {
            hrpAngles.push_back(static_cast<float>(i));
            vrpAngles.push_back(0.0f);
            values.push_back(file.horizontalValues[i]);
        }
    } else {
        const Pattern3DFile& file = contents.threeDFile;
        const std::size_t count = static_cast<std::size_t>(kCutPoints) * kThetaPoints;
        hrpAngles.reserve(count);
        vrpAngles.reserve(count);
        values.reserve(count);
        for (int phi = 0; phi < kCutPoints; ++phi) {
            for (int theta = 0; theta < kThetaPoints; ++theta) {
                hrpAngles.push_back(static_cast<float>(phi));
                vrpAngles.push_back(static_cast<float>(theta));
                values.push_back(file.values[static_cast<std::size_t>(phi)][theta]);
            }
        }
    }

    db::Transaction transaction(project);
    {
        const QString headerQuery = QStringLiteral("SELECT * ") + QStringLiteral(" FROM HRP_VRP_header ") +
                                    QStringLiteral(" ORDER BY Kol ;");
        const auto rows = project.OpenRecordset(headerQuery);
        const QString criterion = QStringLiteral("Kol = ?");
        const db::Params kol{db::Value(order)};
        rows->FindFirst(criterion, kol);
        if (rows->NoMatch()) {
            rows->AddNew();
            rows->SetField(QStringLiteral("Kol"), order);
            rows->Update();
            rows->SetBookmark(rows->LastModified());
        }
        rows->Edit();
        rows->SetField(QStringLiteral("Antena_name"), header.antennaName.left(kAntennaNameLength));
        rows->SetField(QStringLiteral("Antena_heigth"), header.antennaHeight);
        rows->SetField(QStringLiteral("Antena_gain"), header.gain);
        rows->SetField(QStringLiteral("Horizontal_beam"), header.horizontalBeamwidth);
        rows->SetField(QStringLiteral("Vertical_beam"), header.verticalBeamwidth);
        rows->SetField(QStringLiteral("Downtilt"), header.downtilt);
        rows->SetField(QStringLiteral("Frequency"), header.frequency);
        rows->Update();
    }
    project.Execute(QStringLiteral("DELETE FROM HRP_VRP WHERE Kol = ?"), {db::Value(order)});
    InsertPointRows(project, order, hrpAngles, vrpAngles, values);
    transaction.Commit();
}

} // namespace

bool IsHeaderNumber(const QString& value) {
    if (!BeginsWithNumber(value))
        return false;
    QString text = value;
    return std::fabs(ParseNumber(text)) <= FLT_MAX;
}

std::optional<PatternHeaderScan> ReadPatternFileHeader(const QString& fileName, const PatternPlaces& places,
                                                       const QByteArray& key) {
    const auto found = LocatePatternFile(fileName, places);
    if (!found)
        return std::nullopt;
    return ReadWhole(*found, key, true).scan;
}

PatternHeaderScan ScanPatternHeader(const QString& headerLine) {
    PatternHeaderScan scan;
    const qsizetype start = headerLine.indexOf(QLatin1StringView("Antenna name"));
    if (start < 0)
        return scan;
    QString work = headerLine.mid(start);
    for (;;) {
        // Name, fixed field ("10") and value are parted by code 174.
        qsizetype separator = work.indexOf(kPartMark);
        if (separator < 0)
            throw Error(QStringLiteral("Its header line holds an entry without its separators."));
        QString label = work.left(separator) + QStringLiteral(" :");
        label.replace(QStringLiteral("Beamwidth"), QStringLiteral("beamwidth"));
        label.replace(QStringLiteral("Antenna heigth"), QStringLiteral("Dimension (height)"));
        label.replace(QStringLiteral("Antenna gain"), QStringLiteral("Gain"));
        label.replace(QStringLiteral("Horizintal"), QStringLiteral("Horizontal"));
        work = work.mid(separator + 1);
        separator = work.indexOf(kPartMark);
        if (separator < 0)
            throw Error(QStringLiteral("Its header line holds an entry without its separators."));
        work = work.mid(separator + 1);

        for (const ScanRule& rule : kScanRules) {
            if (!label.contains(QLatin1StringView(rule.labelPart)))
                continue;
            const qsizetype end =
                rule.end == ValueEnd::Blank ? work.indexOf(QLatin1Char(' ')) : work.indexOf(kEntryMark);
            QString value = end < 0 ? work : work.left(end);
            if (rule.suffix)
                value.remove(QLatin1StringView(rule.suffix));
            if (rule.number == &PatternHeaderScan::gain)
                scan.gainIsNumber = IsHeaderNumber(value);
            if (rule.number)
                scan.*rule.number = HeaderNumber(value);
            else
                scan.antennaName = value;
        }

        const qsizetype next = work.indexOf(kEntryMark);
        if (next < 0)
            break; // the last entry
        work = work.mid(next + 1);
        if (work.size() < kShortestRest)
            break;
    }
    return scan;
}

bool GainComesFromHeader(const QString& fileName) {
    return !fileName.toUpper().contains(QLatin1String("USER.VLP"));
}

bool PatternFileStatesNoGain(const QString& fileName, const PatternPlaces& places, const QByteArray& key) {
    if (!GainComesFromHeader(fileName))
        return false;
    try {
        const auto header = ReadPatternFileHeader(fileName, places, key);
        return header && !header->gainIsNumber;
    } catch (const Error&) {
        return false;
    }
}

bool LoadPatternFile(const QString& fileName, int sourceOrder, PatternMemory& pattern,
                     PatternHeaderTexts& texts, const PatternPlaces& places, const QByteArray& key,
                     db::Database* project) {
    return TryLoadPatternFile(fileName, sourceOrder, pattern, texts, places, key, project) ==
           PatternFileLoad::Loaded;
}

PatternFileLoad TryLoadPatternFile(const QString& fileName, int sourceOrder, PatternMemory& pattern,
                                   PatternHeaderTexts& texts, const PatternPlaces& places,
                                   const QByteArray& key, db::Database* project) {
    const auto found = LocatePatternFile(fileName, places);
    if (!found)
        return PatternFileLoad::NotFound;
    // Everything that can fail in reading comes first: a file that cannot be used changes nothing.
    const PatternFileContents contents = ReadWhole(*found, key, true);
    if (!contents.scan.gainIsNumber && GainComesFromHeader(fileName))
        return PatternFileLoad::WithoutGain;
    const HeaderValues header(contents.scan);

    if (sourceOrder > 0 && project) {
        try {
            EmbedPattern(*project, sourceOrder, contents, header);
        } catch (const Error& error) {
            throw Error(QStringLiteral("The pattern file '%1' could not be stored in the project. %2")
                            .arg(PathText(*found), error.description()));
        }
    }

    if (contents.library)
        pattern.ReplaceCuts(contents.libraryFile.verticalValues, contents.libraryFile.horizontalValues);
    else
        pattern.Replace3DTable(ThreeDRows(contents.threeDFile));
    pattern.PatternAntennaName = header.antennaName;
    pattern.PatternAntennaHeight = header.antennaHeight;
    pattern.SetPatternGain(header.gain);
    pattern.PatternHorizontalBeamwidth = header.horizontalBeamwidth;
    pattern.PatternVerticalBeamwidth = header.verticalBeamwidth;
    pattern.PatternDowntilt = header.downtilt;
    pattern.PatternFrequency = header.frequency;
    // The work text was taken apart; it is left as the kept copy.
    texts.PatternHeaderText = texts.PatternHeaderSaved;
    return PatternFileLoad::Loaded;
}

bool ReadPatternForDisplay(const QString& fileName, PatternMemory& pattern, PatternHeaderTexts& texts,
                           const PatternPlaces& places, const QByteArray& key) {
    const auto found = LocatePatternFile(fileName, places);
    if (!found)
        return false;
    const bool library = IsPatternLibraryFileName(PathText(*found));
    // Only the gain and the horizontal beamwidth of a VL3 header are used here.
    const PatternFileContents contents = ReadWhole(*found, key, !library);

    if (library) {
        const PatternLibraryFile& file = contents.libraryFile;
        // Charted at the angles the file stores.
        pattern.VrpChartAngles = file.verticalAngles;
        pattern.VrpChartValues = file.verticalValues;
        pattern.HrpChartAngles = file.horizontalAngles;
        pattern.HrpChartValues = file.horizontalValues;
    } else {
        Pattern3DRows rows = ThreeDRows(contents.threeDFile);
        const auto f = [&rows](int phi, int theta) {
            return rows[static_cast<std::size_t>(phi)].values[theta];
        };
        PatternCut vrpValues{};
        PatternCut hrpValues{};
        PatternCut angles{};
        for (int i = 0; i < kCutPoints; ++i) {
            angles[i] = static_cast<float>(i);
            hrpValues[i] = f(i, 90); // the horizon
        }
        // The vertical cut through PHI 0 and PHI 180, indexed by depression from the front horizon
        // (270 straight up, 90 straight down, 180 the back horizon): the front half from straight up to
        // straight down, then the back half, which has the last word at straight down.
        for (int theta = 0; theta <= 90; ++theta)
            vrpValues[270 + theta] = f(0, theta);
        for (int theta = 90; theta <= 180; ++theta)
            vrpValues[theta - 90] = f(0, theta);
        for (int theta = 1; theta <= 180; ++theta)
            vrpValues[270 - theta] = f(180, theta);

        pattern.Replace3DTable(std::move(rows));
        pattern.SetPatternGain(contents.scan.gain.value_or(0.0f));
        pattern.PatternHorizontalBeamwidth = contents.scan.horizontalBeamwidth.value_or(0.0f);
        pattern.HrpChartAngles = angles;
        pattern.HrpChartValues = hrpValues;
        pattern.VrpChartAngles = angles;
        pattern.VrpChartValues = vrpValues;
    }
    texts.PatternHeaderSaved = contents.headerLine;
    texts.PatternHeaderText = contents.headerLine;
    return true;
}

} // namespace vorlanta
