/*
 * Works out where a limits file is copied when it is loaded or saved, and carries that out in a
 * separate step. The Plan functions inspect paths and change no file, so the caller can show the
 * user what would be replaced and drop the plan. PutLimitsFileInForce and SaveLimitsCopy then
 * copy, load the tables and set the user-limits flag last, so that a failed copy or load leaves
 * the flag as it was.
 */
#include "limits/LimitsFilePlans.h"

#include <system_error>

#include "calc/LimitsFile.h"
#include "limits/LimitsDecision.h"
#include "platform/Error.h"
#include "platform/Files.h"

namespace vorlanta {

namespace {

using files::PathText;

} // namespace

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    // File identity is compared, not spelling, so "a.def" and "./a.def" match. Errors count as
    // "not the same", which is also the answer for a target that does not exist yet.
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

LimitsFilePlan PlanLimitsFileInForce(const std::filesystem::path& chosen, bool projectOpen,
                                     const std::filesystem::path& workingDirectory) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(chosen, ec))
        throw Error(QStringLiteral("The limits file %1 does not exist.").arg(PathText(chosen)));
    LimitsFilePlan plan;
    plan.chosen = chosen;
    if (!projectOpen) {
        const std::filesystem::path defaultPath = DefaultLimitsFilePath(workingDirectory);
        // When the default file itself was chosen, copyTo stays empty, because a file must not be
        // copied over itself.
        if (!IsSameFile(chosen, defaultPath))
            plan.copyTo = defaultPath;
        plan.loadFrom = defaultPath;
        plan.name = QString::fromLatin1(kUserLimitsFileName);
        return plan;
    }
    plan.name = LimitsFileName(PathText(chosen.filename()));
    if (plan.name.isEmpty())
        throw Error(QStringLiteral("The limits file %1 does not exist.").arg(PathText(chosen)));
    const std::filesystem::path inWorkingDirectory = workingDirectory / plan.name.toStdString();
    if (IsSameFile(chosen, inWorkingDirectory)) {
        // The file already lies where the recorded name is looked for, so it is loaded in place.
        plan.loadFrom = chosen;
        return plan;
    }
    plan.copyTo = inWorkingDirectory;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as a
    // file to be replaced.
    plan.replacesOtherFile = std::filesystem::exists(std::filesystem::symlink_status(inWorkingDirectory, ec));
    plan.loadFrom = inWorkingDirectory;
    return plan;
}

void PutLimitsFileInForce(LimitsInForce& limits, const LimitsFilePlan& plan, const QString& password) {
    // Checked before the copy, so that a chosen file that is no limits file cannot overwrite the
    // one in the working directory.
    ValidateLimitsFile(plan.chosen, password);
    if (plan.copyTo)
        files::CopyClosedDatabase(plan.chosen, *plan.copyTo, /*replace=*/true);
    LoadLimitTables(limits, plan.loadFrom, password);
    limits.UseIcnirpLimits = false;
}

LimitsSavePlan PlanLimitsSave(const std::filesystem::path& inUse, const std::filesystem::path& target,
                              bool projectOpen, const std::filesystem::path& workingDirectory) {
    if (IsSameFile(inUse, target))
        throw Error(QStringLiteral("The file %1 is the limits file in use; it cannot be saved onto itself.")
                        .arg(PathText(target)));
    LimitsSavePlan plan;
    plan.target = target;
    plan.inForce = target;
    plan.name = LimitsFileName(PathText(target.filename()));
    if (!projectOpen)
        return plan;
    if (plan.name.isEmpty())
        throw Error(QStringLiteral("The limits file %1 has no file name.").arg(PathText(target)));
    // The target itself is found under its name when it lies in the working directory (it may not exist yet).
    const std::filesystem::path inWorkingDirectory = workingDirectory / plan.name.toStdString();
    // The folders are compared, not the files, because IsSameFile would be false for a target that
    // has yet to be created.
    if (IsSameFile(target.parent_path(), workingDirectory) && PathText(target.filename()) == plan.name)
        return plan;
    // The name already finds the file in use, which holds what the target gets.
    if (IsSameFile(inUse, inWorkingDirectory)) {
        // Example: W/a.def is in use and D/a.def is the target. A copy to W/a.def would be a copy
        // onto the source, so W/a.def stays in force.
        plan.inForce = inUse;
        return plan;
    }
    std::error_code ec;
    plan.copyTo = inWorkingDirectory;
    plan.replacesOtherFile = std::filesystem::exists(std::filesystem::symlink_status(inWorkingDirectory, ec));
    plan.inForce = inWorkingDirectory;
    return plan;
}

void KeepWorkingDirectoryFile(LimitsSavePlan& plan, const std::filesystem::path& inUse) {
    // The target itself remains in the plan and is still written.
    plan.copyTo.reset();
    plan.replacesOtherFile = false;
    plan.inForce = inUse;
}

void SaveLimitsCopy(LimitsInForce& limits, const std::filesystem::path& inUse, const LimitsSavePlan& plan,
                    const QString& password) {
    // An empty path stands for "no second copy" and is skipped.
    for (const std::filesystem::path& target : {plan.target, plan.copyTo.value_or(std::filesystem::path())}) {
        if (target.empty())
            continue;
        // Tested again for both destinations just before each copy, as PlanLimitsSave tests the
        // chosen target alone.
        if (IsSameFile(inUse, target))
            throw Error(
                QStringLiteral("The file %1 is the limits file in use; it cannot be saved onto itself.")
                    .arg(PathText(target)));
        std::error_code ec;
        const bool exists = std::filesystem::exists(std::filesystem::symlink_status(target, ec));
        files::CopyClosedDatabase(inUse, target, /*replace=*/exists);
    }
    LoadLimitTables(limits, plan.inForce, password);
    limits.UseIcnirpLimits = false;
}

} // namespace vorlanta
