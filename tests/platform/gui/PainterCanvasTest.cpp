/*
 * Paints small drawings into images and PDF documents through PainterCanvas and checks the pixels,
 * text measurements and files that result. PaintedImage lends a canvas to a callback and returns
 * the picture; tests that need a certain resolution or a PDF build the canvas themselves and call
 * Finish before they look at the result. Positions are given in the canvas's own scale: the units
 * a test sets, or else twips, 1440 to the inch, which the device's resolution turns into pixels.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "platform/CanvasTestDrawing.h"
#include "platform/Error.h"
#include "platform/gui/PainterCanvas.h"

namespace vorlanta {
namespace {

QImage smallDrawingImage() {
    return PaintedImage(200, 100, [](Canvas& canvas) { test::DrawSmallPicture(canvas); });
}

// Compares colours as "#rrggbb" text, so a failed check prints both readably and alpha plays no
// part.
std::string name(QColor colour) {
    return colour.name().toStdString();
}

TEST(PainterCanvas, SmallDrawingHasItsPixels) {
    const QImage image = smallDrawingImage();
    ASSERT_EQ(image.size(), QSize(200, 100));
    struct Case {
        const char* what;
        int x, y;
        QColor colour;
    };
    const QColor white(Qt::white), black(Qt::black), red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255),
        magenta(255, 0, 255);
    // Many points come in pairs on both sides of an edge: the line still covers x = 90 but not 91,
    // the box includes 150 and 40 but not 151 and 41. The circle's three points fit a centre at
    // (175, 70) and a radius of 20. The arc's ends fit a centre at (70, 70) and a radius of 15,
    // running from the right edge up to the top.
    const Case cases[] = {
        {"red line, first end", 10, 10, red},
        {"red line, last end", 90, 10, red},
        {"past the red line's end", 91, 10, white},
        {"dashed line, first dash", 12, 20, black},
        {"dashed line, first gap (18 on, 6 off)", 30, 20, white},
        {"dashed line, second dash", 34, 20, black},
        {"3-pixel line, middle row in a dash gap: solid", 30, 30, blue},
        {"3-pixel line, row above", 50, 29, blue},
        {"3-pixel line, row below", 50, 31, blue},
        {"outside the 3-pixel line", 50, 33, white},
        {"box, top-left corner", 100, 10, green},
        {"box, bottom-right corner included", 150, 40, green},
        {"right of the box", 151, 25, white},
        {"below the box", 125, 41, white},
        {"circle, right edge", 195, 70, magenta},
        {"circle, top edge", 175, 50, magenta},
        {"circle, left edge", 155, 70, magenta},
        {"inside the circle", 175, 70, white},
        {"dot, centre", 50, 70, red},
        {"dot, 2 pixels right", 52, 70, red},
        {"dot, 2 pixels up", 50, 68, red},
        {"dot, 2 pixels down", 50, 72, red},
        {"dot is round: its corner stays empty", 52, 68, white},
        {"beyond the 5-pixel dot", 53, 70, white},
        {"arc starts on the right", 85, 70, black},
        {"arc ends straight up", 70, 55, black},
        {"arc leaves out the left", 55, 70, white},
        {"arc leaves out the bottom", 70, 85, white},
    };
    for (const Case& c : cases)
        EXPECT_EQ(name(image.pixelColor(c.x, c.y)), name(c.colour)) << c.what << " at " << c.x << "," << c.y;

    // The text stands in its line from (10, 80) downwards, as dark pixels, and nowhere above it.
    int textPixels = 0, above = 0;
    // The area starts at y = 74, below the dot, whose lowest row is 72, and stops before the box
    // at x = 100, so that only text can be counted. Dark pixels in rows 74 to 79 count as above
    // the line, those from 80 on as text.
    for (int y = 74; y < 100; ++y)
        for (int x = 5; x < 100; ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++(y < 80 ? above : textPixels);
    // A lower bound instead of an exact count, as the number of dark pixels depends on the font.
    EXPECT_GT(textPixels, 30);
    EXPECT_EQ(above, 0) << "the text hangs from its top-left corner";
}

TEST(PainterCanvas, AntialiasingOffLeavesOnlyTheColoursDrawn) {
    // A slanted line and a circle with a fractional radius cross pixels only partly, so smoothing
    // would leave greys along them.
    const QImage image = PaintedImage(60, 60, [](Canvas& canvas) {
        canvas.SetScale(0, 0, 60, 60);
        canvas.Line(3, 5, 57, 41);
        canvas.Circle(30, 30, 17.3);
    });
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const QRgb p = image.pixel(x, y);
            // ASSERT ends the test at the first wrong pixel instead of reporting up to 3600 of
            // them.
            ASSERT_TRUE(p == qRgb(255, 255, 255) || p == qRgb(0, 0, 0)) << x << "," << y;
        }
}

TEST(PainterCanvas, UserScaleWithYUp) {
    // 200 x 100 pixels as a picture 200 units wide with y = 0 at the bottom edge and 100 at the top.
    const QImage image = PaintedImage(200, 100, [](Canvas& canvas) {
        // The arguments are left, top, right and bottom; a top of 100 above a bottom of 0 turns
        // the y axis upwards.
        canvas.SetScale(0, 100, 200, 0);
        canvas.PSet(10, 10, Rgb{255, 0, 0});
        canvas.Line(150, 20, 150, 60);
        // A radius counts in x units; the circle stays round: 20 units across = 20 pixels up.
        canvas.Circle(100, 50, 20, Rgb{0, 0, 255});
    });
    // A pixel row is 100 - y. The line from y = 20 to 60 thus covers rows 80 to 40 and leaves row
    // 30 white, while the circle around (100, 50) reaches row 30 at its top and column 120 at its
    // right.
    EXPECT_EQ(name(image.pixelColor(10, 90)), "#ff0000") << "y = 10 lies 10 pixels above the bottom edge";
    EXPECT_EQ(name(image.pixelColor(150, 80)), "#000000");
    EXPECT_EQ(name(image.pixelColor(150, 40)), "#000000");
    EXPECT_EQ(name(image.pixelColor(150, 30)), "#ffffff");
    EXPECT_EQ(name(image.pixelColor(100, 30)), "#0000ff");
    EXPECT_EQ(name(image.pixelColor(120, 50)), "#0000ff");
}

TEST(PainterCanvas, TwipsFollowTheDeviceResolution) {
    QImage image(600, 300, QImage::Format_RGB32);
    // 11811 dots per metre are 299.9994 per inch; the checks within 1e-9 hold only if that counts
    // as a whole 300.
    image.setDotsPerMeterX(11811); // 300 DPI: 4.8 twips a pixel
    image.setDotsPerMeterY(11811);
    image.fill(Qt::white);
    PainterCanvas canvas(image);
    // 600 pixels at 300 to the inch are two inches, or 2880 twips.
    EXPECT_NEAR(canvas.ScaleWidth(), 600 * 4.8, 1e-9);
    EXPECT_NEAR(canvas.ScaleHeight(), 300 * 4.8, 1e-9);
    // Divided by 4.8 twips, the line runs from pixel 300 to 450 in row 150. Its pen is 3 pixels
    // wide here, so rows 149 to 151 are black, and column 456 lies clear of its end.
    canvas.Line(1440, 720, 2160, 720);                // from an inch to an inch and a half, half an inch down
    // 480 / 4.8 = 100, and the box includes its far edge: column 100 is red and 101 is not.
    canvas.FilledBox(0, 0, 480, 480, Rgb{255, 0, 0}); // a third of an inch: 100 pixels
    const double textWidthAt300 = canvas.TextWidth(QStringLiteral("Side view"));
    // The pixels are read only after Finish has ended the painting.
    canvas.Finish();
    EXPECT_EQ(name(image.pixelColor(300, 150)), "#000000");
    EXPECT_EQ(name(image.pixelColor(440, 150)), "#000000");
    EXPECT_EQ(name(image.pixelColor(456, 150)), "#ffffff") << "an inch is 300 pixels, not 96";
    EXPECT_EQ(name(image.pixelColor(375, 149)), "#000000") << "a 1-pixel pen keeps 1/96 inch: 3 pixels";
    EXPECT_EQ(name(image.pixelColor(375, 151)), "#000000");
    EXPECT_EQ(name(image.pixelColor(100, 100)), "#ff0000");
    EXPECT_EQ(name(image.pixelColor(101, 50)), "#ffffff");

    // The same font measures about the same in twips at either resolution (hinting aside).
    PaintedImage(10, 10, [&](Canvas& c) {
        // The picture itself is thrown away; PaintedImage serves only to lend a canvas on another
        // image.
        EXPECT_NEAR(c.TextWidth(QStringLiteral("Side view")), textWidthAt300, textWidthAt300 * 0.08);
    });
}

// Canvases that share their fonts measure and print as canvases with fonts of their own: per font and per
// device resolution, however many texts were measured before.
TEST(PainterCanvas, SharedFontsMeasureAndPrintAsTheirOwn) {
    // 3780 dots per metre are about 96 to the inch and 11811 about 300.
    const auto image = [](int dotsPerMeter) {
        QImage made(300, 120, QImage::Format_RGB32);
        made.setDotsPerMeterX(dotsPerMeter);
        made.setDotsPerMeterY(dotsPerMeter);
        made.fill(Qt::white);
        return made;
    };
    const QString texts[] = {QStringLiteral("Side view"), QStringLiteral("0.25"), QStringLiteral("W/m2")};
    // What a canvas with fonts of its own gives: sizes in twips, and the picture of the texts printed.
    const auto draw = [&](QImage& on, const std::shared_ptr<PainterFonts>& shared, bool bold) {
        // Without shared fonts the canvas keeps its own and gives the reference result. The sizes
        // are a width and a height for each of the three texts, six numbers compared exactly,
        // without a tolerance.
        PainterCanvas canvas(on);
        if (shared)
            canvas.SetFonts(shared);
        canvas.SetFontBold(bold);
        std::vector<double> sizes;
        for (const QString& text : texts) {
            sizes.push_back(canvas.TextWidth(text));
            sizes.push_back(canvas.TextHeight(text));
            canvas.Print(text);
        }
        canvas.Finish();
        return sizes;
    };
    // One set of fonts lives through all six rounds, so each later round meets whatever the
    // earlier ones left in it.
    const auto shared = std::make_shared<PainterFonts>();
    // The first resolution comes back at the end to show that measuring at 300 dots in between has
    // not changed what the shared fonts give at 96. Regular and bold alternate for the same
    // reason.
    for (int dotsPerMeter : {3780, 11811, 3780}) {
        for (bool bold : {false, true}) {
            SCOPED_TRACE(dotsPerMeter);
            QImage own = image(dotsPerMeter);
            QImage withShared = image(dotsPerMeter);
            // Both images are painted inside this comparison, so they can be compared with each
            // other only after it.
            EXPECT_EQ(draw(withShared, shared, bold), draw(own, nullptr, bold));
            EXPECT_TRUE(withShared == own);
        }
    }
}

TEST(PainterCanvas, PrinterPageInTwipsOfItsOwnResolution) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.pdf"));
    QPdfWriter pdf(path);
    pdf.setResolution(1200);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // Without margins the printable area is the whole page, which the two size checks below rely
    // on.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    {
        PainterCanvas canvas(pdf);
        // The writer's A4 page is 595 x 842 points of 20 twips (1200-dot rounding aside).
        EXPECT_NEAR(canvas.ScaleWidth(), 595 * 20, 2);
        EXPECT_NEAR(canvas.ScaleHeight(), 842 * 20, 2);
        canvas.SetFontName(QStringLiteral("Arial"));
        canvas.SetFontSize(10);
        // A 10-point line is about 1.15 em of 200 twips, whatever the printer's dots.
        EXPECT_NEAR(canvas.TextHeight(QStringLiteral("Vorlanta")), 230, 25);
        canvas.Line(1134, 1134, 10772, 1134);
        canvas.MoveTo(1134, 800);
        canvas.Print(QStringLiteral("Vorlanta"));
        canvas.Finish(); // ends the document
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    // More than the header has to be there: a file that begins as a PDF but holds no page content
    // could pass the check before this one.
    EXPECT_GT(file.size(), 500);
}

// The painter takes a document that never reached its file for a success; Finish does not.
TEST(PainterCanvas, FinishReportsADocumentThatDidNotReachItsFile) {
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("Prints"));
    // The cases fail in different ways. With the folder removed no file is left at the path,
    // whereas /dev/full refuses the data but still exists afterwards, so looking for the file
    // alone would not find the second failure.
    const struct {
        const char* what;
        QString path;
        bool removeFolder, fails;
    } cases[] = {
        {"written whole", folder + QStringLiteral("/page.pdf"), false, false},
        {"folder removed before the end", folder + QStringLiteral("/page.pdf"), true, true},
        {"full disk", QStringLiteral("/dev/full"), false, true},
    };
    for (const auto& c : cases) {
        // Not every system has /dev/full; where it is absent the case is left out.
        if (c.path.startsWith(QLatin1String("/dev/")) && !QFile::exists(c.path))
            continue;
        // Created again for each case, because the folder is removed at the end of every pass and,
        // in one case, in the middle.
        ASSERT_TRUE(QDir().mkpath(folder));
        QString refusal;
        {
            // The writer is declared before the canvas that paints on it, so the canvas is
            // destroyed first. Both are gone before the file is looked for.
            QPdfWriter pdf(c.path);
            PainterCanvas canvas(pdf);
            canvas.SetOutputFile(c.path);
            canvas.Line(1134, 1134, 10772, 1134); // starts the document: the file is open from here
            canvas.MoveTo(1134, 800);
            canvas.Print(QStringLiteral("Vorlanta"));
            // Removed only after drawing has begun: before that the file is not open yet, and the
            // case would test a failure to open instead.
            if (c.removeFolder) {
                ASSERT_TRUE(QDir(folder).removeRecursively());
            }
            try {
                canvas.Finish();
            } catch (const Error& error) {
                refusal = error.description();
            }
            canvas.Finish(); // ended either way: a second Finish has nothing to end
        }
        // An empty refusal means that Finish raised no Error, so this one check covers both the
        // successful case and the failing ones.
        EXPECT_EQ(!refusal.isEmpty(), c.fails) << c.what << ": " << refusal.toStdString();
        if (c.fails) {
            // The message has to name the path, so that the user can tell which document was lost.
            EXPECT_TRUE(refusal.contains(c.path)) << c.what << ": " << refusal.toStdString();
        } else {
            EXPECT_TRUE(QFile::exists(c.path)) << c.what;
        }
        QDir(folder).removeRecursively();
    }
}

TEST(PainterCanvas, FontsOfTheDrawingsMapToTheInstalledSans) {
    for (const char* drawn : {"Arial", "MS Sans Serif", "Symbol"}) {
        const QString family = InstalledFontFamily(QString::fromLatin1(drawn));
        // Either family will do, since which of the two is found depends on the fonts installed.
        EXPECT_TRUE(family == QStringLiteral("Liberation Sans") || family == QStringLiteral("DejaVu Sans"))
            << drawn << " -> " << family.toStdString();
        CanvasFont font;
        font.name = QString::fromLatin1(drawn);
        // QFontInfo tells which font is really used, not which was asked for, so a silent
        // substitution by the system would show here.
        const QFontInfo resolved(ToQFont(font));
        EXPECT_EQ(resolved.family(), family) << drawn << ": installed and used";
        // The letters the drawings print from Unicode: micro, lambda, phi, theta, degree.
        const QFontMetricsF metrics(ToQFont(font));
        for (const char16_t letter : {u'µ', u'λ', u'φ', u'θ', u'°'})
            EXPECT_TRUE(metrics.inFontUcs4(letter)) << drawn << " lacks U+" << std::hex << int(letter);
    }
    // A name that is not among the mapped ones comes back unchanged.
    EXPECT_EQ(InstalledFontFamily(QStringLiteral("Courier New")), QStringLiteral("Courier New"));

    PaintedImage(10, 10, [](Canvas& canvas) {
        const QString text = QStringLiteral("Distance [m]");
        const double regular = canvas.TextWidth(text);
        canvas.SetFontBold(true);
        EXPECT_GT(canvas.TextWidth(text), regular) << "bold text is measured in bold";
        // Bold is switched off again so that only the size differs from the first measurement.
        // Twice the width at 16.5 points means that the canvas started at about 8.25; the
        // tolerance leaves room for widths that do not scale exactly.
        canvas.SetFontBold(false);
        canvas.SetFontSize(16.5);
        EXPECT_NEAR(canvas.TextWidth(text), 2 * regular, regular * 0.1);
    });
}

} // namespace
} // namespace vorlanta
