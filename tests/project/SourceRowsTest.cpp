/*
 * Checks which database fields a calculation writes, by marking values: the stored numbers start
 * as -1, the computed ones are 7, and whatever reads 7 afterwards was written. The flags of a
 * PointOutcome decide which groups of fields are stored, so the cases vary the flags and compare
 * sets of field names. The first two tests go through the session into a source's row and a
 * Systems2 row. The last one needs no database and checks the parameter list with which the runs
 * insert a point's row.
 */
#include <gtest/gtest.h>

#include <set>

#include "project/ProjectFixture.h"
#include "project/SourceRows.h"
#include "support/builders/ProjectBuilder.h"

namespace vorlanta {
namespace {

using test::ProjectEnvironment;

// Both markers are whole numbers that a float holds exactly, so the tests can compare them with ==
// after a trip through the database.
constexpr float kSentinel = -1.0f;
constexpr float kComputed = 7.0f;

// Every Single of the row kSentinel; every number of the record kComputed.
SourceRecord ComputedRecord() {
    SourceRecord source;
    for (const SourceField& field : SourceFields()) {
        // number and optionalNumber are pointers to members of the record, and a field may lack
        // either one, so each is tested before it is used.
        if (field.number)
            source.*field.number = kComputed;
        if (field.optionalNumber)
            source.*field.optionalNumber = kComputed;
    }
    return source;
}

// The fields of the current row that hold kComputed.
std::set<std::string> Written(const ProjectSession& session) {
    std::set<std::string> names;
    for (const SourceField& field : SourceFields())
        if (session.Field(field.def.name) == db::Value(kComputed))
            names.insert(field.def.name.toStdString());
    return names;
}

struct OutcomeCase {
    const char* why;
    PointOutcome outcome;
    std::set<std::string> source; // what a main-tab calculation writes into the source's row
    std::set<std::string> ownRow; // what a line point's calculation writes into the source's row
};

// The flags are positional: Outcome(false, false, false, true) sets storedPointCuts alone.
// Whatever is left out is false.
PointOutcome Outcome(bool pattern, bool gain = false, bool eirp = false, bool cuts = false,
                     bool size = false) {
    PointOutcome outcome;
    outcome.patternAvailable = pattern;
    outcome.storedZyskMax = gain;
    outcome.storedErp = eirp;
    outcome.storedPointCuts = cuts;
    outcome.storedMaxSizeAntenna = size;
    return outcome;
}

// Stored by a main-tab calculation even when no pattern was found. Of these, a line point's
// calculation puts just hodb and TluCalk into the source's row.
const std::set<std::string> kAlways = {"hodb", "TluCalk", "KierObl", "alfa", "Odleglosc"};
const std::set<std::string> kWithPattern = {"ERP_TV", "FF",    "FM_E",       "FM_S",
                                            "E_7V",   "S_01W", "ThermalPub", "ThermalOcc"};

// The first set is taken by value, so the shared constants stay as they are and calls can be
// nested.
std::set<std::string> Union(std::set<std::string> a, const std::set<std::string>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// The fields each kind of calculation stores, by what it found: the point's results go into the source's
// own row only on the main tab; inputs (Pnad, hant, OdlPoziom, KatPio, ...) never.
TEST(SourceRows, EachCalculationStoresTheFieldsItsOutcomeNames) {
    const std::vector<OutcomeCase> cases = {
        {"no pattern: only the geometry and the attenuation", Outcome(false), kAlways, {"hodb", "TluCalk"}},
        {"pattern", Outcome(true), Union(kAlways, kWithPattern), {"hodb", "TluCalk", "ERP_TV"}},
        {"library gain, EIRP, cuts and antenna size",
         Outcome(true, true, true, true, true),
         Union(Union(kAlways, kWithPattern), {"ZyskMax", "ERP", "Hfi", "Vteta", "MaxSizeAntenna"}),
         {"hodb", "TluCalk", "ERP_TV", "ZyskMax", "ERP", "MaxSizeAntenna"}},
        {"cuts without the pattern's other flags",
         Outcome(false, false, false, true),
         Union(kAlways, {"Hfi", "Vteta"}),
         {"hodb", "TluCalk"}},
    };
    ProjectEnvironment env;
    test::ProjectBuilder builder(1);
    // The marker goes into the Single fields alone; fields of other types keep what the builder
    // gives them.
    for (const SourceField& field : SourceFields())
        if (field.def.type == db::FieldType::Single)
            builder.source(0).Set(field.def.name.toLatin1().constData(), kSentinel);
    const auto file = env.file("site.exp");
    builder.Write(file, test::kProjectPassword);
    std::filesystem::create_directories(env.temp());
    const auto copy = env.temp() / "tmp_site.exp";
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.why);
        // The same record and outcome go through both store methods, so a difference between the
        // two written sets comes from the method.
        for (const bool linePoint : {false, true}) {
            // Both passes start from a fresh copy. Values of 7 left by the pass before would be
            // counted as written, and copy_file refuses a target that exists.
            std::filesystem::remove(copy);
            std::filesystem::copy_file(file, copy);
            env.session.Bind(copy, test::kProjectPassword, file);
            if (linePoint)
                env.session.StoreComputedSourceFields(ComputedRecord(), c.outcome);
            else
                env.session.StoreComputedFields(ComputedRecord(), c.outcome);
            EXPECT_EQ(Written(env.session), linePoint ? c.ownRow : c.source) << "line point " << linePoint;
            // Lets go of the copy before the next pass deletes and replaces it.
            env.session.Release();
        }
    }
}

// A line point's calculation stores the point's results into its Systems2 row, never its place.
TEST(SourceRows, ALinePointStoresItsResultsAndKeepsItsPlace) {
    ProjectEnvironment env;
    test::ProjectBuilder builder(1);
    auto& point = builder.AddLinePoint(QStringLiteral("Source 1"), kSentinel);
    for (const LineRowField& field : LineRowFields())
        if (field.number)
            point.Set(field.def.name.toLatin1().constData(), kSentinel);
    const auto file = env.file("site.exp");
    builder.Write(file, test::kProjectPassword);
    std::filesystem::create_directories(env.temp());
    const auto copy = env.temp() / "tmp_site.exp";
    std::filesystem::copy_file(file, copy);
    env.session.Bind(copy, test::kProjectPassword, file);
    // Binds the Systems2 rows that StoreLinePointFields writes to. The test keeps the recordset to
    // read the same row back, and needs exactly one row so that the current one is known.
    db::Recordset& rows = env.session.BindLineResults();
    ASSERT_EQ(rows.RecordCount(), 1);
    PointFields computed;
    for (const LineRowField& field : LineRowFields())
        if (field.number)
            computed.*field.number = kComputed;
    // Only the cuts flag is set, without a pattern. Hfi and Vteta are stored because of it, the
    // three geometry fields regardless, and the other numbers keep -1.
    env.session.StoreLinePointFields(computed, Outcome(false, false, false, true));
    std::set<std::string> written;
    for (const LineRowField& field : LineRowFields())
        if (rows.Field(field.def.name) == db::Value(kComputed))
            written.insert(field.def.name.toStdString());
    EXPECT_EQ(written, (std::set<std::string>{"KierObl", "alfa", "Odleglosc", "Hfi", "Vteta"}));
    EXPECT_EQ(env.session.CurrentLinePoint().OdlPoziom, kSentinel);
    EXPECT_EQ(env.session.CurrentLinePoint().Systemname, QStringLiteral("Source 1"));
}

// The row the runs add for a point: every field but KatPio, the cuts' values only with a two-cut pattern.
TEST(SourceRows, TheRunsWriteEveryPointFieldButKatPio) {
    // Three different values, so that two parameters put in each other's place would show.
    PointFields point;
    point.Hfi = 1.0f;
    point.Vteta = 2.0f;
    point.KierObl = 3.0f;
    const QStringList names = LineRowInsertFields();
    EXPECT_FALSE(names.contains(QStringLiteral("KatPio")));
    EXPECT_EQ(names.size(), 14);
    for (const bool cuts : {false, true}) {
        db::Params params;
        AppendLineRowValues(params, QStringLiteral("Mast"), point, cuts);
        // The values must match LineRowInsertFields one for one, as they are bound by position.
        // The checks below therefore find each place through the name list instead of fixed
        // indexes.
        ASSERT_EQ(params.size(), 14u);
        EXPECT_EQ(params[static_cast<std::size_t>(names.indexOf(QStringLiteral("Systemname")))],
                  db::Value(QStringLiteral("Mast")));
        // Without cuts a null is stored, although the point holds 1 and 2 in these fields.
        EXPECT_EQ(params[static_cast<std::size_t>(names.indexOf(QStringLiteral("Hfi")))],
                  cuts ? db::Value(1.0f) : db::Value());
        EXPECT_EQ(params[static_cast<std::size_t>(names.indexOf(QStringLiteral("Vteta")))],
                  cuts ? db::Value(2.0f) : db::Value());
        EXPECT_EQ(params[static_cast<std::size_t>(names.indexOf(QStringLiteral("KierObl")))],
                  db::Value(3.0f));
    }
}

} // namespace
} // namespace vorlanta
