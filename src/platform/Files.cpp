/*
 * Writes, copies and replaces files so that a target appears under its name only once its content
 * is complete. The bytes go to a temporary in the target's own folder, are flushed, and then take
 * the target's name by a rename (ReplaceWith) or by a hard link that refuses an existing target
 * (MoveIntoPlace). A step that fails removes the temporary and throws a FileError naming the file
 * concerned. Temporaries carry their process and machine in the name, from which the
 * RemoveLeftover functions tell those of ended processes from those still being written.
 */
#include "platform/Files.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/db/Database.h"
#include "platform/db/FaultInjection.h"

namespace vorlanta::files {

namespace {

using db::faults::FileStep;

QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The suffix is appended to the file name itself, so "a.db" gives "a.db-journal" in the same
// folder.
std::filesystem::path JournalOf(const std::filesystem::path& file) {
    std::filesystem::path journal = file;
    journal += "-journal";
    return journal;
}

// Links are not followed, so a link whose destination is gone still counts as occupying the name.
// A path that cannot be examined counts as absent.
bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// errno of a step that a test made fail, or of the system call.
int FailedStep(FileStep step) {
    return db::faults::detail::FileStepFails(step) ? EIO : 0;
}

// Flushes a folder's entries (a rename is durable only once its folder is).
void SyncFolder(const std::filesystem::path& folder) {
    // A target given without a folder has an empty parent path, which stands for the current
    // folder. Failures are ignored here, because the file already has its final name by the time
    // this runs.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Writes all of bytes to fd; false with errno set on failure.
bool WriteAll(int fd, const char* data, std::size_t size) {
    // One write may take fewer bytes than asked, so the loop goes on from where it stopped. A call
    // interrupted by a signal before writing anything is repeated.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A new temporary beside target, opened for writing; fails naming target.
int CreateTemporary(const std::filesystem::path& temporary, const std::filesystem::path& target,
                    const QString& what) {
    int error = FailedStep(FileStep::WriteTemporary);
    int fd = -1;
    if (!error) {
        // O_EXCL makes the open fail if the name has come into being since TemporaryBeside chose
        // it, so two writers never share one temporary. The mode 0666 is reduced by the process's
        // umask.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            error = errno;
    }
    if (error)
        throw FileError(what.arg(PathText(target), Reason(error)), Reason(error));
    return fd;
}

// Flushes and closes a written temporary; on failure removes it and fails naming target.
void FinishTemporary(int fd, const std::filesystem::path& temporary, const std::filesystem::path& target,
                     const QString& what) {
    // The descriptor is closed even when the flush failed, and the first error is the one
    // reported. The result of close counts too, as some file systems report a failed write only
    // there. The caller must not use or close fd afterwards.
    int error = 0;
    if (::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (error) {
        RemoveTemporary(temporary);
        throw FileError(what.arg(PathText(target), Reason(error)), Reason(error));
    }
}

} // namespace

QString PathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

std::filesystem::path PathOf(const QString& text) {
    return std::filesystem::path(text.toStdString());
}

QString LastNameComponent(const QString& name) {
    // Both separators count on any platform. Without one, both searches give -1 and the whole name
    // is returned; a name ending in a separator gives an empty text.
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    return name.mid(slash + 1);
}

QString ThisHostName() {
    // Worked out once and kept, so the temporaries a process makes and the comparison in
    // IsLeftover use the same text throughout its life.
    static const QString host = [] {
        char buffer[256] = {};
        QString name;
        // One byte less than the buffer is offered, so the zeroed last byte still ends a name that
        // was cut off.
        if (::gethostname(buffer, sizeof buffer - 1) == 0)
            name = QString::fromLocal8Bit(buffer);
        // Only what a file name can carry and the name's parser reads back, and short: the name of a
        // temporary must leave room for the project's own name.
        for (QChar& c : name) {
            // Each other character becomes an underscore, so "my pc" turns into "my_pc".
            if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('.') &&
                c != QLatin1Char('-') && c != QLatin1Char('_'))
                c = QLatin1Char('_');
        }
        if (name.isEmpty())
            name = QStringLiteral("localhost");
        // Machines often share a default host name ("localhost", "ubuntu"); the system's machine
        // identity tells them apart, so one never takes another's live save for a leftover of its own.
        QByteArray machine;
        for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
            QFile id(QString::fromLatin1(file));
            if (id.open(QIODevice::ReadOnly)) {
                machine = id.read(256).trimmed();
                if (!machine.isEmpty())
                    break;
            }
        }
        // The digest covers the whole name, so two long names that agree in the 16 characters kept
        // below still differ. The result has at most 16 + 1 + 8 = 25 characters.
        const QByteArray digest =
            QCryptographicHash::hash(name.toUtf8() + '\n' + machine, QCryptographicHash::Sha1).toHex();
        return name.left(16) + QLatin1Char('.') + QString::fromLatin1(digest.left(8));
    }();
    return host;
}

std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
    static std::atomic<int> counter{0};
    const std::filesystem::path folder = target.parent_path();
    const std::string name = target.filename().string();
    const std::string process = std::to_string(::getpid()) + "@" + ThisHostName().toStdString();
    for (;;) {
        const std::string candidate =
            "." + name + ".~vlt" + process + "-" + std::to_string(++counter) + ".tmp";
        std::filesystem::path path = folder / candidate;
        // A journal left under the candidate name also rules it out, since it would otherwise lie
        // beside a new file it does not belong to.
        if (!Exists(path) && !Exists(JournalOf(path)))
            return path;
    }
}

namespace {

// ".<target>.~vlt<process>[@<host>]-<n>.tmp[-journal]"; names written before the machine was part of
// them have no host.
const QRegularExpression& TemporaryPattern() {
    // At most 10 digits are taken for the process, which always fits the 64-bit number it is read
    // into. The optional ending lets a temporary's journal be recognised by the same pattern.
    // TemporaryBeside and this pattern must change together.
    static const QRegularExpression pattern(
        QStringLiteral("^\\.(.+)\\.~vlt(\\d{1,10})(?:@([A-Za-z0-9._-]+))?-\\d+\\.tmp(?:-journal)?$"));
    return pattern;
}

// Whether a temporary of that name was left by a process of this machine that no longer runs. Names
// without a machine are taken as this machine's, as they always were. The target's name goes to *target.
bool IsLeftover(const QString& fileName, QString* target) {
    // The result is true only when the process is known to be gone; a doubtful case counts as
    // still in use.
    const auto match = TemporaryPattern().match(fileName);
    if (!match.hasMatch())
        return false;
    const QString host = match.captured(3);
    if (!host.isEmpty() && host.compare(ThisHostName(), Qt::CaseInsensitive) != 0)
        return false; // another machine's save on a shared folder: its process cannot be asked
    // Signal 0 sends nothing and only asks whether the process exists. EPERM means that it does
    // but belongs to another user. The range is checked before the cast, as a larger number would
    // be cut down to some other process's id, and 0 or less would address process groups.
    const qint64 processId = match.captured(2).toLongLong();
    // A process that still runs may be writing it (another instance of the program).
    if (processId <= 0 || processId == ::getpid() || processId > std::numeric_limits<pid_t>::max() ||
        ::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM)
        return false;
    if (target)
        *target = match.captured(1);
    return true;
}

} // namespace

// The outputs are written only when the name matches, and each may be null. The host comes back
// empty for a name without one.
bool IsTemporaryName(const QString& fileName, qint64* processId, QString* host) {
    const auto match = TemporaryPattern().match(fileName);
    if (!match.hasMatch())
        return false;
    if (processId)
        *processId = match.captured(2).toLongLong();
    if (host)
        *host = match.captured(3);
    return true;
}

// Errors are dropped because this mostly runs while another failure is being reported, and that
// one must reach the caller.
void RemoveTemporary(const std::filesystem::path& temporary) noexcept {
    std::error_code ec;
    std::filesystem::remove(temporary, ec);
    std::filesystem::remove(JournalOf(temporary), ec);
}

// The rename swaps the name in one step, so a reader opening the target gets either the old file
// or the new one. The temporary is used up in either case: renamed, or removed on failure with the
// target left as it was.
void ReplaceWith(const std::filesystem::path& temporary, const std::filesystem::path& target) {
    int error = FailedStep(FileStep::Rename);
    if (!error && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error) {
        RemoveTemporary(temporary);
        throw FileError(
            QStringLiteral("Cannot replace the file '%1': %2.").arg(PathText(target), Reason(error)),
            Reason(error));
    }
    SyncFolder(target.parent_path());
}

void MoveIntoPlace(const std::filesystem::path& temporary, const std::filesystem::path& target) {
    const auto alreadyExists = [&] {
        RemoveTemporary(temporary);
        throw FileError(QStringLiteral("Database already exists."), Reason(EEXIST));
    };
    if (Exists(target))
        alreadyExists();
    // The target does not exist at this point, so a journal under its name belongs to an earlier
    // file and must not be applied to the new one.
    std::error_code ec;
    std::filesystem::remove(JournalOf(target), ec);

    // A hard link fails with EEXIST if the target has appeared since the check above, where a
    // rename would overwrite it.
    int error = FailedStep(FileStep::Link);
    if (!error && ::link(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (!error) {
        // Only the temporary's name goes; the content lives on under the target's name.
        RemoveTemporary(temporary);
        SyncFolder(target.parent_path());
        return;
    }
    if (error == EEXIST)
        alreadyExists();
    if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK) {
        // A file system without hard links: the check and the rename are two steps there.
        if (Exists(target))
            alreadyExists();
        ReplaceWith(temporary, target);
        return;
    }
    RemoveTemporary(temporary);
    throw FileError(QStringLiteral("Cannot create the file '%1': %2.").arg(PathText(target), Reason(error)),
                    Reason(error));
}

// The whole content is passed at once; an existing target stays readable until the final rename.
void WriteFileAtomically(const std::filesystem::path& target, const QByteArray& bytes) {
    const QString cannotWrite = QStringLiteral("Cannot write the file '%1': %2.");
    const std::filesystem::path temporary = TemporaryBeside(target);
    const int fd = CreateTemporary(temporary, target, cannotWrite);
    // The rename puts a new file in the old one's place, so the permissions of an existing regular
    // file are carried over first. The mask drops the file type bits and keeps the permission
    // bits.
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 07777);
    if (!WriteAll(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()))) {
        // Saved before close and the removal, either of which may overwrite errno.
        const int error = errno;
        ::close(fd);
        RemoveTemporary(temporary);
        throw FileError(cannotWrite.arg(PathText(target), Reason(error)), Reason(error));
    }
    FinishTemporary(fd, temporary, target, cannotWrite);
    ReplaceWith(temporary, target);
}

