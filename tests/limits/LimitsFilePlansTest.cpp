#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <filesystem>
#include <optional>

#include "calc/LimitsFile.h"
#include "calc/ReferenceLevels.h"
#include "limits/LimitsFilePlans.h"
#include "limits/LimitsFixture.h"
#include "program/ProgramSettings.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"

namespace vorlanta {
namespace {

namespace fs = std::filesystem;

class LimitsFilePlansTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateUserLimitsFile(defaultFile, password);
        fs::create_directories(elsewhere);
    }
    test::TempWorkingDirectory home;
    QString password = DefaultDatabasePassword();
    fs::path defaultFile = home.path() / "UserLimits.def";
    fs::path elsewhere = home.path() / "Other";
};

TEST_F(LimitsFilePlansTest, PlansCopyOnlyWhatTheBareNameCannotFind) {
    test::WriteSmallLimitsFile(home.path() / "Site.def", password);
    test::WriteSmallLimitsFile(elsewhere / "Site.def", password, 40.0f);
    test::WriteSmallLimitsFile(elsewhere / "New.def", password);

    LimitsFilePlan plan = PlanLimitsFileInForce(defaultFile, false, home.path());
    EXPECT_FALSE(plan.copyTo); // never copied over itself
    EXPECT_EQ(plan.loadFrom, defaultFile);
    // The same file written another way.
    plan = PlanLimitsFileInForce(home.path() / "Other" / ".." / "UserLimits.def", false, home.path());
    EXPECT_FALSE(plan.copyTo);

    plan = PlanLimitsFileInForce(home.path() / "Site.def", false, home.path());
    EXPECT_EQ(plan.copyTo, defaultFile);
    EXPECT_EQ(plan.name, QStringLiteral("UserLimits.def"));

    plan = PlanLimitsFileInForce(home.path() / "Site.def", true, home.path());
    EXPECT_FALSE(plan.copyTo);
    EXPECT_EQ(plan.loadFrom, home.path() / "Site.def");
    EXPECT_EQ(plan.name, QStringLiteral("Site.def"));

    plan = PlanLimitsFileInForce(elsewhere / "New.def", true, home.path());
    EXPECT_EQ(plan.copyTo, home.path() / "New.def");
    EXPECT_FALSE(plan.replacesOtherFile);
    plan = PlanLimitsFileInForce(elsewhere / "Site.def", true, home.path());
    EXPECT_TRUE(plan.replacesOtherFile);
    EXPECT_EQ(plan.loadFrom, home.path() / "Site.def");

    EXPECT_FALSE(test::ErrorOf([&] {
                     PlanLimitsFileInForce(home.path() / "none.def", false, home.path());
                 }).isEmpty());
}

TEST_F(LimitsFilePlansTest, PutInForceCopiesThenLoads) {
    test::WriteSmallLimitsFile(elsewhere / "Site.def", password, 40.0f);
    LimitsInForce limits;
    PutLimitsFileInForce(limits, PlanLimitsFileInForce(elsewhere / "Site.def", false, home.path()), password);
    EXPECT_FALSE(limits.UseIcnirpLimits);
    EXPECT_DOUBLE_EQ(PublicFieldLimit(limits, 100), 40.0);
    EXPECT_EQ(test::ReadBytes(defaultFile), test::ReadBytes(elsewhere / "Site.def"));

    LimitsInForce project;
    PutLimitsFileInForce(project, PlanLimitsFileInForce(elsewhere / "Site.def", true, home.path()), password);
    EXPECT_EQ(test::ReadBytes(home.path() / "Site.def"), test::ReadBytes(elsewhere / "Site.def"));
    EXPECT_DOUBLE_EQ(OccupationalFieldLimit(project, 100), 70.0);
}

// Files that are no limits file, mutated ones included: a clear error, no file changed, nothing loaded.
TEST_F(LimitsFilePlansTest, BadFilesChangeNothing) {
    std::vector<fs::path> bad;
    const auto add = [&](const char* name) { return bad.emplace_back(elsewhere / name); };
    test::WriteBytes(add("text.def"), QByteArray("just text\r\n"));
    test::WriteBytes(add("empty.def"), QByteArray());
    test::WriteSmallLimitsFile(add("password.def"), QStringLiteral("another password"));
    test::WriteLimitsFile(add("noPub.def"), password, {}, {{1.0f, 2.0f, 0.0f}},
                          [](db::Database& d) { d.DropTable(QStringLiteral("Pub")); });
    for (const char* field : {"Fre", "Lim", "Par1"})
        test::WriteLimitsFile(add((std::string("empty") + field + ".def").c_str()), password,
                              {{1.0f, 2.0f, 0.0f}}, {{1.0f, 2.0f, 0.0f}}, [field](db::Database& d) {
                                  d.Execute(
                                      QStringLiteral("UPDATE Pub SET %1 = NULL").arg(QLatin1String(field)));
                              });
    // Mutations of a good file: bytes flipped at random places.
    test::WriteSmallLimitsFile(elsewhere / "good.def", password);
    const QByteArray good = test::ReadBytes(elsewhere / "good.def");
    QRandomGenerator random(13);
    for (int i = 0; i < 12; ++i) {
        QByteArray mutated = good;
        for (int k = 0; k < 1 + i; ++k)
            mutated[random.bounded(static_cast<int>(mutated.size()))] =
                static_cast<char>(random.bounded(256));
        test::WriteBytes(add(("mutated" + std::to_string(i) + ".def").c_str()), mutated);
    }
    const QByteArray defaultBefore = test::ReadBytes(defaultFile);
    for (const fs::path& file : bad) {
        SCOPED_TRACE(file.filename().string());
        const QByteArray before = test::ReadBytes(file);
        for (const bool projectOpen : {false, true}) {
            LimitsInForce limits;
            const QString error = test::ErrorOf([&] {
                PutLimitsFileInForce(limits, PlanLimitsFileInForce(file, projectOpen, home.path()), password);
            });
            if (error.isEmpty()) {
                // A mutation that hit no page that matters: it loaded as the limits file it still is.
                EXPECT_TRUE(file.filename().string().starts_with("mutated"));
                continue;
            }
            EXPECT_TRUE(limits.UseIcnirpLimits);
            EXPECT_EQ(test::ReadBytes(file), before);
            EXPECT_EQ(test::ReadBytes(defaultFile), defaultBefore);
            EXPECT_FALSE(fs::exists(home.path() / file.filename()));
        }
    }
}

