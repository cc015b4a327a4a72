#include <gtest/gtest.h>

#include <filesystem>

#include "calc/LimitsFile.h"
#include "calc/ReferenceLevels.h"
#include "limits/LimitsDecision.h"
#include "limits/LimitsFixture.h"
#include "program/ProgramSettings.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"

namespace vorlanta {
namespace {

class LimitsDecisionTest : public ::testing::Test {
protected:
    void SetUp() override { CreateUserLimitsFile(home.path() / "UserLimits.def", password); }
    QString wd() const { return QString::fromStdString(home.path().string()); }
    QString defaultPath() const { return wd() + QStringLiteral("/UserLimits.def"); }
    // User limits in force with tables that are not the default file's.
    LimitsInForce staleUserLimits() const {
        LimitsInForce limits;
        limits.UseIcnirpLimits = false;
        limits.PublicLimitTable = {{1e6f, 5.0f, 0, 0, 0}};
        limits.OccupationalLimitTable = {{1e6f, 6.0f, 0, 0, 0}};
        limits.PublicLimitRows = limits.OccupationalLimitRows = 1;
        return limits;
    }

    test::TempWorkingDirectory home;
    QString password = DefaultDatabasePassword();
};

TEST_F(LimitsDecisionTest, WithoutAProjectFileTheDefaultFileIsReadAgainSilently) {
    for (const bool projectOpen : {false, true}) {
        SCOPED_TRACE(projectOpen ? "project without a limits file" : "no project");
        LimitsInForce limits = staleUserLimits();
        const LimitsDecision decision =
            DecideLimitsInForce(limits, projectOpen, QString(), home.path(), password);
        EXPECT_EQ(decision.path, defaultPath());
        EXPECT_TRUE(decision.message.isEmpty());
        EXPECT_FALSE(limits.UseIcnirpLimits);
        EXPECT_EQ(limits.PublicLimitRows, 11);
        EXPECT_DOUBLE_EQ(PublicFieldLimit(limits, 100), 28.0);

        LimitsInForce icnirp;
        const LimitsDecision none =
            DecideLimitsInForce(icnirp, projectOpen, QString(), home.path(), password);
        EXPECT_TRUE(none.path.isEmpty());
        EXPECT_TRUE(none.message.isEmpty());
        EXPECT_TRUE(icnirp.UseIcnirpLimits);
        EXPECT_EQ(icnirp.PublicLimitRows, 0);
    }
}

TEST_F(LimitsDecisionTest, AMissingProjectFileIsReportedAndReplacedByWhatIsInForce) {
    // ".." and a folder never lead out of the working directory: only the last component counts.
    const struct {
        const char* text61;
        const char* shownName;
    } names[] = {{"x.def", "x.def"}, {"..\\..\\x.def", "x.def"}, {"/etc/x.def", "x.def"}, {"..", ""}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.text61);
        const QString candidate = wd() + QLatin1Char('/') + QLatin1String(n.shownName);
        LimitsInForce icnirp;
        LimitsDecision decision =
            DecideLimitsInForce(icnirp, true, QString::fromLatin1(n.text61), home.path(), password);
        EXPECT_EQ(decision.message, QStringLiteral("User defined File Limits ") + candidate +
                                        QStringLiteral(" \nnot found. Current settings is ICNIRP limits."));
        EXPECT_TRUE(decision.path.isEmpty());
        EXPECT_TRUE(icnirp.UseIcnirpLimits);
        EXPECT_EQ(icnirp.PublicLimitRows, 0);

        LimitsInForce user = staleUserLimits();
        decision = DecideLimitsInForce(user, true, QString::fromLatin1(n.text61), home.path(), password);
        EXPECT_EQ(decision.message, QStringLiteral("User defined File Limits ") + candidate +
                                        QStringLiteral(" \nnot found. Current settings is from ") +
                                        defaultPath());
        EXPECT_EQ(decision.path, defaultPath());
        EXPECT_FALSE(user.UseIcnirpLimits);
        EXPECT_EQ(user.PublicLimitRows, 11);
    }
}

TEST_F(LimitsDecisionTest, AProjectFileThatIsThereIsLoadedWhateverIsInForce) {
    test::WriteSmallLimitsFile(home.path() / "Site.def", password);
    for (const bool icnirpBefore : {true, false}) {
        LimitsInForce limits = staleUserLimits();
        limits.UseIcnirpLimits = icnirpBefore;
        // A name recorded on another system may differ in case.
        const LimitsDecision decision =
            DecideLimitsInForce(limits, true, QStringLiteral("SITE.def"), home.path(), password);
        EXPECT_EQ(decision.path, wd() + QStringLiteral("/Site.def"));
        EXPECT_TRUE(decision.message.isEmpty());
        EXPECT_FALSE(limits.UseIcnirpLimits);
        EXPECT_DOUBLE_EQ(PublicFieldLimit(limits, 100), 30.0);
        EXPECT_DOUBLE_EQ(OccupationalFieldLimit(limits, 100), 70.0);
    }
    // Without a project the name in the box does not count.
    LimitsInForce limits = staleUserLimits();
    EXPECT_EQ(DecideLimitsInForce(limits, false, QStringLiteral("Site.def"), home.path(), password).path,
              defaultPath());
}

TEST_F(LimitsDecisionTest, AProjectFileThatDoesNotLoadCountsAsMissing) {
    test::WriteBytes(home.path() / "Broken.def", QByteArray("not a database at all", 21));
    test::WriteLimitsFile(home.path() / "NoOcc.def", password, {{1000.0f, 30.0f, 0.0f}}, {},
                          [](db::Database& d) { d.DropTable(QStringLiteral("Occ")); });
    for (const char* name : {"Broken.def", "NoOcc.def"}) {
        SCOPED_TRACE(name);
        const QByteArray before = test::ReadBytes(home.path() / name);
        LimitsInForce icnirp;
        LimitsDecision decision =
            DecideLimitsInForce(icnirp, true, QString::fromLatin1(name), home.path(), password);
        EXPECT_TRUE(
            decision.message.endsWith(QStringLiteral("not found. Current settings is ICNIRP limits.")));
        EXPECT_TRUE(icnirp.UseIcnirpLimits);
        LimitsInForce user = staleUserLimits();
        decision = DecideLimitsInForce(user, true, QString::fromLatin1(name), home.path(), password);
        EXPECT_EQ(decision.path, defaultPath());
        EXPECT_FALSE(user.UseIcnirpLimits);
        EXPECT_EQ(test::ReadBytes(home.path() / name), before);
    }
}

TEST_F(LimitsDecisionTest, AnUnreadableDefaultFileBringsTheIcnirpLevelsWithAMessage) {
    std::filesystem::remove(home.path() / "UserLimits.def");
    test::WriteBytes(home.path() / "UserLimits.def", QByteArray(4096, 'x'));
    LimitsInForce limits = staleUserLimits();
    const LimitsDecision decision = DecideLimitsInForce(limits, false, QString(), home.path(), password);
    EXPECT_TRUE(decision.path.isEmpty());
    EXPECT_TRUE(decision.message.startsWith(QStringLiteral("Error - "))) << decision.message.toStdString();
    EXPECT_TRUE(limits.UseIcnirpLimits);
    EXPECT_EQ(limits.PublicLimitRows, 1); // the tables in memory stay whole
}

} // namespace
} // namespace vorlanta
