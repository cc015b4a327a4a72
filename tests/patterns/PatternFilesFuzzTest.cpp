// Pattern files come from outside the program: mutated files and names that try to leave the known
// folders must never crash, hang, change anything on failure, or write anything.

#include <gtest/gtest.h>

#include <QtEndian>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "patterns/PatternFileFormat.h"
#include "patterns/PatternFixture.h"
#include "patterns/PatternLoading.h"
#include "platform/Text.h"
#include "support/TestFiles.h"

namespace vorlanta {
namespace {

using test::FolderEntries;
using test::PatternFileBuilder;
using test::ReadBytes;
using test::WriteBytes;

// Ways of spoiling a good file, taken in turn by round number. Count has to stay last and the
// values have to run from 0 without gaps, because the test casts round % Count to a Mutation.
enum class Mutation {
    Truncate,
    Extend,
    FlipBytes,
    GarbleHeaderText,
    BadValue,
    PlainHeaderWithStrayMarkers,
    ZeroFilled,
    Count
};

// There is no default branch, so a compiler that checks switches can report a new mutation that
// has no name yet.
const char* Name(Mutation mutation) {
    switch (mutation) {
    case Mutation::Truncate:
        return "truncated";
    case Mutation::Extend:
        return "extended";
    case Mutation::FlipBytes:
        return "random bytes";
    case Mutation::GarbleHeaderText:
        return "garbled header text";
    case Mutation::BadValue:
        return "NaN, infinite or negative value";
    case Mutation::PlainHeaderWithStrayMarkers:
        return "plain header with markers removed or added";
    case Mutation::ZeroFilled:
        return "all zero";
    case Mutation::Count:
        break;
    }
    return "?";
}

// One engine serves all rounds and each draw depends on the earlier ones, so one more draw
// anywhere changes the files of the rounds after it.
class Mutator {
public:
    explicit Mutator(unsigned seed) : random_(seed) {}

    // Gives 0 to n - 1, both included. n must be at least 1, as a distribution from 0 to -1 is
    // undefined.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    char Byte() { return static_cast<char>(Below(256)); }

