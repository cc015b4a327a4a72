/*
 * Checks how a stored or typed pattern name is turned into a file on disk, through
 * LocatePatternFile, which returns the path, and FindPatternFile, which also rewrites the caller's
 * name and can report a miss through a callback. The fixture builds a temporary folder tree for
 * each test and keeps the places to search in `places`. Names in the case table carry placeholders
 * that Expand turns into real paths. The remaining tests cover entries that are not regular files,
 * the message for the user, and names that climb out of the two folders.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <filesystem>
#include <sys/stat.h>

#include "patterns/PatternLookup.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"

namespace vorlanta {
namespace {

namespace fs = std::filesystem;

QString Text(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// A working folder with its Library, a project folder and another folder; names in the cases use
// {library}, {project}, {elsewhere} and {home} for them.
class PatternLookupTest : public ::testing::Test {
public:
    void SetUp() override {
        fs::create_directories(library);
        fs::create_directories(project);
        fs::create_directories(elsewhere);
        places.workingDirectory = home.path();
        // The project file itself is not created: the lookup needs only the folder named by its
        // path.
        places.projectPath = Text(project / "site.exp");
    }

    // Takes the name by value because QString::replace changes the string in place. Text without a
    // placeholder, such as "C:\\m.vlp" or an empty name, comes back unchanged, so expected results
    // can pass through here too.
    QString Expand(QString name) const {
        return name.replace(QStringLiteral("{library}"), Text(library))
            .replace(QStringLiteral("{project}"), Text(project))
            .replace(QStringLiteral("{elsewhere}"), Text(elsewhere))
            .replace(QStringLiteral("{home}"), Text(home.path()));
    }

    // The content is no real pattern; the lookup is expected to go by name and kind of file alone.
    void Put(const QString& where) const { test::WriteBytes(Expand(where).toStdString(), "pattern"); }

    // Must stay declared before the paths below: members are initialised in order of declaration,
    // and their initialisers call home.path().
    test::TempWorkingDirectory home;
    fs::path library = home.path() / "Library";
    fs::path project = home.path() / "projects";
    fs::path elsewhere = home.path() / "elsewhere";
    PatternPlaces places;
};

// An absolute path is tried first as it stands, then its last component in Library, then in the
// project folder. A bare name goes through the same two folders.
TEST_F(PatternLookupTest, NamesAreFoundInTheirPlacesInOrder) {
    struct Case {
        const char* what;
        QStringList files; // files that exist
        QString name;      // the caller's name
        QString found;     // the file found; empty: none
        // Changes only when a name with a folder part is found somewhere else:
        // {elsewhere}/gone/b.vlp becomes {library}/b.vlp, while d.vlp stays d.vlp. A path that
        // matches where it points, but in another letter case, keeps the caller's spelling, and so
        // does a name that is not found.
        QString nameAfter; // the caller's name afterwards
        // Cases that leave this out get true.
        bool projectOpen = true;
    } cases[] = {
        {"stored path that exists is used as it stands",
         {"{elsewhere}/a.vlp", "{library}/a.vlp"},
         "{elsewhere}/a.vlp",
         "{elsewhere}/a.vlp",
         "{elsewhere}/a.vlp"},
        {"stored path whose file moved into Library",
         {"{library}/b.vlp"},
         "{elsewhere}/gone/b.vlp",
         "{library}/b.vlp",
         "{library}/b.vlp"},
        {"stored path whose file is in the project folder",
         {"{project}/c.vl3"},
         "{elsewhere}/c.vl3",
         "{project}/c.vl3",
         "{project}/c.vl3"},
        {"Library before the project folder for a stored path",
         {"{library}/c2.vlp", "{project}/c2.vlp"},
         "{elsewhere}/c2.vlp",
         "{library}/c2.vlp",
         "{library}/c2.vlp"},
        {"bare name in Library stays bare", {"{library}/d.vlp"}, "d.vlp", "{library}/d.vlp", "d.vlp"},
        {"bare name in the project folder stays bare",
         {"{project}/e.vl3"},
         "e.vl3",
         "{project}/e.vl3",
         "e.vl3"},
        {"bare name: Library before the project folder",
         {"{library}/f.vlp", "{project}/f.vlp"},
         "f.vlp",
         "{library}/f.vlp",
         "f.vlp"},
        {"Windows path found in Library under its file name",
         {"{library}/g.vlp"},
         "C:\\Antennas\\Panels\\g.vlp",
         "{library}/g.vlp",
         "{library}/g.vlp"},
        {"Windows path found in the project folder",
         {"{project}/g2.vl3"},
         "D:\\g2.vl3",
         "{project}/g2.vl3",
         "{project}/g2.vl3"},
        {"relative Windows path is never used as it stands", {"{home}/h.vlp"}, "..\\h.vlp", "", "..\\h.vlp"},
        {"relative path is never used as it stands", {"{home}/h.vlp"}, "../h.vlp", "", "../h.vlp"},
        {"relative path contributes only its file name",
         {"{home}/h.vlp", "{library}/h.vlp"},
         "../h.vlp",
         "{library}/h.vlp",
         "{library}/h.vlp"},
        {"bare name in another letter case", {"{library}/i.vlp"}, "I.VLP", "{library}/i.vlp", "I.VLP"},
        {"Windows path in another letter case",
         {"{project}/Panel J.vl3"},
         "C:\\X\\PANEL j.VL3",
         "{project}/Panel J.vl3",
         "{project}/Panel J.vl3"},
        {"the exact name before a case variant",
         {"{library}/K.vlp", "{library}/k.vlp"},
         "k.vlp",
         "{library}/k.vlp",
         "k.vlp"},
        {"stored path in another letter case is found where it points",
         {"{elsewhere}/l.vlp"},
         "{elsewhere}/L.VLP",
         "{elsewhere}/l.vlp",
         "{elsewhere}/L.VLP"},
        {"no project open: the project folder is skipped", {"{project}/e.vl3"}, "e.vl3", "", "e.vl3", false},
        {"no project open: a stored path is still found in Library",
         {"{library}/m.vlp"},
         "C:\\m.vlp",
         "{library}/m.vlp",
         "{library}/m.vlp",
         false},
        {"found nowhere", {"{elsewhere}/n.vlp"}, "n.vlp", "", "n.vlp"},
        {"a name ending in a separator names no file", {"{library}/o.vlp"}, "C:\\x\\", "", "C:\\x\\"},
        {"\"..\" as the last component", {}, "{library}/sub/..", "", "{library}/sub/.."},
        {"\"..\" as a bare name", {}, "..", "", ".."},
        {"\".\" as a bare name", {}, ".", "", "."},
        {"empty name", {}, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& file : c.files)
            Put(file);
        // A copy, so that clearing the project path for one case does not carry over to the next.
        PatternPlaces where = places;
        if (!c.projectOpen)
            where.projectPath.clear();
        QString name = Expand(c.name);
        const QString expectedFound = Expand(c.found);

        // Runs before FindPatternFile, which may replace `name` by the path it found; the other
        // way round, this call would be given the answer instead of the original name.
        const auto located = LocatePatternFile(name, where);
        // A null QString equals an empty one, so "nothing located" matches an empty `found`.
        EXPECT_EQ(located ? Text(*located) : QString(), expectedFound);
        QStringList shown;
        // Flag 1 asks for the message, so a miss must show exactly one text and a hit none.
        const bool found = FindPatternFile(name, 1, where, [&](const QString& text) { shown << text; });
        EXPECT_EQ(found, !expectedFound.isEmpty());
        EXPECT_EQ(name, Expand(c.nameAfter));
        EXPECT_EQ(shown.size(), found ? 0 : 1);

        // The folders last for the whole test, so a file left behind would be a candidate for the
        // cases that follow.
        for (const QString& file : c.files)
            fs::remove(Expand(file).toStdString());
    }
}

// A folder, a pipe, a dangling link or a device can bear a fitting name without being a pattern
// file. Opening a pipe for reading could even block until something writes to it.
TEST_F(PatternLookupTest, OnlyRegularFilesCount) {
    fs::create_directories(library / "folder.vlp");
    ASSERT_EQ(::mkfifo((library / "pipe.vlp").c_str(), 0600), 0);
    test::WriteBytes(project / "pipe.vlp", "pattern"); // a regular file further on is found instead
    // target.vlp is never created, so the link leads nowhere.
    fs::create_symlink(elsewhere / "target.vlp", library / "dangling.vlp");

    EXPECT_FALSE(LocatePatternFile(QStringLiteral("folder.vlp"), places));
    // The search that ignores letter case has to apply the same check as the exact one.
    EXPECT_FALSE(LocatePatternFile(QStringLiteral("FOLDER.VLP"), places));
    EXPECT_FALSE(LocatePatternFile(QStringLiteral("dangling.vlp"), places));
    // An optional equals a path only if it holds that path, so this also proves that the search
    // went on past the pipe in Library.
    EXPECT_EQ(LocatePatternFile(QStringLiteral("pipe.vlp"), places), project / "pipe.vlp");
    EXPECT_FALSE(LocatePatternFile(Text(library / "folder.vlp"), places));
    EXPECT_FALSE(LocatePatternFile(QStringLiteral("/dev/null"), places));
}

// Flags 0, 2 and -1 stay silent. Whatever the flag, the result is false and the caller's name is
// left alone.
TEST_F(PatternLookupTest, NotFoundTellsTheUserOnlyWithFlagOne) {
    const QString name = QStringLiteral("C:\\Antennas\\missing.vlp");
    for (const int flag : {0, 1, 2, -1}) {
        QStringList shown;
        QString passed = name;
        EXPECT_FALSE(FindPatternFile(passed, flag, places, [&](const QString& text) { shown << text; }));
        EXPECT_EQ(passed, name);
        if (flag == 1)
            EXPECT_EQ(shown,
                      QStringList{QStringLiteral("File with HRP and VRP not found!\r"
                                                 "C:\\Antennas\\missing.vlp\r"
                                                 "Copy file to Library directory or set VLP/VL3 file")});
        else
            EXPECT_TRUE(shown.isEmpty()) << flag;
    }
    // Without a way to show it nothing happens either.
    QString passed = name;
    EXPECT_FALSE(FindPatternFile(passed, 1, places));
}

TEST_F(PatternLookupTest, NamesNeverLeaveLibraryOrTheProjectFolder) {
    // Files just outside both folders, reachable only by climbing out of them.
    test::WriteBytes(home.path() / "secret.vlp", "x");
    test::WriteBytes(home.path() / "projects.vlp", "x");
    // Only the last component counts, with either slash as separator: "../secret.vlp" comes down
    // to secret.vlp, which neither folder holds at this point. Names ending in "..", "." or a
    // separator leave no file name at all. The file of that name is put into Library only after
    // this loop, since it would turn several of these misses into hits.
    for (const char* name : {"../secret.vlp", "..\\secret.vlp", "Library/../secret.vlp", "..", "sub/..",
                             "..\\..\\", "./../secret.vlp", "secret.vlp/.", "\\..\\secret.vlp"}) {
        QString passed = QString::fromLatin1(name);
        EXPECT_FALSE(FindPatternFile(passed, 0, places)) << name;
        EXPECT_EQ(passed, QString::fromLatin1(name));
    }
    // A NUL would end the name the system sees: "secret.vlp" would be read in place of the name given.
    test::WriteBytes(library / "secret.vlp", "x");
    // The QString keeps the NUL as an ordinary character, so the lookup receives all 18 characters
    // and has to refuse the name itself.
    QString withNul = QStringLiteral("secret.vlp");
    withNul += QChar(u'\0');
    withNul += QStringLiteral("../../x");
    EXPECT_FALSE(LocatePatternFile(withNul, places));
}

} // namespace
} // namespace vorlanta
