/*
 * Checks three rules for radiation sources: when two names count as the same, how far from an
 * antenna the validity radius reaches, and how empty placement fields are filled. The first two
 * are tested as plain functions on tables of cases. The repair is run on a project file that is
 * built, written and opened through a session, and then on a record in memory.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "calc/PointCalculation.h"
#include "calc/SourceRules.h"
#include "project/ProjectFixture.h"
#include "support/builders/ProjectBuilder.h"

namespace vorlanta {
namespace {

// Key comparison and the list of repeated names must agree, so each pair goes through both. Full
// Unicode folding would turn the Kelvin sign into a plain k and merge two names that have to stay
// apart.
TEST(SourceNameRule, FoldsAsciiLettersOnly) {
    const struct {
        const char* a;
        const char* b;
        bool same;
        const char* why;
    } cases[] = {
        {"Site A", "site a", true, "ASCII letters fold"},
        {"MAST-1", "mast-1", true, "digits and signs as they are"},
        {"Ä", "ä", false, "letters beyond ASCII keep their case"},
        {"Straße", "STRASSE", false, "no Unicode folding of ß"},
        {"K", "\u212A", false, "the Kelvin sign is not the letter K"},
        {"Site A", "Site A ", false, "blanks count"},
        {"", "", true, "two empty names are one"},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(SourceNameKey(a) == SourceNameKey(b), c.same) << c.why;
        EXPECT_EQ(RepeatedSourceNames({a, b}).size(), c.same ? 1 : 0) << c.why;
    }
    // Each shared name once, spelt as the later source has it.
    EXPECT_EQ(RepeatedSourceNames({QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("a"),
                                   QStringLiteral("B"), QStringLiteral("A")}),
              (QStringList{QStringLiteral("a"), QStringLiteral("B")}));
}

// The radius is the larger of the wavelength and 0.62 D^2 f / 299.7925, with f in MHz and lengths
// in metres. NaN needs its own case because it compares false with everything: a test for f <= 0
// alone would let it through, and the result would not be 0.
TEST(ValidityRadius, FollowsTheWavelengthAndIsZeroWithoutAFrequency) {
    const struct {
        double f, size, radius;
        const char* why;
    } cases[] = {
        {100, 1, 299.7925 / 100, "the wavelength is larger than 0.62 D^2 f / 299.7925 = 0.207 m"},
        {900, 2.5, 0.62 * 6.25 * 900 / 299.7925, "11.63 m beyond the wavelength of 0.333 m"},
        {100, 0, 299.7925 / 100, "a point antenna: the wavelength"},
        {0, 2, 0, "no frequency"},
        {-100, 2, 0, "a frequency below 0 is none"},
        {NAN, 2, 0, "a frequency that is not a number is none"},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ValidityRadius(c.f, c.size), c.radius, 1e-9) << c.why;
}

TEST(PlacementRepair, EmptyFieldsBecomeZeroAndAnEmptyPatternFileBecomesEmptyText) {
    test::ProjectEnvironment env;
    test::ProjectBuilder builder(0);
    builder.AddSource(QStringLiteral("Empty"), 1);
    builder.AddSource(QStringLiteral("Filled"), 2);
    // Fnad and Downtilt are emptied along with the placement fields to show that the repair leaves
    // them alone.
    for (const char* field : {"OdlX", "OdlY", "Azymut", "KierObl", "hodb", "VRPfile", "Downtilt", "Fnad"})
        builder.source(0).Set(field, db::Value());
    builder.source(1)
        .Set("OdlX", db::Value(1.5f))
        .Set("OdlY", db::Value(-2.0f))
        .Set("Azymut", db::Value(90.0f))
        .Set("KierObl", db::Value(45.0f))
        .Set("hodb", db::Value(1.75f))
        .Set("VRPfile", db::Value(QStringLiteral("a.vlp")));
    // The file has to be written before the session binds to it, with the same password.
    builder.Write(env.file("p.exp"), test::kProjectPassword);
    env.session.Bind(env.file("p.exp"), test::kProjectPassword, env.file("p.exp"));

    // The repair works on the row the session stands on, so the move must come before it. It
    // returns true only if it had something to fill, which is why the second call on this row
    // gives false.
    env.session.MoveTo(0);
    EXPECT_TRUE(RepairEmptyPlacementFields(env.session.Systems()));
    for (const char* field : {"OdlX", "OdlY", "Azymut", "KierObl", "hodb"})
        EXPECT_EQ(env.session.Field(QString::fromLatin1(field)), db::Value(0.0f)) << field;
    EXPECT_EQ(env.session.Field(QStringLiteral("VRPfile")), db::Value(QStringLiteral("")));
    // Not placement: an empty frequency or downtilt is not the repair's to fill.
    EXPECT_TRUE(env.session.Field(QStringLiteral("Fnad")).isNull());
    EXPECT_TRUE(env.session.Field(QStringLiteral("Downtilt")).isNull());
    EXPECT_FALSE(RepairEmptyPlacementFields(env.session.Systems())) << "a repaired row needs nothing";

    env.session.MoveTo(1);
    EXPECT_FALSE(RepairEmptyPlacementFields(env.session.Systems()));
    EXPECT_EQ(env.session.Field(QStringLiteral("OdlX")), db::Value(1.5f));
    EXPECT_EQ(env.session.Field(QStringLiteral("hodb")), db::Value(1.75f));
    EXPECT_EQ(env.session.Field(QStringLiteral("VRPfile")), db::Value(QStringLiteral("a.vlp")));

    // The overload for a record in memory follows the same rule. QString tells null from empty,
    // and isEmpty() is true for both, so only isNull() shows that the repair did its work.
    SourceRecord read;
    EXPECT_TRUE(read.VRPfile.isNull());
    RepairEmptyPlacementFields(read);
    EXPECT_FALSE(read.VRPfile.isNull());
    EXPECT_TRUE(read.VRPfile.isEmpty());
}

} // namespace
} // namespace vorlanta
