#pragma once

#include <QString>

class QWidget;

namespace vorlanta::ui {

struct WindowServices;

// How a pattern file is assigned: "Select" in the pattern window (a library file; the geometry views are
// redrawn and the embedded-pattern holders renewed only when the file was found) or the main window's
// "Set VL3 file" (the holders are renewed either way, no redraw).
enum class PatternAssignment { Select, SetVl3File };

// Assigns the pattern file at path to the current source. A found file whose header states no gain (not a
// user pattern, "USER.VLP") is refused first (vorlanta::Error naming it), with nothing changed. Else its
// VRPfile (and Text53) becomes path, then
// `window` (the pattern window, or nullptr) closes; when the file is found it is loaded and embedded under
// the source's Kolejnosc (replacing its embedded rows), else the not-found message is shown; finally the
// source is recalculated. A load that fails is reported after the recalculation, which then shows the
// source's pattern as unavailable: no other pattern stays in use for it.
void AssignPatternFile(const WindowServices& services, const QString& path, PatternAssignment how,
                       QWidget* window = nullptr);

// "Set VL3 file": a three-dimensional pattern file chosen in an open dialog, assigned to the current
// source. Cancel does nothing; nothing happens while no project is open. An open pattern window is opened
// afresh on the pattern now held.
void SetVl3File(const WindowServices& services);

} // namespace vorlanta::ui
