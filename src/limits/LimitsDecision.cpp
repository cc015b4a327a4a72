/*
 * Settles whether a project's limits file, the default file or the ICNIRP levels apply, and loads
 * the tables that go with the choice. A project's file name is first cut to its last component,
 * then looked up in the working directory, and the file found is loaded. Failure at any of these
 * steps leads to the default file when user limits are in force, and to the ICNIRP levels when
 * they are not.
 */
#include "limits/LimitsDecision.h"

#include <system_error>

#include "calc/LimitsFile.h"
#include "platform/Error.h"
#include "platform/Files.h"

namespace vorlanta {

namespace {

using files::PathText;

} // namespace

QString LimitsFileName(const QString& stored) {
    const QString name = files::LastNameComponent(stored);
    // Joined to a folder, "." would name the folder itself and ".." its parent. A stored
    // "C:\data\my.def" gives "my.def".
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

std::optional<std::filesystem::path> FindProjectLimitsFile(const QString& stored,
                                                           const std::filesystem::path& workingDirectory) {
    const QString name = LimitsFileName(stored);
    if (name.isEmpty())
        return std::nullopt;
    // With an error code, a failed check of the exact name counts as "not there", and a folder
    // that cannot be opened gives an empty listing instead of an exception.
    std::error_code ec;
    const std::filesystem::path exact = workingDirectory / name.toStdString();
    if (std::filesystem::is_regular_file(exact, ec))
        return exact;
    // A name recorded on another system may differ in letter case.
    for (const auto& entry : std::filesystem::directory_iterator(workingDirectory, ec)) {
        const QString entryName = QString::fromStdString(entry.path().filename().string());
        if (entryName.compare(name, Qt::CaseInsensitive) == 0 && entry.is_regular_file(ec))
            return entry.path();
    }
    return std::nullopt;
}

LimitsDecision DecideLimitsInForce(LimitsInForce& limits, bool projectOpen, const QString& text61,
                                   const std::filesystem::path& workingDirectory, const QString& password) {
    const std::filesystem::path defaultPath = DefaultLimitsFilePath(workingDirectory);
    LimitsDecision decision;

    // The default file, read afresh; when even it does not load, the ICNIRP levels are all there is.
    const auto useDefault = [&](const QString& messageFirst) {
        // The flag and the path change after the load has succeeded; a failure clears the path and
        // turns the flag to ICNIRP, so the two stay in step.
        try {
            LoadLimitTables(limits, defaultPath, password);
            limits.UseIcnirpLimits = false;
            decision.path = PathText(defaultPath);
            if (!messageFirst.isEmpty())
                decision.message =
                    messageFirst + QStringLiteral("not found. Current settings is from ") + decision.path;
        } catch (const Error& error) {
            limits.UseIcnirpLimits = true;
            decision.path.clear();
            decision.message =
                QStringLiteral("Error - %1 The ICNIRP reference levels are used.").arg(error.description());
        }
    };

    if (projectOpen && !text61.isEmpty()) {
        const QString name = LimitsFileName(text61);
        // Used for the message alone; the file found may differ from it in letter case.
        const std::filesystem::path candidate = workingDirectory / name.toStdString();
        if (const auto found = FindProjectLimitsFile(text61, workingDirectory)) {
            try {
                // A project file that loads brings user limits into force even if the ICNIRP
                // levels were in force before.
                LoadLimitTables(limits, *found, password);
                limits.UseIcnirpLimits = false;
                decision.path = PathText(*found);
                return decision;
            } catch (const Error&) {
                // A file that is there but does not load counts as missing: the tables stay whole.
            }
        }
        const QString notFound =
            QStringLiteral("User defined File Limits ") + PathText(candidate) + QStringLiteral(" \n");
        // The ICNIRP levels need no table, so the default file is not read and the path stays
        // empty.
        if (limits.UseIcnirpLimits) {
            decision.message = notFound + QStringLiteral("not found. Current settings is ICNIRP limits.");
            return decision;
        }
        useDefault(notFound);
        return decision;
    }
    // No project file is named here. User limits are read again from the default file, with a
    // message if that fails; ICNIRP levels stay without one.
    if (!limits.UseIcnirpLimits)
        useDefault(QString());
    return decision;
}

} // namespace vorlanta
