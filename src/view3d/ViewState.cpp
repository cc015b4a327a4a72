/*
 * Turns key presses and pointer moves into changes of a ViewState, with no OpenGL of its own. A Qt
 * key first becomes a numeric code, which ViewKeyDown marks in GlKeys; RunViewPass later consumes
 * the marks, changes angles, distance and switches, and hands back what the window itself has to
 * do. Pointer moves take no such detour and change the state at once. The zoom caption and the key
 * help text are made here too.
 */
#include "view3d/ViewState.h"

#include <QtCore/qnamespace.h>
#include <cmath>

#include "platform/Canvas.h"
#include "platform/Text.h"

namespace vorlanta {

// The keypad switch comes first so that Gray + and Gray - get their codes; + and - of the main
// block match no case and give nullopt. Keypad keys not listed there, such as Enter or the arrows
// with Num Lock off, fall through to the common table.
std::optional<int> ViewKeyCode(int qtKey, bool keypad) {
    if (keypad) {
        switch (qtKey) {
        case Qt::Key_Plus:
            return viewkeys::GrayPlus;
        case Qt::Key_Minus:
            return viewkeys::GrayMinus;
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Slash:
            return 111;
        default:
            if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
                return 96 + (qtKey - Qt::Key_0);
            break;
        }
    }
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return viewkeys::Shift;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return viewkeys::Escape;
    case Qt::Key_Space:
        return viewkeys::Space;
    case Qt::Key_PageUp:
        return viewkeys::PageUp;
    case Qt::Key_PageDown:
        return viewkeys::PageDown;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return viewkeys::Left;
    case Qt::Key_Up:
        return viewkeys::Up;
    case Qt::Key_Right:
        return viewkeys::Right;
    case Qt::Key_Down:
        return viewkeys::Down;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        break;
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 48 + (qtKey - Qt::Key_0);
    // Qt numbers letters and function keys without gaps, so an offset is enough: C gives 65 + 2 =
    // 67 and F1 gives 112, the values viewkeys holds.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    return std::nullopt;
}

void ViewKeyDown(ViewState& state, int code) {
    if (code >= 0 && code <= 255)
        state.GlKeys[static_cast<std::size_t>(code)] = true;
}

void ViewKeyUp(ViewState& state, int code) {
    if (code >= 0 && code <= 255)
        state.GlKeys[static_cast<std::size_t>(code)] = false;
}

// At -24.5, one PageDown from the start, this is 100 - 98 + 100 = 102: half a unit is 2 percent.
// Beyond -50 the figure is negative.
double ZoomPercent(float distance) {
    return 100.0 - (distance / -25.0) * 100.0 + 100.0;
}

QString ZoomCaption(float distance) {
    return QStringLiteral("3D - view ") + FormatMask(ZoomPercent(distance), QStringLiteral("#0")) +
           QStringLiteral("%");
}

PassRequests RunViewPass(ViewState& state) {
    PassRequests requests;
    // Reads a mark and clears it, so a press acts in one pass only; a held key acts again when its
    // auto-repeat marks it anew. The code indexes GlKeys unchecked and must be 0..255.
    const auto take = [&](int code) {
        bool& down = state.GlKeys[static_cast<std::size_t>(code)];
        const bool was = down;
        down = false;
        return was;
    };
    if (take(viewkeys::F1))
        requests.toggleHelp = true;
    if (take(viewkeys::Left))
        state.GlRotY += state.GlRotationStep;
    if (take(viewkeys::Right))
        state.GlRotY -= state.GlRotationStep;
    if (take(viewkeys::Up))
        state.GlRotX += state.GlRotationStep;
    if (take(viewkeys::Down))
        state.GlRotX -= state.GlRotationStep;
    if (take(viewkeys::PageDown)) {
        state.GlDistance += 0.5f;
        requests.captionChanged = true;
    }
    if (take(viewkeys::PageUp)) {
        state.GlDistance -= 0.5f;
        requests.captionChanged = true;
    }
    if (take(viewkeys::Shift))
        state.GlShowAxes = !state.GlShowAxes;
    if (take(viewkeys::Space))
        state.GlSpin = !state.GlSpin;
    if (take(viewkeys::C))
        requests.copyPicture = true;
    if (take(viewkeys::GrayPlus))
        state.GlRotationStep += 1.0f;
    if (take(viewkeys::GrayMinus)) {
        state.GlRotationStep -= 1.0f;
        // The step starts at 1 and changes by whole ones, so the comparison with 0 is exact and 1
        // is the smallest step.
        if (state.GlRotationStep == 0.0f)
            state.GlRotationStep = 1.0f;
    }
    // Comes after the Gray keys, so a changed step already counts in this pass.
    if (state.GlSpin)
        state.GlRotY += state.GlRotationStep;
    return requests;
}

// Dragging 10 pixels to the right lowers GlRotY by 2 degrees; with the right button, 30 pixels
// down lower GlPanY by 1, as pixel y grows downwards and the view's y upwards.
void ViewMouseMove(ViewState& state, DragButtons buttons, double x, double y) {
    const double dx = x - state.LastMouseX;
    const double dy = y - state.LastMouseY;
    if (buttons == DragButtons::Left) {
        state.GlRotX = static_cast<float>(state.GlRotX - dy / 5.0);
        state.GlRotY = static_cast<float>(state.GlRotY - dx / 5.0);
    } else if (buttons == DragButtons::Right) {
        state.GlPanY = static_cast<float>(state.GlPanY - dy / 30.0);
        state.GlPanX = static_cast<float>(state.GlPanX + dx / 30.0);
    }
    // The limits are applied before the cast because converting a double outside the range of int
    // is undefined.
    const auto whole = [](double v) {
        const double r = VbRound(v);
        return r > 2147483647.0 ? 2147483647 : r < -2147483648.0 ? -2147483647 - 1 : static_cast<int>(r);
    };
    state.LastMouseX = whole(x);
    state.LastMouseY = whole(y);
}

void PrintKeyHelp(Canvas& canvas) {
    struct Line {
        int y;
        const char* key;
        const char* meaning; // nullptr: none
    };
    static const Line lines[] = {
        {50, "F1", "- help"},
        {300, "Esc", "- exit"},
        {550, "Arrows", "- rotation"},
        {800, "PageUp", "- zoom out"},
        {1050, "PageDown", "- zoom in"},
        {1300, "Space", "- spinning"},
        {1550, "Gray '+'", "- increase rotation step"},
        {1800, "Gray '-'", "- reducing rotation step"},
        {3100, "Mouse:", nullptr},
        {3350, "Left button", "- rotation"},
        {3600, "Right button", "- moving"},
    };
    for (const Line& line : lines) {
        canvas.MoveTo(0, line.y);
        canvas.Print(QString::fromLatin1(line.key));
    }
    for (const Line& line : lines) {
        if (!line.meaning)
            continue;
        canvas.MoveTo(1000, line.y);
        canvas.Print(QString::fromLatin1(line.meaning));
    }
}

} // namespace vorlanta