// The refusals all come before anything is created. Both files must be closed in this program,
// since the bytes are copied directly and not through the database.
void CopyClosedDatabase(const std::filesystem::path& source, const std::filesystem::path& target,
                        bool replace) {
    const auto refuse = [](const QString& description) { throw FileError(description, QString()); };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(source, ec))
        refuse(QStringLiteral("Could not find file '%1'.").arg(PathText(source)));
    // This compares the files and not their names, so a target that is a link to the source is
    // caught as well.
    if (Exists(target) && std::filesystem::equivalent(source, target, ec))
        refuse(QStringLiteral("The file '%1' cannot be copied over itself.").arg(PathText(source)));
    if (db::Database::IsFileOpen(source))
        refuse(QStringLiteral("The file '%1' is in use and cannot be copied now.").arg(PathText(source)));
    if (db::Database::IsFileOpen(target))
        refuse(QStringLiteral("The file '%1' is in use and cannot be replaced now.").arg(PathText(target)));
    // An empty journal holds nothing to undo and does not stop the copy. If the size cannot be
    // read, file_size returns its largest value, so the copy is refused.
    const std::filesystem::path sourceJournal = JournalOf(source);
    if (Exists(sourceJournal) && std::filesystem::file_size(sourceJournal, ec) > 0)
        refuse(QStringLiteral("The file '%1' cannot be copied: beside it lies '%2', left by a write that did "
                              "not finish.")
                   .arg(PathText(source), PathText(sourceJournal)));
    // Checked early to spare a useless copy; MoveIntoPlace checks again when the copy is complete.
    if (!replace && Exists(target))
        throw FileError(QStringLiteral("Database already exists."), Reason(EEXIST));

    const QString cannotRead = QStringLiteral("Cannot read the file '%1': %2.");
    const QString cannotWrite = QStringLiteral("Cannot write the file '%1': %2.");
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        const int error = errno;
        throw FileError(cannotRead.arg(PathText(source), Reason(error)), Reason(error));
    }
    const std::filesystem::path temporary = TemporaryBeside(target);
    int out = -1;
    try {
        out = CreateTemporary(temporary, target, cannotWrite);
    } catch (...) {
        ::close(in);
        throw;
    }
    // Always throws, and the loop below relies on that. The error is passed by value, so the calls
    // to close cannot change it.
    const auto fail = [&](const QString& what, const std::filesystem::path& named, int error) {
        ::close(in);
        ::close(out);
        RemoveTemporary(temporary);
        throw FileError(what.arg(PathText(named), Reason(error)), Reason(error));
    };
    if (const int error = FailedStep(FileStep::Copy))
        fail(cannotWrite, target, error);
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail(cannotRead, source, errno);
        }
        if (got == 0)
            break;
        if (!WriteAll(out, buffer, static_cast<std::size_t>(got)))
            fail(cannotWrite, target, errno);
    }
    ::close(in);
    // This closes out whether it succeeds or not, so fail, which closes both descriptors, must not
    // be used from here on.
    FinishTemporary(out, temporary, target, cannotWrite);
    if (replace) {
        // The old file's journal must not be played back into the copy.
        std::filesystem::remove(JournalOf(target), ec);
        ReplaceWith(temporary, target);
    } else {
        MoveIntoPlace(temporary, target);
    }
}

