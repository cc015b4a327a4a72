#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <optional>

#include "platform/Error.h"

// The file steps of a save: files the user keeps are replaced atomically (a temporary file beside the
// target, then a rename), so that a failure or a killed process never leaves half a file under the
// target's name. Every temporary file the program writes beside a target is named by TemporaryBeside, so
// that the next start can tell what a killed write left (RemoveLeftoverTemporaries).
//
// Failures are FileError, whose description names the file the user chose (the target, or the source of
// a copy), never a temporary one. Tests can make these steps fail (platform/db/FaultInjection.h).

namespace vorlanta::files {

class FileError : public Error {
public:
    FileError(const QString& description, const QString& reason) : Error(description), reason_(reason) {}
    // The system's reason alone ("Permission denied"), for callers that word the message themselves.
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

// A path as the program shows it in messages, and a typed or stored path text as a path (UTF-8).
QString PathText(const std::filesystem::path& path);
std::filesystem::path PathOf(const QString& text);
// The last component of a stored or typed name, split on both "\" and "/" (names written on Windows
// hold "\"); the whole name when it has neither.
QString LastNameComponent(const QString& name);

// The name of this machine as temporaries carry it: at most 16 characters of the host name (any
// character other than ASCII letters, digits, ".", "-" and "_" as "_"; "localhost" when it has none), a
// "." and 8 hex digits of a digest of the host name and the system's machine identity, so that two
// machines of one default host name stay apart.
QString ThisHostName();

// A free name for a temporary file beside target:
// "<folder>/.<target's name>.~vlt<process id>@<machine>-<n>.tmp" (hidden, in the target's folder so that
// the rename stays on one file system; the machine so that a save from another machine on a shared
// folder is never taken for a dead process of this one). No file or journal of that name exists when it
// returns.
std::filesystem::path TemporaryBeside(const std::filesystem::path& target);

// Whether fileName (the name alone) is a name TemporaryBeside gives, or the journal of a database
// built under one ("...tmp-journal"); also the older form without "@<machine>". The id of the process
// that chose it goes to *processId, the machine to *host ("" for the older form).
bool IsTemporaryName(const QString& fileName, qint64* processId = nullptr, QString* host = nullptr);

// Removes a temporary and the journal beside it, where they exist; never fails.
void RemoveTemporary(const std::filesystem::path& temporary) noexcept;

// Renames a finished temporary over target, replacing it atomically: a reader finds the old file or the
// new one, never a mix. On failure the temporary is removed and target is left as it was.
void ReplaceWith(const std::filesystem::path& temporary, const std::filesystem::path& target);

// Puts a finished temporary in place as target without ever replacing a file: fails with "Database
// already exists." when target exists (also one that appeared meanwhile: the link is atomic). A journal
// beside target, which can only belong to another file of that name, is removed first so that it is
// never played back into the new file. On failure the temporary is removed.
void MoveIntoPlace(const std::filesystem::path& temporary, const std::filesystem::path& target);

// Replaces (or creates) target with bytes, whole: written to a temporary beside it, flushed to the disk,
// renamed over. An existing target keeps its permissions. On failure target is as it was and no
// temporary is left.
void WriteFileAtomically(const std::filesystem::path& target, const QByteArray& bytes);

// Copies a closed database file to target through a temporary beside target. replace = false never
// replaces a file (as MoveIntoPlace); replace = true renames over an existing target, whose journal is
// removed with it. Refused, leaving both files alone, when either file is open in this program, when
// source and target are one file, or when a journal of an interrupted write lies beside source (the
// copy would miss what the journal holds).
void CopyClosedDatabase(const std::filesystem::path& source, const std::filesystem::path& target,
                        bool replace);

// The last-modification time of a file in whole seconds since 1970 (UTC), the fraction dropped; nullopt
// when the file cannot be examined.
std::optional<qint64> ModificationTimeSeconds(const std::filesystem::path& path);

// Sets a file's last-access and last-modification times to `seconds` since 1970 (UTC), no fraction, as a
// file given back the time it had before the program rewrote it. False when the system refuses (the file
// keeps the times it has). Linux keeps no creation time that could be set.
bool SetFileTimes(const std::filesystem::path& path, qint64 seconds);

// Removes, from folder itself (not its subfolders), the temporary files and their journals that
// TemporaryBeside named for processes of this machine that no longer run: what a write killed midway
// left. Files of this process, of running ones and of other machines are kept; names of the older form
// count as this machine's. Returns how many files were removed; a file that cannot be removed is passed
// over.
int RemoveLeftoverTemporaries(const std::filesystem::path& folder);

// The same for the temporaries of one target only (those named for it, beside it): what a killed save
// of that file left. Silent: a folder that cannot be read or a file that cannot be removed is passed over.
void RemoveLeftoverTemporariesOf(const std::filesystem::path& target) noexcept;

} // namespace vorlanta::files
