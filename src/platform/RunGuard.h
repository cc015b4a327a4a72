#pragma once

#include <QString>
#include <optional>

namespace vorlanta {

// The kinds of run that let window events through while they work, and so have to keep the user's other
// commands from changing what they use.
enum class RunKind {
    Line,          // the line run (main window or line window)
    TotalExposure, // the total-exposure run and the drawing of its chart
    Grid,          // the grid run
    Charts,        // the distance chart and "Show all charts"
    Project,       // a project command (New, Open, Save, the source commands, the recompute of every source)
};

// The one run under way in the whole program. A run takes the guard for its duration; taking it while
// another run holds it fails, and every command that would change or replace what a run uses asks it first
// and shows the message of the run under way.
class RunGuard {
public:
    // The guard as one run holds it; letting it go (also by an exception) ends the run for the guard.
    class Hold {
    public:
        Hold(Hold&& other) noexcept : guard_(other.guard_) { other.guard_ = nullptr; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        Hold& operator=(Hold&&) = delete;
        ~Hold();

    private:
        friend class RunGuard;
        explicit Hold(RunGuard& guard) : guard_(&guard) {}
        RunGuard* guard_;
    };

    RunGuard() = default;
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

    // The guard for a run of `kind`; none while a run (of any kind) holds it.
    [[nodiscard]] std::optional<Hold> Take(RunKind kind);

    // The kind of the run under way; none when no run is.
    std::optional<RunKind> Running() const { return running_; }
    bool Holds(RunKind kind) const { return running_ == kind; }

    // What a refused command says while the run under way works; empty when no run is.
    QString RefusalMessage() const;
    static QString MessageOf(RunKind kind);

private:
    std::optional<RunKind> running_;
};

} // namespace vorlanta