// Follows links and drops the fraction of a second; a file that cannot be examined gives no value.
std::optional<qint64> ModificationTimeSeconds(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return static_cast<qint64>(status.st_mtim.tv_sec);
}

// Sets both the access and the modification time to a whole second, the precision
// ModificationTimeSeconds reads back.
bool SetFileTimes(const std::filesystem::path& path, qint64 seconds) {
    const struct timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

// Takes leftovers of any target in the folder. Their journals are entries of their own that match
// the same pattern, so they are removed and counted too. A folder that cannot be opened gives 0.
int RemoveLeftoverTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator entries(folder, ec);
    if (ec)
        return 0;
    int removed = 0;
    for (const auto& entry : entries) {
        if (!IsLeftover(QString::fromStdString(entry.path().filename().string()), nullptr))
            continue;
        // is_regular_file looks through a link, so links are excluded separately.
        if (!entry.is_regular_file(ec) || entry.is_symlink(ec))
            continue;
        if (std::filesystem::remove(entry.path(), ec))
            ++removed;
    }
    return removed;
}

void RemoveLeftoverTemporariesOf(const std::filesystem::path& target) noexcept {
    try {
        std::error_code ec;
        // A bare file name has no parent path and means the current folder.
        const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
        const QString name = QString::fromStdString(target.filename().string());
        if (name.isEmpty())
            return;
        const QString prefix = QLatin1Char('.') + name + QStringLiteral(".~vlt");
        std::filesystem::directory_iterator entries(folder, ec);
        if (ec)
            return;
        for (const auto& entry : entries) {
            const QString fileName = QString::fromStdString(entry.path().filename().string());
            QString of;
            // The prefix is compared first, which spares most names the pattern and the process
            // query. It is not enough alone: ".a.~vlt5-1.tmp.~vlt9-1.tmp" begins like a temporary
            // of "a" but belongs to the target "a.~vlt5-1.tmp".
            if (!fileName.startsWith(prefix) || !IsLeftover(fileName, &of) || of != name)
                continue;
            if (entry.is_regular_file(ec) && !entry.is_symlink(ec))
                std::filesystem::remove(entry.path(), ec); // one that cannot be removed stays, silently
        }
    } catch (...) {
        // A folder that cannot be listed, or a name that cannot be formed: nothing to remove.
    }
}

} // namespace vorlanta::files
