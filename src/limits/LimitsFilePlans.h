#pragma once

#include <QString>
#include <filesystem>
#include <optional>

#include "calc/LimitsInForce.h"

namespace vorlanta {

// The rules of the limits editor's "Load limits from file ..." and "Save limits to file ..." commands:
// which file is copied where (the working directory, where a project's bare name finds it), what the user
// must agree to lose, and which file then comes into force. The file itself (its tables, reading them) is
// calc/LimitsFile.

// Whether two paths name one file (however they are written); false when either is missing.
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// How a chosen limits file is put in force.
struct LimitsFilePlan {
    std::filesystem::path chosen;                // the file the user chose
    std::optional<std::filesystem::path> copyTo; // the working-directory file it is first copied over
    bool replacesOtherFile = false; // copyTo holds another file, which the user must agree to lose
    std::filesystem::path loadFrom; // the file whose tables come into force and that is bound
    QString name;                   // the bare name the project records
};

// Where the chosen file goes. Without a project user limits always come from the default file: another
// file's content is copied over it (without a question). With a project the project records only a bare
// name, which is looked for in the working directory, so a file chosen elsewhere is copied there under
// its name (replacesOtherFile when a file of that name is there already). Fails (vorlanta::Error) when
// the chosen file does not exist.
LimitsFilePlan PlanLimitsFileInForce(const std::filesystem::path& chosen, bool projectOpen,
                                     const std::filesystem::path& workingDirectory);

// Carries the plan out: the chosen file is validated, copied where the plan says (atomically, through a
// temporary beside the target), and its tables loaded from plan.loadFrom; user limits are then in force.
// Every file involved must be closed. On failure (vorlanta::Error) no file has changed when the chosen
// file is no readable limits file, and the tables in memory are left whole.
void PutLimitsFileInForce(LimitsInForce& limits, const LimitsFilePlan& plan, const QString& password);

// Where a save of the limits file in use goes.
struct LimitsSavePlan {
    std::filesystem::path target;                // the file the user chose
    std::optional<std::filesystem::path> copyTo; // the working-directory file the recorded name finds
    bool replacesOtherFile = false; // copyTo holds another file, which the user must agree to lose
    std::filesystem::path inForce;  // the file whose tables come into force and that is bound
    QString name;                   // the bare name the project records (with a project)
};

// Where a save of inUse to target goes. Without a project the target is all. With a project the project
// records only a bare name, which is looked for in the working directory, so a target elsewhere is also
// copied there under its name (replacesOtherFile when another file of that name is there), and that copy
// is the file in force. A target that is the file in use itself is refused (vorlanta::Error).
LimitsSavePlan PlanLimitsSave(const std::filesystem::path& inUse, const std::filesystem::path& target,
                              bool projectOpen, const std::filesystem::path& workingDirectory);

// The plan without its working-directory copy, when the user keeps the other file there: the limits go to
// the target only, and the file in use stays in force.
void KeepWorkingDirectoryFile(LimitsSavePlan& plan, const std::filesystem::path& inUse);

// Carries the plan out: the file in use is copied to the target and to plan.copyTo, each replacing a file
// there atomically, then the tables of plan.inForce are loaded (user limits in force). Every file involved
// must be closed. Fails with vorlanta::Error; the file in use stays intact.
void SaveLimitsCopy(LimitsInForce& limits, const std::filesystem::path& inUse, const LimitsSavePlan& plan,
                    const QString& password);

} // namespace vorlanta