    // Works on its own copy and returns it, so the good file can be used again in the next round.
    // bytes must hold at least one whole record of recordLength.
    QByteArray Apply(Mutation mutation, QByteArray bytes, int recordLength, int valuesOffset,
                     int valueCount) {
        switch (mutation) {
        case Mutation::Truncate:
            // Below(size) is at most size - 1, so at least one byte is lost; a draw of 0 leaves an
            // empty file.
            bytes.truncate(Below(static_cast<int>(bytes.size())));
            break;
        case Mutation::Extend:
            for (int n = 1 + Below(3000); n > 0; --n)
                bytes += Byte();
            break;
        case Mutation::FlipBytes:
            // 1 to 8 draws; one may hit a byte twice or draw the value already there, so the file
            // can come out unchanged.
            for (int n = 1 + Below(8); n > 0; --n)
                bytes[Below(static_cast<int>(bytes.size()))] = Byte();
            break;
        case Mutation::GarbleHeaderText: {
            // Mostly record 1, whose header line is read, and mostly the part that holds the line.
            const int record = Below(2) == 0 ? 0 : Below(static_cast<int>(bytes.size()) / recordLength);
            // 260 covers the prefix, the first line and the default header line, which ends at 3 +
            // 4 + 225 = 232. With the two records of a library file, record 1 comes up in three
            // draws of four.
            const int span = Below(2) == 0 ? 260 : 512;
            for (int n = 1 + Below(40); n > 0; --n)
                bytes[record * recordLength + Below(span)] = Byte();
            break;
        }
        case Mutation::BadValue: {
            // -1e-30f lies so close below zero that a check with a tolerance would treat it
            // differently from -0.5f.
            const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(), -1e-30f, -0.5f};
            const int record = Below(static_cast<int>(bytes.size()) / recordLength);
            // Record index 1 and value 360 of a library file give 4122 + 1956 + 1440 = 7518. The
            // four bytes fall among the values, clear of the angles and the reserved words.
            const int at = record * recordLength + valuesOffset + 4 * Below(valueCount);
            const quint32 bits = qToLittleEndian(std::bit_cast<quint32>(bad[Below(5)]));
            std::memcpy(bytes.data() + at, &bits, 4);
            break;
        }
        case Mutation::PlainHeaderWithStrayMarkers: {
            // The header line in plain form, with separators taken out or put in at random.
            QByteArray line = BuildHeaderLine(PatternRecordKind::ThreeD, test::DefaultPatternHeader());
            // 1 to 4 edits remove at most four characters, so the line cannot run empty and Below
            // keeps a positive argument.
            for (int n = 1 + Below(4); n > 0; --n) {
                const int at = Below(static_cast<int>(line.size()));
                const char markers[] = {'\xA9', '\xAE', '\xA7', ' ', '\r'};
                if (Below(2) == 0)
                    line.remove(at, 1);
                else
                    line.insert(at, markers[Below(5)]);
            }
            QByteArray text = "@@@ 1\r\n" + line + "\r\nP\r\n";
            // Cut first, so the number of blanks cannot be negative. With exactly 512 characters
            // put in for 512, the numbers behind the text keep their offsets.
            text = text.left(512);
            text += QByteArray(512 - text.size(), ' ');
            bytes.replace(0, 512, text);
            break;
        }
        case Mutation::ZeroFilled:
            // Keeps the length and turns the singles into 0.0, so neither the size nor a negative
            // value gives the file away.
            bytes.fill('\0');
            break;
        case Mutation::Count:
            break;
        }
        return bytes;
    }

private:
    std::mt19937 random_;
};

class PatternFilesFuzzTest : public test::PatternFixture {
public:
    // Loads (embedding for source 3) and displays the file; each either succeeds or fails with a message
    // naming the file, and a failure leaves memory, texts, project and folders as they were.
    void Exercise(const QString& name, const std::string& what) {
        // Loads first, then displays. Memory and texts are filled anew in each pass; the project
        // is not reset and may hold what the load embedded, so its snapshot is taken anew too.
        for (const bool display : {false, true}) {
            SCOPED_TRACE(what + (display ? " (display)" : " (load)"));
            test::FillRecognisably(pattern);
            texts.PatternHeaderText = QStringLiteral("work text");
            texts.PatternHeaderSaved = QStringLiteral("saved header line");
            const PatternMemory before = pattern;
            const auto embedded = test::EmbeddedPatterns(*project);
            const auto homeFiles = FolderEntries(home.path());
            const auto libraryFiles = FolderEntries(library);

            bool succeeded = false;
            QString message;
            // Three outcomes are allowed: true, false without a message, or an Error with one. An
            // exception of another type is not caught here and fails the test.
            try {
                succeeded = display ? ReadPatternForDisplay(name, pattern, texts, places, key)
                                    : LoadPatternFile(name, 3, pattern, texts, places, key, project.get());
            } catch (const Error& error) {
                message = error.description();
            }
            // The folders and the transaction depth are checked whatever the outcome; a depth
            // other than 0 would be a transaction left open.
            EXPECT_EQ(FolderEntries(home.path()), homeFiles);
            EXPECT_EQ(FolderEntries(library), libraryFiles);
            EXPECT_EQ(project->TransactionDepth(), 0);
            if (succeeded) {
                EXPECT_EQ(texts.PatternHeaderText, texts.PatternHeaderSaved);
                if (!display) {
                    // A library file gives 2 * 361 = 722 rows, a three-dimensional one 361 * 181 =
                    // 65341. Kol_rek has to run from 0 to rows - 1, so 722 rows give "722|0|721".
                    const int rows = IsPatternLibraryFileName(name) ? 722 : 65341;
                    EXPECT_EQ(test::QueryRows(*project,
                                              QStringLiteral("SELECT count(*), min(Kol_rek), max(Kol_rek) "
                                                             "FROM HRP_VRP WHERE Kol = 3")),
                              std::vector<std::string>{"" + std::to_string(rows) + "|0|" +
                                                       std::to_string(rows - 1)});
                }
                continue;
            }
            if (!message.isEmpty()) {
                EXPECT_TRUE(message.startsWith(QStringLiteral("The pattern file '")))
                    << message.toStdString();
            }
            test::ExpectSamePattern(pattern, before, what);
            EXPECT_EQ(texts.PatternHeaderText, QStringLiteral("work text"));
            EXPECT_EQ(texts.PatternHeaderSaved, QStringLiteral("saved header line"));
            EXPECT_EQ(test::EmbeddedPatterns(*project), embedded);
        }
    }
};

TEST_F(PatternFilesFuzzTest, MutatedFilesFailCleanlyOrLoadWhole) {
    const PatternFileBuilder builder;
    builder.WriteLibraryFile(Library("good.vlp"));
    builder.Write3DFile(Library("good.vl3"));
    const QByteArray library = ReadBytes(Library("good.vlp"));
    const QByteArray threeD = ReadBytes(Library("good.vl3"));
    // The good files go once their bytes are in memory, so they are not around when the mutated
    // ones are tried.
    std::filesystem::remove(Library("good.vlp"));
    std::filesystem::remove(Library("good.vl3"));

    // 140 rounds give each of the seven mutations 20 turns, 28 rounds give 4; the
    // three-dimensional file is some 54 times as large.
    struct Layout {
        const char* fileName;
        const QByteArray* bytes;
        int recordLength;
        int valuesOffset;
        int valueCount;
        int rounds;
    } layouts[] = {{"fuzz.vlp", &library, 4122, 1956, 361, 140}, {"fuzz.vl3", &threeD, 1236, 512, 181, 28}};
    // With a fixed seed a failing round can be repeated, at least with the same standard library,
    // as distributions may differ between libraries.
    Mutator mutator(20240611);
    for (const Layout& layout : layouts) {
        for (int round = 0; round < layout.rounds; ++round) {
            const auto mutation = static_cast<Mutation>(round % static_cast<int>(Mutation::Count));
            const QByteArray bytes = mutator.Apply(mutation, *layout.bytes, layout.recordLength,
                                                   layout.valuesOffset, layout.valueCount);
            WriteBytes(Library(layout.fileName), bytes);
            Exercise(QString::fromLatin1(layout.fileName), std::string(layout.fileName) + " round " +
                                                               std::to_string(round) + ", " + Name(mutation));
            // A fatal failure inside a helper ends that helper alone, so the loop has to ask for
            // it.
            if (HasFatalFailure())
                return;
        }
    }
}

TEST_F(PatternFilesFuzzTest, NamesThatTryToLeaveTheKnownFoldersFindNothing) {
    // Worth reading if a name could reach them: the working copy beside Library and a pattern outside.
    PatternFileBuilder().WriteLibraryFile(home.path() / "outside.vlp");
    ASSERT_EQ(::mkfifo(Library("pipe.vlp").c_str(), 0600), 0);
    std::filesystem::create_directory(Library("folder.vl3"));

    QString withNul = QStringLiteral("outside.vlp");
    // System calls take a name up to its first NUL, so this one, passed on as it is, would open
    // outside.vlp.
    withNul += QChar(u'\0');
    // Besides ways upwards with either separator, the list has a FIFO that would block an open,
    // devices that deliver bytes without end, and names longer than file systems usually allow.
    const QString names[] = {QStringLiteral("../outside.vlp"),
                             QStringLiteral("..\\outside.vlp"),
                             QStringLiteral("Library/../outside.vlp"),
                             QStringLiteral("..\\..\\Temp.exp"),
                             QStringLiteral("../Temp.exp"),
                             QStringLiteral(".."),
                             QStringLiteral("."),
                             QStringLiteral("..\\"),
                             QStringLiteral("C:\\..\\.."),
                             QStringLiteral("pipe.vlp"),
                             QStringLiteral("PIPE.VLP"),
                             QStringLiteral("folder.vl3"),
                             QString::fromStdString(Library("pipe.vlp").string()),
                             QStringLiteral("/dev/zero"),
                             QStringLiteral("/dev/null"),
                             QStringLiteral("/dev/urandom"),
                             QString(5000, u'a') + QStringLiteral(".vlp"),
                             QStringLiteral("/") + QString(5000, u'a') + QStringLiteral("/x.vlp"),
                             withNul,
                             QString()};
    for (const QString& name : names) {
        const std::string what = name.left(60).toStdString();
        // FindPatternFile takes the name by a reference it can write to, so it gets a copy and
        // Exercise still sees the name as listed.
        QString found = name;
        EXPECT_FALSE(FindPatternFile(found, 0, places)) << what;
        Exercise(name, what);
    }
    // A system file named by its absolute path is read, and refused as it is no pattern file.
    test::FillRecognisably(pattern);
    EXPECT_FALSE(test::ErrorOf([&] {
                     LoadPatternFile(QStringLiteral("/proc/self/status"), 3, pattern, texts, places, key,
                                     project.get());
                 }).isEmpty());
}

} // namespace
} // namespace vorlanta