TEST_F(LimitsFilePlansTest, SaveCopiesTheFileInUseAndRefusesItself) {
    LimitsInForce limits;
    const fs::path target = elsewhere / "Copy.def";
    SaveLimitsCopy(limits, defaultFile, PlanLimitsSave(defaultFile, target, false, home.path()), password);
    EXPECT_EQ(test::ReadBytes(target), test::ReadBytes(defaultFile));
    EXPECT_FALSE(fs::exists(home.path() / "Copy.def"));
    EXPECT_FALSE(limits.UseIcnirpLimits);
    EXPECT_EQ(limits.PublicLimitRows, 11);

    // Onto an existing other file: replaced whole.
    test::WriteSmallLimitsFile(elsewhere / "Old.def", password);
    SaveLimitsCopy(limits, defaultFile,
                   PlanLimitsSave(defaultFile, elsewhere / "Old.def", false, home.path()), password);
    EXPECT_EQ(test::ReadBytes(elsewhere / "Old.def"), test::ReadBytes(defaultFile));

    // Onto itself, however written: refused, the file intact.
    const QByteArray before = test::ReadBytes(defaultFile);
    for (const bool projectOpen : {false, true})
        for (const fs::path& self : {defaultFile, elsewhere / ".." / "UserLimits.def"}) {
            const QString error =
                test::ErrorOf([&] { PlanLimitsSave(defaultFile, self, projectOpen, home.path()); });
            EXPECT_TRUE(error.contains(QStringLiteral("in use"))) << error.toStdString();
            EXPECT_EQ(test::ReadBytes(defaultFile), before);
        }
}

// With a project the recorded bare name must find the saved limits in the working folder.
TEST_F(LimitsFilePlansTest, SavePlansTheCopyTheRecordedNameFinds) {
    const fs::path inUse = home.path() / "InUse.def";
    test::WriteSmallLimitsFile(inUse, password);
    test::WriteSmallLimitsFile(home.path() / "Taken.def", password, 55.0f);
    const struct {
        const char* name;
        fs::path target;
        std::optional<fs::path> copyTo;
        bool replacesOtherFile;
        fs::path inForce;
    } cases[] = {
        {"elsewhere, name free", elsewhere / "New.def", home.path() / "New.def", false,
         home.path() / "New.def"},
        {"elsewhere, name taken", elsewhere / "Taken.def", home.path() / "Taken.def", true,
         home.path() / "Taken.def"},
        {"into the working folder", home.path() / "New.def", std::nullopt, false, home.path() / "New.def"},
        {"working folder written another way", elsewhere / ".." / "New.def", std::nullopt, false,
         elsewhere / ".." / "New.def"},
        {"elsewhere under the name of the file in use", elsewhere / "InUse.def", std::nullopt, false, inUse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LimitsSavePlan plan = PlanLimitsSave(inUse, c.target, true, home.path());
        EXPECT_EQ(plan.target, c.target);
        EXPECT_EQ(plan.copyTo, c.copyTo);
        EXPECT_EQ(plan.replacesOtherFile, c.replacesOtherFile);
        EXPECT_EQ(plan.inForce, c.inForce);
        EXPECT_EQ(plan.name, QString::fromStdString(c.target.filename().string()));
    }

    // Carried out: both files hold the limits in use, and the copy's tables are in force.
    LimitsInForce limits;
    LimitsSavePlan plan = PlanLimitsSave(inUse, elsewhere / "Taken.def", true, home.path());
    SaveLimitsCopy(limits, inUse, plan, password);
    EXPECT_EQ(test::ReadBytes(elsewhere / "Taken.def"), test::ReadBytes(inUse));
    EXPECT_EQ(test::ReadBytes(home.path() / "Taken.def"), test::ReadBytes(inUse));
    EXPECT_DOUBLE_EQ(PublicFieldLimit(limits, 100), 30.0);

    // Keeping the other file: only the target is written and the file in use stays in force.
    test::WriteSmallLimitsFile(home.path() / "Kept.def", password, 55.0f);
    const QByteArray kept = test::ReadBytes(home.path() / "Kept.def");
    plan = PlanLimitsSave(inUse, elsewhere / "Kept.def", true, home.path());
    ASSERT_TRUE(plan.replacesOtherFile);
    KeepWorkingDirectoryFile(plan, inUse);
    SaveLimitsCopy(limits, inUse, plan, password);
    EXPECT_EQ(test::ReadBytes(elsewhere / "Kept.def"), test::ReadBytes(inUse));
    EXPECT_EQ(test::ReadBytes(home.path() / "Kept.def"), kept);
    EXPECT_EQ(plan.inForce, inUse);
}

} // namespace
} // namespace vorlanta
