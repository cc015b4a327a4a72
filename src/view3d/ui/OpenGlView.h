#pragma once

#include <QString>
#include <filesystem>
#include <vector>

#include "grid/GridResult.h"
#include "view3d/SceneQuads.h"

class QWidget;

namespace vorlanta {
struct AppState;
struct ProgramSettings;
} // namespace vorlanta

namespace vorlanta::ui {

class UserDialogs;
class WindowRegistry;

// What a 3D view needs of the program: the state (scale colours, settings, the pattern), the dialogs for
// its messages, the window registry that knows an open view, and the window whose button opened it.
struct View3DHost {
    AppState& state;
    UserDialogs& dialogs;
    WindowRegistry& windows;
    QWidget* opener = nullptr;
};

struct OpenGlViewOptions {
    bool failContext = false; // act as if no rendering context could be made
};

// "Can't Create A GL Rendering Context."
QString NoRenderingContextMessage();

// Where the C key of the pattern view writes its picture: the setting, else Temp/pattern3d.bmp in the
// working folder.
std::filesystem::path PatternViewPicturePath(const ProgramSettings& settings);

// Opens the 3D window on the scene and runs it until Esc or the close box; returns then. An open view is
// brought to the front instead, and the call returns at once. While the view runs, closing the opener
// only hides it: it closes once the view has ended.
void OpenGlView(const View3DHost& host, SceneKind kind, std::vector<SceneQuad> quads,
                const OpenGlViewOptions& options = {});

// The grid result as a surface, scaled to "Max scale" (0 counts as 1); returns when the view closes.
void ShowGrid3D(const View3DHost& host, const GridResult& result, double maxScale,
                const OpenGlViewOptions& options = {});

// The current pattern's 3D table as a closed surface in the rainbow colours, which stay in the scale
// colours afterwards; a pattern without a value above 0 gets a message and no view. mode: the pattern
// window passes 0.
void ShowPattern3D(const View3DHost& host, int mode, const OpenGlViewOptions& options = {});

// Whether a 3D view is open (brought to the front when it is).
bool BringOpenViewForward(WindowRegistry& windows);

} // namespace vorlanta::ui
