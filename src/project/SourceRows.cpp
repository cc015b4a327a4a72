/*
 * Describes the columns of Systems and Systems2 as two tables, built on first use, in which member
 * pointers tie each column to the record member that holds it. Small builder functions fill the
 * entries, and the lookups, value conversions and insert helpers further down loop or branch over
 * them. The order of entries carries meaning: SourceFieldPosition returns an index into the first
 * table, and the two line row helpers match names to values by walking the second in the same
 * order.
 */
#include "project/SourceRows.h"

#include <QStringList>
#include <algorithm>
#include <iterator>

#include "calc/SourceRules.h"

namespace vorlanta {

namespace {

using db::FieldDef;
using db::FieldType;
using W = WrittenBy;

// The size is given for Text columns only; the numeric ones leave it at 0.
FieldDef Def(const char* name, FieldType type, int size = 0) {
    return FieldDef{QString::fromLatin1(name), type, size, true};
}

// The empty placement fields every calculation reads as 0 are the calculation's own rule.
bool Repaired(const char* name) {
    // qstrcmp compares the characters, where == would compare two addresses. The match is
    // case-sensitive, so a name in the field table must be spelled exactly as in kPlacementFields.
    return std::any_of(std::begin(kPlacementFields), std::end(kPlacementFields),
                       [name](const char* placement) { return qstrcmp(placement, name) == 0; });
}

// Texts keep the defaults for the rest: input of the user, not repaired, and not in the oldest
// line rows.
SourceField Text(const char* name, int size, QString SourceRecord::*member, const char* box = "",
                 unsigned copies = NoBox) {
    SourceField field;
    field.def = Def(name, FieldType::Text, size);
    field.text = member;
    field.box = QString::fromLatin1(box);
    field.copies = copies;
    return field;
}

// A Single of the source's own; point: a member that a line point holds too.
SourceField Number(const char* name, float SourceRecord::*member, bool point, const char* box,
                   unsigned copies, WrittenBy written = W::Input, const char* mask = "") {
    SourceField field;
    field.def = Def(name, FieldType::Single);
    field.number = member;
    field.pointField = point;
    field.box = QString::fromLatin1(box);
    field.copies = copies;
    field.shownMask = QString::fromLatin1(mask);
    field.written = written;
    // Derived from the name, so the repair rule has one list, and a change to kPlacementFields
    // reaches this table by itself.
    field.repairedWhenEmpty = Repaired(name);
    // Set for every Single built here; MakeSourceFields takes it back for the four placement
    // members that came later.
    field.inOldestLineRows = true;
    return field;
}

SourceField Source(const char* name, float SourceRecord::*member, const char* box = "",
                   unsigned copies = NoBox, WrittenBy written = W::Input, const char* mask = "") {
    return Number(name, member, false, box, copies, written, mask);
}

SourceField Point(const char* name, float PointFields::*member, const char* box = "", unsigned copies = NoBox,
                  WrittenBy written = W::Input, const char* mask = "") {
    // SourceRecord has PointFields as a base, so a pointer to a member of PointFields converts to
    // one of SourceRecord. The value functions can then reach both kinds of number through the
    // same field.number.
    return Number(name, static_cast<float SourceRecord::*>(member), true, box, copies, written, mask);
}

std::vector<SourceField> MakeSourceFields() {
    // These sets combine BoxCopies bits: MainTab is 2, MirrorTab 4 and PlacingTab 8, so Mirrored
    // is 6, Placed 10 and MirroredPlaced 14. The window tests each bit and binds one box for each
    // that is set.
    constexpr unsigned Main = MainTab;
    constexpr unsigned Mirrored = MainTab | MirrorTab;
    constexpr unsigned Placed = MainTab | PlacingTab;
    constexpr unsigned MirroredPlaced = MainTab | MirrorTab | PlacingTab;

    // Filled by hand because the member is an optional float, which Number cannot take. That keeps
    // "no value" distinct from a stored 0.
    SourceField maxSize;
    maxSize.def = Def("MaxSizeAntenna", FieldType::Single);
    maxSize.optionalNumber = &SourceRecord::MaxSizeAntenna;
    maxSize.box = QStringLiteral("Text23");
    maxSize.copies = Mirrored;
    maxSize.written = W::WithSize;
    maxSize.inOldestLineRows = true;

    // The only entry with an int member. CopiedWithSource recognises the order number by its
    // `whole` pointer.
    SourceField order;
    order.def = Def("Kolejnosc", FieldType::Integer);
    order.whole = &SourceRecord::Kolejnosc;

    // Keep "System name" first: the window reads field 0 as the source's name. An entry inserted
    // in the middle shifts the position of every later one.
    std::vector<SourceField> fields = {
        Text("System name", 20, &SourceRecord::SystemName),
        Text("Description", 255, &SourceRecord::Description, "Text29", SingleBox),
        Text("TypeSystem", 25, &SourceRecord::TypeSystem, "Combo1", Mirrored),
        Source("Pnad", &SourceRecord::Pnad, "Text1", Mirrored),
        Source("Fnad", &SourceRecord::Fnad, "Text22", Mirrored),
        Source("TluJed", &SourceRecord::TluJed, "Text2", Mirrored),
        Source("DlugFid", &SourceRecord::DlugFid, "Text3", Mirrored),
        Source("TluDod", &SourceRecord::TluDod, "Text4", Mirrored),
        Source("TluCalk", &SourceRecord::TluCalk, "Text5", Mirrored, W::Always, "#0.00"),
        Source("ZyskMax", &SourceRecord::ZyskMax, "Text6", Mirrored, W::WithGain),
        Source("ERP", &SourceRecord::ERP, "Text7", Mirrored, W::WithEirp, "#0.0"),
        Source("ERP_TV", &SourceRecord::ERP_TV, "Text8", Main, W::WithPattern, "#0.0"),
        Point("Hfi", &PointFields::Hfi, "Text9", Main, W::WithCuts, "#0.0000"),
        Point("Vteta", &PointFields::Vteta, "Text10", Main, W::WithCuts, "#0.0000"),
        Point("FF", &PointFields::FF, "Text11", Main, W::WithPattern, "#0.000"),
        Source("hant", &SourceRecord::hant, "Text12", MirroredPlaced),
        Source("hodb", &SourceRecord::hodb, "", NoBox, W::Always),
        Point("OdlPoziom", &PointFields::OdlPoziom, "Text14", Placed),
        // The box shows the angle from the vertical, 90 more than the field.
        Point("alfa", &PointFields::alfa, "Text15", Placed, W::Always, "#0.0"),
        Point("KatPio", &PointFields::KatPio),
        Point("Odleglosc", &PointFields::Odleglosc, "Text16", Placed, W::Always, "#0.00"),
        Point("FM_E", &PointFields::FM_E, "Text17", Main, W::WithPattern, "#0.00"),
        Point("FM_S", &PointFields::FM_S, "Text18", Main, W::WithPattern, "#0.000"),
        Point("E_7V", &PointFields::E_7V, "Text19", Main, W::WithPattern, "#0.00"),
        Point("S_01W", &PointFields::S_01W, "Text20", Main, W::WithPattern, "#0.00"),
        Source("AverageTrans", &SourceRecord::AverageTrans),
        maxSize,
        Text("VRPfile", 255, &SourceRecord::VRPfile, "Text53", SingleBox),
        Point("ThermalPub", &PointFields::ThermalPub, "", NoBox, W::WithPattern),
        Point("ThermalOcc", &PointFields::ThermalOcc, "", NoBox, W::WithPattern),
        Source("OdlX", &SourceRecord::OdlX, "Text48", SingleBox),
        Source("OdlY", &SourceRecord::OdlY, "Text49", SingleBox),
        Source("Azymut", &SourceRecord::Azymut, "Text50", SingleBox),
        Point("KierObl", &PointFields::KierObl, "Text51", Placed, W::Always),
        Source("Downtilt", &SourceRecord::Downtilt, "Text13", MirroredPlaced),
        order,
    };
    // The placement of the source came after the oldest releases.
    for (SourceField& field : fields)
        if (field.number == &SourceRecord::OdlX || field.number == &SourceRecord::OdlY ||
            field.number == &SourceRecord::Azymut || field.number == &SourceRecord::Downtilt)
            field.inOldestLineRows = false;
    return fields;
}

// writtenByRun defaults to true here but to false in the struct, so an entry made without this
// helper must set it itself.
LineRowField Line(const char* name, float PointFields::*member, const char* mirrorBox = "",
                  WrittenBy written = W::Input, bool writtenByRun = true) {
    LineRowField field;
    field.def = Def(name, FieldType::Single);
    field.number = member;
    field.mirrorBox = QString::fromLatin1(mirrorBox);
    field.written = written;
    field.writtenByRun = writtenByRun;
    return field;
}

std::vector<LineRowField> MakeLineRowFields() {
    // Filled by hand because the name is a text member of PointRecord, outside the floats that
    // Line handles. Without writtenByRun it would drop out of the rows that runs add.
    LineRowField name;
    name.def = Def("Systemname", FieldType::Text, 20);
    name.text = &PointRecord::Systemname;
    name.writtenByRun = true;
    return {
        name,
        Line("Hfi", &PointFields::Hfi, "Text9", W::WithCuts),
        Line("Vteta", &PointFields::Vteta, "Text10", W::WithCuts),
        Line("FF", &PointFields::FF, "", W::WithPattern),
        Line("OdlPoziom", &PointFields::OdlPoziom, "Text14"),
        Line("alfa", &PointFields::alfa, "", W::Always),
        Line("KatPio", &PointFields::KatPio, "", W::Input, false),
        Line("Odleglosc", &PointFields::Odleglosc, "", W::Always),
        Line("FM_E", &PointFields::FM_E, "", W::WithPattern),
        Line("FM_S", &PointFields::FM_S, "", W::WithPattern),
        Line("E_7V", &PointFields::E_7V, "", W::WithPattern),
        Line("S_01W", &PointFields::S_01W, "", W::WithPattern),
        Line("ThermalPub", &PointFields::ThermalPub, "", W::WithPattern),
        Line("ThermalOcc", &PointFields::ThermalOcc, "", W::WithPattern),
        Line("KierObl", &PointFields::KierObl, "Text51", W::Always),
    };
}

} // namespace

// The switch has no default, so a compiler can warn when a new enumerator is left out.
bool WrittenIn(WrittenBy written, const PointOutcome& outcome) {
    switch (written) {
    case W::Input:
        return false;
    case W::Always:
        return true;
    case W::WithPattern:
        return outcome.patternAvailable;
    case W::WithGain:
        return outcome.storedZyskMax;
    case W::WithEirp:
        return outcome.storedErp;
    case W::WithCuts:
        return outcome.storedPointCuts;
    case W::WithSize:
        return outcome.storedMaxSizeAntenna;
    }
    // Reached only by a value outside the enumerators, which counts as not written.
    return false;
}

const std::vector<SourceField>& SourceFields() {
    // Initialised once, on the first call, and const afterwards, so pointers to its entries stay
    // valid until the program ends.
    static const std::vector<SourceField> fields = MakeSourceFields();
    return fields;
}

const std::vector<LineRowField>& LineRowFields() {
    static const std::vector<LineRowField> fields = MakeLineRowFields();
    return fields;
}

// A linear search. The returned pointer refers to an entry of the static table, so the caller does
// not own it.
const SourceField* FindSourceField(const QString& name) {
    for (const SourceField& field : SourceFields())
        if (field.def.name.compare(name, Qt::CaseInsensitive) == 0)
            return &field;
    return nullptr;
}

const SourceField* SourceFieldOfBox(const QString& box) {
    // Fields without a box hold "" too; without this test an empty name would match the first of
    // them, "System name".
    if (box.isEmpty())
        return nullptr;
    for (const SourceField& field : SourceFields())
        if (field.box == box)
            return &field;
    return nullptr;
}

int SourceFieldPosition(const QString& name) {
    const SourceField* field = FindSourceField(name);
    // The subtraction is valid because FindSourceField returns an address inside this same vector.
    // "system NAME" gives 0 and "Kolejnosc", the last of 36, gives 35.
    return field ? static_cast<int>(field - SourceFields().data()) : -1;
}

// Tests the member pointers in turn and takes `whole` when the other three are null, so an entry
// must have one of the four set.
db::Value SourceFieldValue(const SourceRecord& source, const SourceField& field) {
    if (field.text) {
        const QString& text = source.*field.text;
        // Only a null QString becomes no value; an empty but non-null one is stored as "".
        return text.isNull() ? db::Value() : db::Value(text);
    }
    if (field.number)
        return db::Value(source.*field.number);
    if (field.optionalNumber) {
        const std::optional<float>& number = source.*field.optionalNumber;
        return number ? db::Value(*number) : db::Value();
    }
    return db::Value(source.*field.whole);
}

// Mirrors SourceFieldValue, but not without loss: an empty Single or Integer reads as 0 and would
// be written back as 0. Null texts and an empty MaxSizeAntenna survive the round trip.
void SetSourceFieldValue(SourceRecord& source, const SourceField& field, const db::Value& value) {
    if (field.text)
        source.*field.text = value.isNull() ? QString() : value.toString();
    else if (field.number)
        source.*field.number = value.isNull() ? 0.0f : value.toFloat();
    else if (field.optionalNumber)
        source.*field.optionalNumber = value.isNull() ? std::nullopt : std::optional<float>(value.toFloat());
    else
        source.*field.whole = value.isNull() ? 0 : value.toInt();
}

bool ZeroInNewSource(const SourceField& field) {
    // The type alone decides. Kolejnosc is an Integer and so gives false, while MaxSizeAntenna is
    // a Single and gives true, although its member can be empty.
    return field.def.type == FieldType::Single;
}

bool CopiedWithSource(const SourceField& field) {
    // Numeric entries have a null text pointer, which differs from both members, so they pass. Of
    // the 36 fields 33 are copied, among them the texts TypeSystem and VRPfile.
    return field.text != &SourceRecord::SystemName && field.text != &SourceRecord::Description &&
           !field.whole;
}

// Gives 14 of the 15 columns, as KatPio is the one not written by runs. The filter and order must
// stay those of AppendLineRowValues, or values land in the wrong columns.
QStringList LineRowInsertFields() {
    QStringList names;
    for (const LineRowField& field : LineRowFields())
        if (field.writtenByRun)
            names << field.def.name;
    return names;
}

// Appends to `params` without clearing it, so values the caller put there earlier keep their
// places. Exactly one value is added for each name from LineRowInsertFields.
void AppendLineRowValues(db::Params& params, const QString& name, const PointFields& point, bool withCuts) {
    for (const LineRowField& field : LineRowFields()) {
        if (!field.writtenByRun)
            continue;
        if (field.text)
            params.push_back(name);
        else if (field.written == W::WithCuts && !withCuts)
            params.push_back(db::Value());
        else
            params.push_back(point.*field.number);
    }
}

} // namespace vorlanta
