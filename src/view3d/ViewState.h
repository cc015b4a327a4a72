#pragma once

#include <QString>
#include <array>
#include <optional>

namespace vorlanta {

class Canvas;

// Key codes of the 3D view's keys (the system's virtual-key codes).
namespace viewkeys {
inline constexpr int Shift = 16;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int C = 67;
inline constexpr int GrayPlus = 107;
inline constexpr int GrayMinus = 109;
inline constexpr int F1 = 112;
} // namespace viewkeys

// The state of an open 3D view: which keys are down, how the scene is turned, moved and zoomed. Angles in
// degrees, never reduced to a range; distances in scene units.
struct ViewState {
    std::array<bool, 256> GlKeys{}; // key is down, by key code
    float GlRotY = 0.0f;            // about the screen's vertical axis
    float GlRotX = 0.0f;            // about the screen's horizontal axis
    float GlDistance = -25.0f;      // along the viewing axis; negative: away from the viewer
    float GlPanX = 0.0f;
    float GlPanY = 0.0f;
    bool GlShowAxes = false;
    bool GlSpin = false;
    float GlRotationStep = 1.0f;
    int LastMouseX = 0; // the last pointer position, pixels
    int LastMouseY = 0;
};

// The key code of a Qt key (Qt::Key), keypad keys told apart by `keypad`; nullopt for a key that has
// none of the view's meaning.
std::optional<int> ViewKeyCode(int qtKey, bool keypad);

// Key down and key up: only codes 0..255 count.
void ViewKeyDown(ViewState& state, int code);
void ViewKeyUp(ViewState& state, int code);

// The zoom percent 200 + 4 GlDistance (100 at opening), and the window caption "3D - view 100%".
double ZoomPercent(float distance);
QString ZoomCaption(float distance);

// What one pass of the view asks of its window, after it changed the state.
struct PassRequests {
    bool toggleHelp = false;  // F1: open or close the key help
    bool copyPicture = false; // C: copy the frame
    bool captionChanged = false;
};

// Acts, once, on every key that is down (F1, the arrows, PageDown, PageUp, Shift, Space, C, Gray + and
// Gray -, in that order), clearing each; then turns the scene one step when it spins. Esc is the window's.
PassRequests RunViewPass(ViewState& state);

// Mouse buttons held during a move.
enum class DragButtons { None, Left, Right, Other };

// A pointer move to (x, y) pixels: the left button alone turns the scene (a fifth of a degree a pixel),
// the right button alone moves it (a thirtieth of a unit a pixel); the last position is kept always.
void ViewMouseMove(ViewState& state, DragButtons buttons, double x, double y);

// The key help in twips on the help window's picture: the keys at x 0, what they do at x 1000.
void PrintKeyHelp(Canvas& canvas);

} // namespace vorlanta
