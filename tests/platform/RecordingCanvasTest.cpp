/*
 * Draws on a RecordingCanvas and compares what it recorded, as lines of text or as items, with
 * results written out by hand. Pen, fill, font and scale settings act on the calls after them, so
 * the order of calls in a test is part of what it checks. Drawing also moves a current position,
 * from which Print starts. The last test needs no canvas and checks the letters that
 * SymbolFontText puts in place of Latin ones.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/CanvasTestDrawing.h"
#include "platform/RecordingCanvas.h"

namespace vorlanta {
namespace {

// One string for the whole list lets gtest show a mismatch as a line-by-line diff.
std::string join(const QStringList& lines) {
    return lines.join(QLatin1Char('\n')).toStdString();
}

TEST(RecordingCanvas, SmallDrawingRecordedPrimitiveByPrimitive) {
    RecordingCanvas canvas(test::kSmallDrawingWidthTwips, test::kSmallDrawingHeightTwips);
    test::DrawSmallPicture(canvas);
    const QStringList expected{
        QStringLiteral("Clear fill #ffffff"),
        QStringLiteral("Line (150,150)-(1350,150) #ff0000 w1 solid"),
        QStringLiteral("Line (150,300)-(1350,300) #000000 w1 dash"),
        // The dash is still set, but a pen wider than 1 pixel draws solid.
        QStringLiteral("Line (150,450)-(1350,450) #0000ff w3 solid"),
        QStringLiteral("FilledBox (1500,150)-(2250,600) fill #00ff00"),
        QStringLiteral("Circle (2625,1050) r300 #ff00ff w1 solid"),
        QStringLiteral("Point (750,1050) #ff0000 w5 solid"),
        QStringLiteral("Arc (1050,1050) r225 from 0 to 1.570796327 #000000 w1 solid"),
        QStringLiteral("Text (150,1200) #000000 \"Top view\" MS Sans Serif 8.25"),
    };
    EXPECT_EQ(join(canvas.Descriptions()), join(expected));
    // 8 characters at 8.25 points: 8 * 82.5 twips further on; y stays.
    EXPECT_DOUBLE_EQ(canvas.CurrentX(), 150 + 660);
    EXPECT_DOUBLE_EQ(canvas.CurrentY(), 1200);
}

TEST(RecordingCanvas, CurrentPositionFollowsEachPrimitive) {
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
        double x, y;
    };
    const Case cases[] = {
        {"Line ends at its second point", [](Canvas& c) { c.Line(10, 20, 300, 400); }, 300, 400},
        {"Box ends at its second corner", [](Canvas& c) { c.Box(10, 20, 300, 400); }, 300, 400},
        {"FilledBox ends at its second corner", [](Canvas& c) { c.FilledBox(10, 20, 300, 400); }, 300, 400},
        {"PSet stands on its point", [](Canvas& c) { c.PSet(70, 80); }, 70, 80},
        {"Circle returns to its centre", [](Canvas& c) { c.Circle(500, 600, 100); }, 500, 600},
        {"Arc returns to its centre", [](Canvas& c) { c.Arc(500, 600, 100, 1, 2); }, 500, 600},
        // 10-point font: 100 twips a character.
        {"Print moves on by the text's width",
         [](Canvas& c) {
             // The size must be set before Print, which advances by it: 3 characters at 100 twips
             // take x from 50 to 350.
             c.SetFontSize(10);
             c.MoveTo(50, 60);
             c.Print(QStringLiteral("abc"));
         },
         350, 60},
        {"Cls returns to the corner",
         [](Canvas& c) {
             c.MoveTo(900, 900);
             c.Cls();
         },
         0, 0},
    };
    for (const Case& c : cases) {
        // A new canvas for each case, so the font size of the Print case does not reach the next
        // one.
        RecordingCanvas canvas(9700, 8895);
        // Starts at a point no case expects, so a primitive that left the position alone would
        // fail.
        canvas.MoveTo(1, 2);
        c.draw(canvas);
        EXPECT_DOUBLE_EQ(canvas.CurrentX(), c.x) << c.name;
        EXPECT_DOUBLE_EQ(canvas.CurrentY(), c.y) << c.name;
    }
    RecordingCanvas canvas(9700, 8895);
    canvas.SetFontSize(10);
    canvas.MoveTo(0, 0);
    canvas.Print(QStringLiteral("ab"));
    canvas.Print(QStringLiteral("c"));
    ASSERT_EQ(canvas.Items().size(), 2u);
    EXPECT_EQ(canvas.Items()[1].p1, QPointF(200, 0)) << "the second text starts where the first ended";
}

TEST(RecordingCanvas, ScaleAndTextMeasuresInUserUnits) {
    struct Case {
        const char* name;
        double left, top, right, bottom; // the scale, or all 0 for twips
        double width, height;            // expected ScaleWidth, ScaleHeight
        double textWidth, textHeight;    // of "Angle" at 8 points: 400 x 192 twips
    };
    // A measure in user units is its twips divided by the twips per unit. With y up, 1000 / 2000 =
    // 0.5 gives 400 / 0.5 = 800, and 500 / -2000 = -0.25 gives 192 / -0.25 = -768. Mirrored, 1000
    // / -100 = -10 gives 400 / -10 = -40.
    const Case cases[] = {
        {"twips", 0, 0, 0, 0, 1000, 500, 400, 192},
        // The pattern chart: a 2h square with y up on 1000 x 500 twips, h = 1000: 0.5 twips a unit across,
        // 0.25 twips a unit up, and heights negative.
        {"2h square y up", 0, 2000, 2000, 0, 2000, -2000, 800, -768},
        // Mirrored x: widths turn negative as well.
        {"x to the left", 100, 0, 0, 50, -100, 50, -40, 19.2},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas(1000, 500);
        // Four zeros mean that SetScale is not called and the canvas keeps the scale it starts
        // with.
        if (c.left != 0 || c.top != 0 || c.right != 0 || c.bottom != 0)
            canvas.SetScale(c.left, c.top, c.right, c.bottom);
        canvas.SetFontSize(8);
        EXPECT_DOUBLE_EQ(canvas.ScaleWidth(), c.width) << c.name;
        EXPECT_DOUBLE_EQ(canvas.ScaleHeight(), c.height) << c.name;
        EXPECT_DOUBLE_EQ(canvas.TextWidth(QStringLiteral("Angle")), c.textWidth) << c.name;
        EXPECT_DOUBLE_EQ(canvas.TextHeight(QStringLiteral("Angle")), c.textHeight) << c.name;
    }
    RecordingCanvas canvas(1000, 500);
    canvas.SetScale(0, 2000, 2000, 0);
    // Must undo the scale set just before: the top goes from 2000 back to 0, the height from -2000
    // to 500.
    canvas.SetTwipsScale();
    EXPECT_DOUBLE_EQ(canvas.ScaleTop(), 0);
    EXPECT_DOUBLE_EQ(canvas.ScaleHeight(), 500) << "back to twips, y down";
}

TEST(RecordingCanvas, PenColoursAndFillResolvedAtEachCall) {
    RecordingCanvas canvas(9700, 8895);
    const Rgb grey{170, 170, 170}, blue{0, 0, 255}, yellow{255, 255, 0};
    canvas.SetForeColor(grey);
    canvas.SetDrawStyle(LineStyle::Dot);
    canvas.SetDrawWidth(0); // counts as 1
    canvas.Line(0, 0, 10, 10);
    canvas.PSet(5, 5);        // a dot has no dashes
    canvas.Box(0, 0, 10, 10); // transparent: no fill
    // The fill counts from here on: the box above is recorded without one, the box and circle
    // below with yellow.
    canvas.SetFillStyle(Fill::Solid);
    canvas.SetFillColor(yellow);
    // The colour given applies to this call alone; the circle after it is grey again.
    canvas.Box(0, 0, 10, 10, blue);
    canvas.Circle(5, 5, 3);
    canvas.Arc(5, 5, 3, 0, 1);      // an arc is never filled
    canvas.FilledBox(0, 0, 10, 10); // filled with its own colour, not the fill colour
    canvas.SetForeColor(blue);
    canvas.SetFontName(QStringLiteral("Arial"));
    canvas.SetFontBold(true);
    // No MoveTo comes before it, so the text starts at (10,10), the second corner of the
    // FilledBox.
    canvas.Print(QStringLiteral("x"));
    const QStringList expected{
        QStringLiteral("Line (0,0)-(10,10) #aaaaaa w1 dot"),
        QStringLiteral("Point (5,5) #aaaaaa w1 solid"),
        QStringLiteral("Box (0,0)-(10,10) #aaaaaa w1 dot"),
        QStringLiteral("Box (0,0)-(10,10) #0000ff w1 dot fill #ffff00"),
        QStringLiteral("Circle (5,5) r3 #aaaaaa w1 dot fill #ffff00"),
        QStringLiteral("Arc (5,5) r3 from 0 to 1 #aaaaaa w1 dot"),
        QStringLiteral("FilledBox (0,0)-(10,10) fill #aaaaaa"),
        QStringLiteral("Text (10,10) #0000ff \"x\" Arial 8.25 bold"),
    };
    EXPECT_EQ(join(canvas.Descriptions()), join(expected));
    // FilledBox is recorded as a kind of its own, so it is not counted with the two Box calls.
    EXPECT_EQ(canvas.ItemsOfKind(CanvasItem::Kind::Box).size(), 2u);
    EXPECT_EQ(canvas.Texts(), QStringList{QStringLiteral("x")});
}

TEST(RecordingCanvas, SymbolFontLettersBecomeGreek) {
    // Letters are replaced one for one while brackets, commas and colons pass through: in "(q,f)
    // :" only q and f change.
    const std::pair<const char*, const char16_t*> cases[] = {
        {"l", u"λ"},         // the dipole's wavelength
        {"(f) :", u"(φ) :"}, // HRP(phi)
        {"(q,f) :", u"(θ,φ) :"},
        {"[m", u"[µ"},   // micro, as in µW/m2
        {"W 2", u"Ω 2"}, // capitals too; digits and blanks stay
    };
    for (const auto& [latin, greek] : cases)
        EXPECT_EQ(SymbolFontText(QString::fromLatin1(latin)), QString::fromUtf16(greek)) << latin;
}

} // namespace
} // namespace vorlanta
