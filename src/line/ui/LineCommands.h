#pragma once

#include <QString>
#include <filesystem>
#include <optional>

#include "line/LineRun.h"
#include "project/ProjectCommands.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QWidget;

namespace vorlanta::ui {

class UserDialogs;
struct WindowServices;

// The save dialog of the CSV exports ("Export to CSV file", WorkingDirectory, "CSV file - CSV|*.csv"),
// the chosen path with its ".exp" / ".sxp" made ".csv", and the question "File exists!" before an
// existing file is replaced. nullopt when the user cancelled or answered No.
std::optional<std::filesystem::path> ChooseCsvFile(QWidget* parent, UserDialogs& dialogs,
                                                   const std::filesystem::path& workingDirectory);

// The parts of the program's state a line run reads and writes, with the pattern files outside the
// project loaded silently (the run names every missing one in one message).
ProjectParts LineRunParts(const WindowServices& services);

// The window side of a line run that both entries share: the progress bar, pending events once per
// source, tab 1's line-results connection and the recalculation of every source on the main window.
class LineRunWindowHost : public LineRunHost {
public:
    LineRunWindowHost(const WindowServices& services, QProgressBar* progress);
    void StartProgress(int maximum) override;
    void Progress(int rowsDone) override;
    void ProcessEvents() override;
    void ProcessEventsHoldingInput() override;
    void ReleaseLineResults() override;
    void BindLineResults() override;
    void RecomputeEverySource() override;
    QProgressBar* ProgressBar() const { return progress_; }
    // While set, the next ProcessEvents stops the run (its window was closed).
    bool stopRequested = false;

private:
    const WindowServices& services_;
    QProgressBar* progress_;
};

// A run stopped because its window closed: nothing to show.
class LineRunStopped : public LineRunRefused {
public:
    LineRunStopped() : LineRunRefused(QString()) {}
};

// Runs the line calculation for an entry, with the run guard, the wait cursor and the progress bar;
// shows a refusal as its message and the sources without a reference level once. Returns the run,
// nullopt when it was refused.
std::optional<LineRun> RunLineCalculationFor(const WindowServices& services, QWidget* window,
                                             LineRunWindowHost& host, const LineRunRequest& request);

// The main window's controls of its own line run: the boxes of the distances (from, to, step), the note
// "Execution of calculation is required" that the run hides, its progress bar and the grid that has the
// focus afterwards.
struct MainLineRunControls {
    QLineEdit* from;
    QLineEdit* to;
    QLineEdit* step;
    QLabel* staleNote;
    QProgressBar* progress;
    QWidget* focusAfter;
};

// The main window's entries.
void OpenLineWindow(const WindowServices& services); // mnuCalcLine
// Command12 "Line calculations"
void RunMainLineCalculation(const WindowServices& services, const MainLineRunControls& controls);
void ExportSourceLineResults(const WindowServices& services); // Command15 "Export"

} // namespace vorlanta::ui
