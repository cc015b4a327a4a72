/*
 * Builds a project in memory and writes it out as database rows. The builder collects sources,
 * line points and general values; nothing reaches a database until WriteInto, which clears the
 * four row tables and then fills them inside one transaction. Each row starts from defaults, and
 * the caller's field values are written over them before Update. A source's order number ties it
 * to its pattern, as it becomes both Kolejnosc in Systems and Kol in the header and point rows.
 */
#include "support/builders/ProjectBuilder.h"

#include <algorithm>

#include "project/ProjectFile.h"

namespace vorlanta::test {

namespace {

constexpr int kThetaPoints = 181;
constexpr int kCutPoints = 361;

// HRP_Angle and VRP_Angle (degrees) of a point row, in the pattern memory's conventions.
std::pair<float, float> PointAngles(PatternLayout layout, int record) {
    if (layout == PatternLayout::ThreeD)
        return {static_cast<float>(record / kThetaPoints), static_cast<float>(record % kThetaPoints)};
    if (record < kCutPoints)
        return {0.0f, static_cast<float>(record)}; // vertical cut
    return {static_cast<float>(record - kCutPoints), 0.0f};
}

// Works on the row being added or edited: the callers here call AddNew or Edit first and Update
// afterwards.
void WriteFields(db::Recordset& row, const FieldValues& values) {
    for (const auto& [field, value] : values)
        row.SetField(field, value);
}

// Position is the zero-based place in the project and sets only OdlX, so the third source stands
// at 20 m. The order number is separate and may differ from it.
FieldValues SourceDefaults(const SourceSpec& source, int position) {
    FieldValues values = {
        {QStringLiteral("System name"), source.name},
        {QStringLiteral("Description"), QStringLiteral("Test source")},
        {QStringLiteral("TypeSystem"), QStringLiteral("FM")},
        {QStringLiteral("Pnad"), 1000.0f},
        {QStringLiteral("Fnad"), 100.0f},
        {QStringLiteral("TluJed"), 2.0f},
        {QStringLiteral("DlugFid"), 50.0f},
        {QStringLiteral("TluDod"), 0.5f},
        {QStringLiteral("ZyskMax"), 6.0f},
        {QStringLiteral("Hfi"), 0.0f},
        {QStringLiteral("Vteta"), 1.0f},
        {QStringLiteral("hant"), 30.0f},
        {QStringLiteral("hodb"), 2.0f},
        {QStringLiteral("OdlPoziom"), 20.0f},
        {QStringLiteral("MaxSizeAntenna"), 2.0f},
        {QStringLiteral("OdlX"), 10.0f * static_cast<float>(position)},
        {QStringLiteral("Kolejnosc"), source.order},
    };
    // The computed and carried-along fields hold 0, as in a source the program adds.
    for (const char* computed :
         {"TluCalk", "ERP", "ERP_TV", "FF", "alfa", "KatPio", "Odleglosc", "FM_E", "FM_S", "E_7V", "S_01W",
          "AverageTrans", "ThermalPub", "ThermalOcc", "OdlY", "Azymut", "KierObl", "Downtilt"})
        values.emplace_back(QString::fromLatin1(computed), 0.0f);
    // Only a source with a pattern gets a file name, for example "panel3.vlp" for a two-cut
    // pattern of order 3. The source's own fields are written after these values, so a VRPfile set
    // there replaces it.
    if (source.pattern) {
        const char* extension = source.pattern->layout == PatternLayout::TwoCut ? "vlp" : "vl3";
        values.emplace_back(QStringLiteral("VRPfile"),
                            QStringLiteral("panel%1.%2").arg(source.order).arg(QLatin1String(extension)));
    }
    return values;
}

void WriteHeader(db::Database& database, const PatternSpec& pattern, int kol) {
    auto header = database.OpenTable(QStringLiteral("HRP_VRP_header"));
    header->AddNew();
    WriteFields(*header, {{QStringLiteral("Kol"), kol},
                          {QStringLiteral("Antena_name"), QStringLiteral("Panel %1").arg(kol)},
                          {QStringLiteral("Antena_heigth"), 1000.0f},
                          {QStringLiteral("Antena_gain"), 10.0f},
                          {QStringLiteral("Horizontal_beam"), 65.0f},
                          {QStringLiteral("Vertical_beam"), 30.0f},
                          {QStringLiteral("Downtilt"), 0.0f},
                          {QStringLiteral("Frequency"), 100.0f}});
    // The pattern's own values must come after the defaults and before Update, so that they win
    // and land in the same row.
    WriteFields(*header, pattern.header);
    header->Update();
}

// Settles the list of record numbers first and inserts afterwards, so the fault options combine in
// a fixed order: cut to length, leave out, reverse, then repeat. With pointRows 4, record 1
// missing, reversal on and record 2 repeated, the rows go in as 3, 2, 0, 2.
void WritePoints(db::Recordset& points, const PatternSpec& pattern, int kol) {
    const int rows = pattern.pointRows.value_or(PatternRowCount(pattern.layout));
    std::vector<int> records;
    // A negative pointRows would turn into a huge unsigned size here, hence the lower bound of 0;
    // the loop below then adds no rows.
    records.reserve(static_cast<std::size_t>(std::max(rows, 0)));
    for (int k = 0; k < rows; ++k) {
        if (std::find(pattern.missingRecords.begin(), pattern.missingRecords.end(), k) ==
            pattern.missingRecords.end())
            records.push_back(k);
    }
    if (pattern.reverseInsertion)
        std::reverse(records.begin(), records.end());
    // Appended after the reversal, so the repeated rows stay last in either order. The list is not
    // checked against the missing records: one named in both is written once, at the end.
    records.insert(records.end(), pattern.repeatedRecords.begin(), pattern.repeatedRecords.end());

    // By position: Kol, Kol_rek, HRP_Angle, VRP_Angle, F_value.
    for (const int k : records) {
        // The angles follow from the record number and not from the insertion place, so reversed
        // and repeated rows still carry the angles that belong to their Kol_rek.
        const auto [hrpAngle, vrpAngle] = PointAngles(pattern.layout, k);
        points.AddNew();
        points.SetField(0, kol);
        points.SetField(1, k);
        points.SetField(2, hrpAngle);
        points.SetField(3, vrpAngle);
        // Calling an empty std::function would throw, so a spec without a value function writes 1
        // in its rows.
        points.SetField(4, pattern.value ? pattern.value(k) : 1.0f);
        points.Update();
    }
}

} // namespace

int PatternRowCount(PatternLayout layout) {
    return layout == PatternLayout::TwoCut ? kTwoCutPatternRows : kThreeDPatternRows;
}

PatternSpec& PatternSpec::SetHeader(const char* field, const db::Value& value) {
    header.emplace_back(QString::fromLatin1(field), value);
    return *this;
}

PatternSpec TwoCutPattern(std::function<float(int record)> value) {
    PatternSpec spec;
    spec.layout = PatternLayout::TwoCut;
    spec.value = std::move(value);
    return spec;
}

PatternSpec TwoCutPattern(float value) {
    return TwoCutPattern([value](int) { return value; });
}

PatternSpec ThreeDPattern(std::function<float(int phi, int theta)> value) {
    PatternSpec spec;
    spec.layout = PatternLayout::ThreeD;
    // Point rows are numbered by one record index, so the two-argument function is wrapped to
    // split it: record 182 calls it with PHI 1 and THETA 1.
    spec.value = [value = std::move(value)](int record) {
        return value(record / kThetaPoints, record % kThetaPoints);
    };
    return spec;
}

PatternSpec ThreeDPattern(float value) {
    return ThreeDPattern([value](int, int) { return value; });
}

SourceSpec& SourceSpec::Set(const char* field, const db::Value& value) {
    fields.emplace_back(QString::fromLatin1(field), value);
    return *this;
}

SourceSpec& SourceSpec::WithPattern(PatternSpec spec) {
    pattern = std::move(spec);
    return *this;
}

ProjectBuilder::ProjectBuilder(int sourceCount) {
    for (int k = 1; k <= sourceCount; ++k)
        AddSource();
}

// The order number follows the largest one present, while the name follows the count. After
// sources with orders 1 and 5, the next is "Source 3" with order 6.
SourceSpec& ProjectBuilder::AddSource() {
    int order = 1;
    for (const SourceSpec& source : sources)
        order = std::max(order, source.order + 1);
    return AddSource(QStringLiteral("Source %1").arg(sources.size() + 1), order);
}

SourceSpec& ProjectBuilder::AddSource(const QString& name, int order) {
    SourceSpec source;
    source.name = name;
    source.order = order;
    sources.push_back(std::move(source));
    return sources.back();
}

LinePointSpec& LinePointSpec::Set(const char* field, const db::Value& value) {
    fields.emplace_back(QString::fromLatin1(field), value);
    return *this;
}

LinePointSpec& ProjectBuilder::AddLinePoint(const QString& systemName, float distanceM) {
    LinePointSpec point;
    point.systemName = systemName;
    // The distance is an ordinary field value, so a later Set of OdlPoziom on the returned point
    // overrides it.
    point.Set("OdlPoziom", distanceM);
    linePoints.push_back(std::move(point));
    return linePoints.back();
}

ProjectBuilder& ProjectBuilder::SetGeneral(const char* field, const db::Value& value) {
    general.emplace_back(QString::fromLatin1(field), value);
    return *this;
}

void ProjectBuilder::Write(const std::filesystem::path& path, const QString& password) const {
    CreateProjectDatabase(path, password);
    const auto database = db::Database::Open(path, password);
    WriteInto(*database);
    database->Close();
}

// Commit is the last step, so an exception thrown on the way skips it.
void ProjectBuilder::WriteInto(db::Database& database) const {
    db::Transaction transaction(database);
    for (const char* table : {"Systems", "Systems2", "HRP_VRP_header", "HRP_VRP"})
        database.Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));

    // GeneralData is not among the cleared tables: its existing first row is edited in place, and
    // without general values it is not touched.
    if (!general.empty()) {
        auto row = database.OpenTable(QStringLiteral("GeneralData"));
        row->MoveFirst();
        row->Edit();
        WriteFields(*row, general);
        row->Update();
    }

    {
        auto rows = database.OpenTable(QStringLiteral("Systems"), QStringLiteral("Kolejka"));
        for (std::size_t position = 0; position < sources.size(); ++position) {
            const SourceSpec& source = sources[position];
            rows->AddNew();
            WriteFields(*rows, SourceDefaults(source, static_cast<int>(position)));
            // Written second, so that a source's own values replace the defaults set just before.
            WriteFields(*rows, source.fields);
            rows->Update();
        }
    }

    if (!linePoints.empty()) {
        auto rows = database.OpenTable(QStringLiteral("Systems2"));
        const std::vector<QString> names = rows->FieldNames();
        for (const LinePointSpec& point : linePoints) {
            rows->AddNew();
            // Starts at 1 because column 0 holds the system name, which is text and is set
            // separately. The point's own fields have to follow this loop, or the zeros would wipe
            // them out.
            for (std::size_t i = 1; i < names.size(); ++i)
                rows->SetField(static_cast<int>(i), 0.0f);
            rows->SetField(0, point.systemName);
            WriteFields(*rows, point.fields);
            rows->Update();
        }
    }

    // One recordset over the point rows for every pattern: opening one per pattern would read the rows
    // of the patterns before it again each time.
    auto points = database.OpenTable(QStringLiteral("HRP_VRP"));
    for (const SourceSpec& source : sources) {
        if (!source.pattern)
            continue;
        if (source.pattern->writeHeader)
            WriteHeader(database, *source.pattern, source.order);
        // Runs even when the header is switched off, which gives point rows without a header row.
        // Two sources with patterns need different order numbers, or their rows would share one
        // Kol.
        WritePoints(*points, *source.pattern, source.order);
    }
    transaction.Commit();
}

ProjectBuilder ManySourcesWithTwoCutPatterns() {
    ProjectBuilder project(1000);
    for (int position = 0; position < 1000; position += 2) {
        const int order = project.source(position).order;
        // The order is captured by value because the function runs later, while the project is
        // written. The remainder is 0 to 721, so the values stay within 0.05 to 0.95.
        project.source(position).WithPattern(TwoCutPattern([order](int record) {
            return 0.05f + 0.9f * static_cast<float>((record * 7 + order * 13) % 722) / 721.0f;
        }));
    }
    return project;
}

ProjectBuilder FewSourcesWithThreeDPatterns() {
    ProjectBuilder project(40);
    for (int position = 0; position < 40; position += 2) {
        const int order = project.source(position).order;
        // The order shifts the sequence by 97 steps for each number: at PHI 0 and THETA 0, order 1
        // gives 0.05 + 0.9 * 97 / 65340, about 0.0513, and order 3 starts at step 291.
        project.source(position).WithPattern(ThreeDPattern([order](int phi, int theta) {
            return 0.05f + 0.9f * static_cast<float>((phi * 181 + theta + order * 97) % 65341) / 65340.0f;
        }));
    }
    return project;
}

} // namespace vorlanta::test
