/*
 * Checks how keys, mouse moves, the zoom caption and the printed key help behave, using plain
 * state and a recording canvas instead of a window. ViewKeyDown and ViewKeyUp write into the
 * state's key table, and nothing turns or zooms until RunViewPass reads it, changes the state and
 * returns what is left to the window. A key test therefore sends the event first and runs a pass
 * after it. Mouse moves act at once, measured from the position kept in the same state.
 */
#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

#include "platform/RecordingCanvas.h"
#include "view3d/ViewState.h"

namespace vorlanta {
namespace {

// One key press acted on by the next pass.
void Press(ViewState& state, int code) {
    ViewKeyDown(state, code);
    RunViewPass(state);
}

TEST(ViewPass, ZoomKeysRenewTheCaption) {
    ViewState state;
    EXPECT_EQ(ZoomCaption(state.GlDistance), QStringLiteral("3D - view 100%"));
    for (int i = 0; i < 10; ++i) {
        // Press is not used here because the pass's return value is checked. Each step adds two
        // points, so ten lead from 100% to 120%.
        ViewKeyDown(state, viewkeys::PageDown);
        EXPECT_TRUE(RunViewPass(state).captionChanged);
    }
    EXPECT_EQ(ZoomCaption(state.GlDistance), QStringLiteral("3D - view 120%"));
    ViewState out;
    for (int i = 0; i < 10; ++i)
        Press(out, viewkeys::PageUp);
    EXPECT_EQ(ZoomCaption(out.GlDistance), QStringLiteral("3D - view 80%"));
    // The distance has no bounds.
    EXPECT_EQ(ZoomCaption(-50.0f), QStringLiteral("3D - view 0%"));
    // Ten units beyond the distance that reads 0%, the caption has dropped by 40 points: it goes
    // negative instead of stopping at zero.
    EXPECT_EQ(ZoomCaption(-60.0f), QStringLiteral("3D - view -40%"));
}

// The step starts at 1; Gray + adds 1, Gray - takes 1 but leaves a step of 1 alone. "++---" runs
// 2, 3, 2, 1, 1. At a step of 0 the arrows and the spin would do nothing.
TEST(ViewPass, RotationStepNeverFallsToZero) {
    const struct {
        const char* keys; // '+' Gray +, '-' Gray -
        float step;
    } cases[] = {{"-", 1}, {"++---", 1}, {"++", 3}, {"+++-", 3}, {"--", 1}};
    for (const auto& c : cases) {
        ViewState state;
        for (const char* k = c.keys; *k; ++k)
            Press(state, *k == '+' ? viewkeys::GrayPlus : viewkeys::GrayMinus);
        EXPECT_EQ(state.GlRotationStep, c.step) << c.keys;
    }
}

TEST(ViewPass, KeysActOncePerPressAndInOrder) {
    ViewState state;
    // A press and its release before the pass: nothing.
    ViewKeyDown(state, viewkeys::Left);
    ViewKeyUp(state, viewkeys::Left);
    RunViewPass(state);
    EXPECT_EQ(state.GlRotY, 0.0f);

    // The step applies to the arrows; each press acts once.
    Press(state, viewkeys::GrayPlus);
    Press(state, viewkeys::Left);
    // Press already ran the pass that turned by 2. This extra one, with no release sent, must add
    // nothing.
    RunViewPass(state);
    EXPECT_EQ(state.GlRotY, 2.0f);
    Press(state, viewkeys::Right);
    Press(state, viewkeys::Up);
    Press(state, viewkeys::Up);
    Press(state, viewkeys::Down);
    EXPECT_EQ(state.GlRotY, 0.0f);
    EXPECT_EQ(state.GlRotX, 2.0f);

    // Shift toggles the axes, Space the spin; the spin adds one step a pass and is never reduced.
    Press(state, viewkeys::Shift);
    EXPECT_TRUE(state.GlShowAxes);
    Press(state, viewkeys::Shift);
    EXPECT_FALSE(state.GlShowAxes);
    Press(state, viewkeys::Space);
    EXPECT_TRUE(state.GlSpin);
    EXPECT_EQ(state.GlRotY, 2.0f) << "the pass that starts the spin turns it";
    // 400 passes at step 2 add 800 to the 2 already there. An angle wrapped at 360 would read 82.
    for (int i = 0; i < 400; ++i)
        RunViewPass(state);
    EXPECT_EQ(state.GlRotY, 802.0f);
    // The pass that reads this Space stops the spin before turning, so it adds no step either.
    Press(state, viewkeys::Space);
    RunViewPass(state);
    EXPECT_EQ(state.GlRotY, 802.0f);

    // F1 and C are asked of the window; Esc is left to it.
    ViewKeyDown(state, viewkeys::F1);
    ViewKeyDown(state, viewkeys::C);
    ViewKeyDown(state, viewkeys::Escape);
    const PassRequests requests = RunViewPass(state);
    EXPECT_TRUE(requests.toggleHelp);
    EXPECT_TRUE(requests.copyPicture);
    EXPECT_FALSE(requests.captionChanged);
    // Escape's entry survives the pass, while F1 is used up: the second pass no longer asks for
    // the help.
    EXPECT_TRUE(state.GlKeys[viewkeys::Escape]);
    EXPECT_FALSE(RunViewPass(state).toggleHelp);
}

TEST(ViewPass, CodesOutsideTheKeyTableAreIgnored) {
    ViewState state;
    ViewKeyDown(state, -1);
    ViewKeyDown(state, 256);
    for (bool down : state.GlKeys)
        EXPECT_FALSE(down);
}

// Rotation is a fifth of the mouse travel with the axes crossed: 10 to the right gives rotY -2, 5
// down gives rotX -1. Panning is a thirtieth with y reversed: 60 down gives panY -2. The position
// is stored whichever buttons are held.
TEST(ViewMouse, DragsTurnAndMove) {
    const struct {
        const char* name;
        DragButtons buttons;
        double x, y;
        float rotX, rotY, panX, panY;
    } cases[] = {
        {"left drag from the first position", DragButtons::Left, 10, 5, -1, -2, 0, 0},
        {"right drag from the first position", DragButtons::Right, 30, 60, 0, 0, 1, -2},
        {"both buttons", DragButtons::Other, 30, 60, 0, 0, 0, 0},
        {"no button", DragButtons::None, 30, 60, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        ViewState state;
        ViewMouseMove(state, c.buttons, c.x, c.y);
        EXPECT_FLOAT_EQ(state.GlRotX, c.rotX) << c.name;
        EXPECT_FLOAT_EQ(state.GlRotY, c.rotY) << c.name;
        EXPECT_FLOAT_EQ(state.GlPanX, c.panX) << c.name;
        EXPECT_FLOAT_EQ(state.GlPanY, c.panY) << c.name;
        EXPECT_EQ(state.LastMouseX, static_cast<int>(c.x)) << c.name;
        EXPECT_EQ(state.LastMouseY, static_cast<int>(c.y)) << c.name;
    }
    // A second move measures from the last position.
    ViewState state;
    // A move without a button still stores the position. Otherwise the drag below would count from
    // 0,0 and give rotY -22 instead of -2.
    ViewMouseMove(state, DragButtons::None, 100, 100);
    ViewMouseMove(state, DragButtons::Left, 110, 95);
    EXPECT_FLOAT_EQ(state.GlRotY, -2.0f);
    EXPECT_FLOAT_EQ(state.GlRotX, 1.0f);
}

// The keypad flag can decide the code: plus and minus have one from the keypad alone, and 5 gives
// 101 there but 53 in the main row. A key without a code yields an empty optional, not 0.
TEST(ViewKeys, QtKeysMapToKeyCodes) {
    const struct {
        int qtKey;
        bool keypad;
        std::optional<int> code;
    } cases[] = {
        {Qt::Key_Escape, false, 27},
        {Qt::Key_F1, false, 112},
        {Qt::Key_Left, false, 37},
        {Qt::Key_Up, false, 38},
        {Qt::Key_Right, false, 39},
        {Qt::Key_Down, false, 40},
        {Qt::Key_PageUp, false, 33},
        {Qt::Key_PageDown, false, 34},
        {Qt::Key_Shift, false, 16},
        {Qt::Key_Space, false, 32},
        {Qt::Key_C, false, 67},
        {Qt::Key_Plus, true, 107},
        {Qt::Key_Minus, true, 109},
        {Qt::Key_Plus, false, std::nullopt},
        {Qt::Key_Minus, false, std::nullopt},
        {Qt::Key_5, true, 101},
        {Qt::Key_5, false, 53},
        {Qt::Key_unknown, false, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ViewKeyCode(c.qtKey, c.keypad), c.code) << "Qt key " << c.qtKey << " keypad " << c.keypad;
}

TEST(KeyHelp, PrintsEveryKeyAtItsPlace) {
    RecordingCanvas canvas(4335, 6015);
    PrintKeyHelp(canvas);
    // The list is in printing order: eleven texts at x 0, then ten explanations at x 1000, since
    // "Mouse:" has none. Rows are 250 apart except for the gap from 1800 to 3100.
    const QStringList expected = {
        "0,50 F1",
        "0,300 Esc",
        "0,550 Arrows",
        "0,800 PageUp",
        "0,1050 PageDown",
        "0,1300 Space",
        "0,1550 Gray '+'",
        "0,1800 Gray '-'",
        "0,3100 Mouse:",
        "0,3350 Left button",
        "0,3600 Right button",
        "1000,50 - help",
        "1000,300 - exit",
        "1000,550 - rotation",
        "1000,800 - zoom out",
        "1000,1050 - zoom in",
        "1000,1300 - spinning",
        "1000,1550 - increase rotation step",
        "1000,1800 - reducing rotation step",
        "1000,3350 - rotation",
        "1000,3600 - moving",
    };
    QStringList printed;
    for (const CanvasItem& item : canvas.ItemsOfKind(CanvasItem::Kind::Text))
        printed << QStringLiteral("%1,%2 %3").arg(item.p1.x()).arg(item.p1.y()).arg(item.text);
    EXPECT_EQ(printed, expected);
}

} // namespace
} // namespace vorlanta
