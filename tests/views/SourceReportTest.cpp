/*
 * Checks the printed report of one source: which text stands where and in which font, and that a
 * calculation yields the right strings for it. Values() supplies ready-made strings, Page draws
 * them onto a RecordingCanvas in its constructor, and the tests look up the recorded items by
 * text, position or index. Row positions count from the top rule kYT, or from 500 twips below it
 * when the near-field warning is printed. The last test draws nothing: it follows the worked
 * example from ComputePointExposure through ReportValuesFromCalculation to the strings.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cmath>
#include <vector>

#include "calc/PointCalculation.h"
#include "platform/RecordingCanvas.h"
#include "support/WorkedExample.h"
#include "views/SourceReport.h"

namespace vorlanta {
namespace {

using Kind = CanvasItem::Kind;

// A4 in twips. The recording canvas measures 100 twips a character at 10 points and 240 twips a line.
constexpr double kW = 11906, kH = 16838;
// The margins are 2 cm on a sheet of 21 by 29.7 cm, written as fractions of the page: kXL = 11906
// * 2 / 21 = 1133.9 and kYB = 16838 * 27.7 / 29.7 = 15704.1.
const double kXL = kW * 2 / 21, kXR = kW * 19 / 21, kYT = kH * 2 / 29.7, kYB = kH * 27.7 / 29.7;

// The fields hold text, not numbers, so the report's own parsing and formatting are exercised.
// ValuesOfTheWorkedExample expects the same figures from the calculation, apart from the decimals
// of Text11; a change to one set usually means a change to the other.
SourceReportValues Values() {
    SourceReportValues v;
    v.SystemName = QStringLiteral("FM 1");
    v.TypeSystem = QStringLiteral("FM");
    v.Text1 = QStringLiteral("100");
    v.Text2 = v.Text3 = v.Text4 = v.Text6 = QStringLiteral("0");
    v.Text5 = QStringLiteral("0.00");
    v.Text30 = QStringLiteral("2.14");
    v.Text7 = v.Text8 = QStringLiteral("164.0");
    // Units are stored in brackets and printed without them, as in "164.0 W".
    v.Label80 = v.Label29 = QStringLiteral("[W]");
    v.Text9 = QStringLiteral("0.0000");
    v.Text10 = QStringLiteral("1.0000");
    // No decimals here: the report itself turns "1" into "1.000", which SpecialRows checks.
    v.Text11 = QStringLiteral("1");
    v.Text12 = v.Text47 = QStringLiteral("2");
    v.Text14 = QStringLiteral("100");
    // Both heights are 2 m, so the ray is horizontal: 90.0 is counted from the vertical, and the
    // direct distance equals the horizontal 100 m.
    v.Text15 = QStringLiteral("90.0");
    v.Text16 = QStringLiteral("100.00");
    v.Text22 = QStringLiteral("100");
    // The three field figures agree with one another for a plane wave in 377 ohms: 0.704 V/m
    // squared over 377 is 1.315 mW per square metre, and 0.704 / 377 is 1.867 mA/m.
    v.Text17 = QStringLiteral("704.00");
    v.Label37 = QStringLiteral("[mV/m]");
    v.Text18 = QStringLiteral("1.315");
    // The two blanks before the bracket survive into the printed row; the exponent is a separate,
    // smaller "2".
    v.Label38 = QStringLiteral("[mW/m  ]");
    v.Text28 = QStringLiteral("1.867");
    v.Label54 = QStringLiteral("[mA/m]");
    v.Text31 = QStringLiteral("28.00");
    v.Text32 = QStringLiteral("2.00");
    v.Text33 = QStringLiteral("61.00");
    v.Text34 = QStringLiteral("10.00");
    // The field falls with distance, 70.4 V/m at 1 m, so the 28 V/m limit is met at 70.4 / 28 =
    // 2.51 m and the 61 V/m limit at 70.4 / 61 = 1.15 m.
    v.Text19 = QStringLiteral("2.51");
    v.Text20 = QStringLiteral("1.15");
    // 1.315 mW is 0.066 % of the 2 W limit and 0.013 % of the 10 W limit. The totals equal the
    // single source, so some rows differ only in their position.
    v.Text35 = v.Text36 = QStringLiteral("0.07");
    v.Text37 = v.Text38 = QStringLiteral("0.01");
    v.Text23 = QStringLiteral("1");
    v.Text24 = v.Text25 = QStringLiteral("3.00");
    // The warning compares Text16 with this distance. 100.00 lies beyond 8.99, so these values
    // print no warning unless a test changes one of the two.
    v.Text26 = QStringLiteral("8.99");
    v.Text29 = QStringLiteral("Roof of the town hall");
    return v;
}

// A finished drawing: the constructor does all the work and the tests only read the record. The
// fixed date keeps the page the same on any day the tests run.
struct Page {
    RecordingCanvas canvas{kW, kH};
    explicit Page(const SourceReportValues& v, NationalVariant variant = NationalVariant::EN) {
        DrawSourceReport(canvas, v, variant, QDate(2026, 12, 26));
    }
    // Returns the first text item, in drawing order, that begins with the given words, or null. As
    // it matches a prefix, tests that care about the whole string compare it as well. The pointer
    // is used after the call, so it must point into the canvas's own items, not into a copy.
    const CanvasItem* text(const QString& start) const {
        for (const CanvasItem& item : canvas.Items())
            if (item.kind == Kind::Text && item.text.startsWith(start))
                return &item;
        return nullptr;
    }
    // In drawing order, which the tests index by: the two page rules, then the warning's rule if
    // there is one, then the five short rules.
    std::vector<CanvasItem> lines() const { return canvas.ItemsOfKind(Kind::Line); }
};

TEST(SourceReport, RulesTitleVersionAndDate) {
    EXPECT_EQ(ReportDate(QDate(2026, 12, 26)), QStringLiteral("12-26-2026"));
    // Month first, with month and day both padded to two digits.
    EXPECT_EQ(ReportDate(QDate(2027, 3, 4)), QStringLiteral("03-04-2027"));
    const Page page(Values());
    const auto lines = page.lines();
    ASSERT_GE(lines.size(), 7u);
    EXPECT_NEAR(lines[0].p1.x(), 1133.9, 0.1);
    EXPECT_NEAR(lines[0].p2.x(), 10772.0, 0.1);
    EXPECT_NEAR(lines[0].p1.y(), 1133.9, 0.1);
    EXPECT_NEAR(lines[1].p1.y(), 15704.1, 0.1);
    const CanvasItem* title = page.text(QStringLiteral("Vorlanta"));
    ASSERT_NE(title, nullptr);
    // The lookup would also accept "VorlantaPL", so the whole title is compared.
    EXPECT_EQ(title->text, QStringLiteral("Vorlanta"));
    EXPECT_NEAR(title->p1.x(), kXL, 1e-6);
    // 240 twips is one text line, which places the title directly above the top rule.
    EXPECT_NEAR(title->p1.y(), kYT - 240, 1e-6);
    EXPECT_EQ(title->font.name, QStringLiteral("Arial"));
    EXPECT_EQ(title->font.sizePoints, 10);
    EXPECT_TRUE(title->font.bold);
    const CanvasItem* version = page.text(QStringLiteral("version 4.0"));
    ASSERT_NE(version, nullptr);
    // Aligned to the right margin: "version 4.0" has 11 characters of 100 twips. The date has 10,
    // hence the 1000 further down.
    EXPECT_NEAR(version->p1.x(), kXR - 1100, 1e-6);
    EXPECT_NEAR(version->p1.y(), kYT - 240, 1e-6);
    const CanvasItem* date = page.text(QStringLiteral("12-26-2026"));
    ASSERT_NE(date, nullptr);
    EXPECT_NEAR(date->p1.x(), kXR - 1000, 1e-6);
    EXPECT_NEAR(date->p1.y(), kYB, 1e-6);
}

// Every row at its offset below the base line, its label's colon at x = 8500; with the warning all of
// them, the short rules and the comments stand 500 twips lower, the page's own texts do not move.
TEST(SourceReport, RowsLabelColumnAndWarningShift) {
    struct Row {
        const char* text;
        double d;
    };
    // The wide gap in the dipole row belongs to a Greek letter that is drawn as its own item, and
    // "W/m )" likewise leaves its exponent out. SpecialRows checks those pieces.
    const Row rows[] = {
        {"System name : FM 1", 500},
        {"and mean (average) transmitter power : FM", 1100},
        {"Transmitter power : 100 W", 1400},
        {"Fider attenuation : 0 dB/100m", 1700},
        {"Fider length : 0 m", 2000},
        {"Additional attenuation : 0 dB", 2300},
        {"Total attenuation : 0.00 dB", 2600},
        {"Gain referred to isotropic antenna : 2.14 dBi", 2900},
        {"Gain referred to     / 2 dipole : 0 dBd", 3200},
        {"EIRP : 164.0 W", 3500},
        {"EIRP (for the average transmitter power) : 164.0 W", 3800},
        {"Transmitting antenna height : 2 m", 5000},
        {"Observation point height : 2 m", 5300},
        {"Distance (horizontal) : 100 m", 5600},
        {"Elevation angle from transmitting antenna to observation point : 90.0 deg", 5900},
        {"Distance (from transmitting antenna to observation point) : 100.00 m", 6200},
        {"Frequency : 100 MHz", 6500},
        {"Electric field strength : 704.00 mV/m", 6900},
        {"Power density : 1.315 mW/m  ", 7200},
        {"Accompanied magnetic field strength (far-field region, plane wave) : 1.867 mA/m", 7500},
        {"Compliance distance (public exposure) 28.00 V/m (2.00 W/m ) : 2.51 m", 7900},
        {"Compliance distance (occupational exposure) 61.00 V/m (10.00 W/m ) : 1.15 m", 8200},
        {"This source (public) : 0.07 %", 8600},
        {"(occupational) : 0.01 %", 8900},
        {"All sources simultaneously (public) : 0.07 %", 9200},
        {"(occupational) : 0.01 %", 9500},
        {"Maximum size of the antenna : 1 m", 9900},
        {"Reactive near-field region distance : 3.00 m", 10200},
        {"Reactive-radiating near field region distance : 3.00 m", 10500},
        {"Radiating near-field region distance : 8.99 m", 10800},
    };
    for (const bool warning : {false, true}) {
        SourceReportValues v = Values();
        if (warning)
            v.Text16 = QStringLiteral("5.00");
        const Page page(v);
        // The row offsets are the same with and without the warning; only the base line they count
        // from moves.
        const double Y0 = warning ? kYT + 500 : kYT;
        std::vector<const CanvasItem*> found;
        for (const CanvasItem& item : page.canvas.Items())
            found.push_back(&item);
        for (const Row& row : rows) {
            // With the warning only the direct distance changes. The horizontal one reads "100 m",
            // which the replacement does not match.
            QString expected = QString::fromLatin1(row.text);
            if (warning)
                expected.replace(QStringLiteral("100.00 m"), QStringLiteral("5.00 m"));
            // ItemsOfKind returns a copy: keep it while `item` points into it.
            const std::vector<CanvasItem> texts = page.canvas.ItemsOfKind(Kind::Text);
            // The text alone does not identify a row: "(occupational) : 0.01 %" stands at both
            // 8900 and 9500, so the height has to match too.
            const CanvasItem* item = nullptr;
            for (const CanvasItem& candidate : texts)
                if (candidate.text == expected && std::fabs(candidate.p1.y() - (Y0 + row.d)) < 1e-6)
                    item = &candidate;
            ASSERT_NE(item, nullptr) << row.text << (warning ? " with the warning" : "");
            // The number of characters up to and including the colon. For "EIRP : 164.0 W" it is 4
            // + 2 = 6, so the text has to start at 8500 - 600 = 7900.
            const qsizetype colon = item->text.indexOf(QStringLiteral(" :")) + 2;
            EXPECT_NEAR(item->p1.x() + 100.0 * colon, 8500, 1e-6) << row.text;
        }
        // The upper half of a label on two lines. It has no colon, so its last character ends at
        // 8500; the colon and the value follow in the row at 1100.
        const CanvasItem* service = page.text(QStringLiteral("Type of service"));
        ASSERT_NE(service, nullptr);
        EXPECT_NEAR(service->p1.x() + 100.0 * service->text.size(), 8500, 1e-6);
        EXPECT_NEAR(service->p1.y(), Y0 + 800, 1e-6);

        const auto lines = page.lines();
        // The warning brings a rule of its own at index 2, which pushes the short rules back by
        // one.
        const std::size_t shortFrom = warning ? 3 : 2;
        ASSERT_EQ(lines.size(), shortFrom + 5) << warning;
        const double shortRules[] = {6800, 7800, 8500, 9800, 11500};
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_NEAR(lines[shortFrom + i].p1.y(), Y0 + shortRules[i], 1e-6);
            EXPECT_NEAR(lines[shortFrom + i].p1.x(), kXL + 500, 1e-6);
            EXPECT_NEAR(lines[shortFrom + i].p2.x(), kXR - 500, 1e-6);
        }
        const CanvasItem* comments = page.text(QStringLiteral("Roof of the town hall"));
        ASSERT_NE(comments, nullptr);
        EXPECT_NEAR(comments->p1.x(), kXL + 500, 1e-6);
        EXPECT_NEAR(comments->p1.y(), Y0 + 11700, 1e-6);
        // The page's own texts stay where they are.
        EXPECT_NEAR(page.text(QStringLiteral("version 4.0"))->p1.y(), kYT - 240, 1e-6);
        EXPECT_NEAR(page.text(QStringLiteral("12-26-2026"))->p1.y(), kYB, 1e-6);

        const CanvasItem* first = page.text(QStringLiteral("Receiving point located"));
        if (warning) {
            ASSERT_NE(first, nullptr);
            // The warning's three lines are 200 twips apart and its rule follows at 800, still
            // above the first row, which has moved down to 500 + 500 = 1000.
            EXPECT_EQ(first->p1, QPointF(1500, kYT + 100));
            EXPECT_EQ(page.text(QStringLiteral("account the antenna size"))->p1, QPointF(1500, kYT + 300));
            const CanvasItem* last = page.text(QStringLiteral("overestimate or underestimate"));
            EXPECT_EQ(last->text, QStringLiteral("overestimate or underestimate real values !"));
            EXPECT_EQ(last->p1, QPointF(1500, kYT + 500));
            EXPECT_NEAR(lines[2].p1.y(), kYT + 800, 1e-6);
        } else {
            EXPECT_EQ(first, nullptr);
        }
    }
}

TEST(SourceReport, WarningOnlyNearerThanTheFarField) {
    struct Case {
        const char* farField;
        const char* distance;
        bool warning;
    };
    // The distance has to be strictly smaller, so 8.99 against 8.99 gives no warning. A far field
    // of zero gives none either, although -1 is less than 0, and neither does text that is not a
    // number. A decimal comma is read like a point.
    const Case cases[] = {
        {"8.99", "100.00", false}, {"8.99", "5.00", true}, {"8.99", "8.99", false}, {"0.00", "0.00", false},
        {"0.00", "-1", false},     {"n/a", "5.00", false}, {"8,99", "5,00", true},  {"", "", false},
    };
    for (const Case& c : cases) {
        SourceReportValues v = Values();
        v.Text26 = QString::fromLatin1(c.farField);
        v.Text16 = QString::fromLatin1(c.distance);
        const Page page(v);
        EXPECT_EQ(page.text(QStringLiteral("Receiving point")) != nullptr, c.warning)
            << c.farField << " against " << c.distance;
    }
}

// Greek letters, the values after them and the superscripts.
TEST(SourceReport, SpecialRows) {
    SourceReportValues v = Values();
    v.Text18 = QStringLiteral("1.315");
    // W instead of the mW of Values(), which shortens the unit by one character and so sets where
    // the exponent is expected.
    v.Label38 = QStringLiteral("[W/m  ]");
    const Page page(v);
    const double Y0 = kYT;
    struct Expected {
        QString text;
        QPointF at;
        QString font;
        double size;
    };
    const QString arial = QStringLiteral("Arial"), symbol = QStringLiteral("Symbol");
    // A recorded item has one font, so a row with Greek letters is made of several. The Greek part
    // still ends near 8500: "(φ) :" is 5 characters, 500 twips, with a shift of 20. The plain
    // letters stand to its left, "HRP" being 300 wide with 350 kept free, and the value begins at
    // 8500 with a blank. Greek parts sit 20 or 40 twips above their row, exponents 30 or 40.
    const Expected expected[] = {
        {QString(QChar(0x03BB)), {7350, Y0 + 3180}, symbol, 10},
        {QStringLiteral("(") + QChar(0x03C6) + QStringLiteral(") :"),
         {8500 - 500 - 20, Y0 + 4060},
         symbol,
         10},
        {QStringLiteral(" 0.0000 dB"), {8500, Y0 + 4100}, arial, 10},
        {QStringLiteral("HRP"), {8500 - 300 - 350, Y0 + 4100}, arial, 10},
        {QStringLiteral("(") + QChar(0x03B8) + QStringLiteral(") :"),
         {8500 - 500 + 30, Y0 + 4360},
         symbol,
         10},
        {QStringLiteral(" 1.0000 V/V"), {8500, Y0 + 4400}, arial, 10},
        {QStringLiteral("VRP"), {8500 - 300 - 350, Y0 + 4400}, arial, 10},
        {QStringLiteral("(") + QChar(0x03B8) + QStringLiteral(",") + QChar(0x03C6) + QStringLiteral(") :"),
         {8500 - 700, Y0 + 4660},
         symbol,
         10},
        {QStringLiteral(" 1.000 V/V"), {8500, Y0 + 4700}, arial, 10}, // Text11 "1" through "#0.000"
        {QStringLiteral("F"), {8500 - 700 - 100, Y0 + 4700}, arial, 10},
        // After "1.315 W/m  " (11 characters).
        {QStringLiteral("2"), {8500 + 1100, Y0 + 7160}, arial, 7},
        {QStringLiteral("2"), {8250, Y0 + 8170}, arial, 7},
        {QStringLiteral("2"), {8250, Y0 + 7870}, arial, 7},
    };
    const auto texts = page.canvas.ItemsOfKind(Kind::Text);
    for (const Expected& e : expected) {
        // Text and position have to match together, because "2" is printed three times. Font and
        // size are checked only on the item found there, so a wrong place and a wrong font fail
        // with different messages.
        bool found = false;
        for (const CanvasItem& item : texts)
            if (item.text == e.text && std::fabs(item.p1.x() - e.at.x()) < 1e-6 &&
                std::fabs(item.p1.y() - e.at.y()) < 1e-6) {
                found = true;
                EXPECT_EQ(item.font.name, e.font) << e.text.toStdString();
                EXPECT_EQ(item.font.sizePoints, e.size) << e.text.toStdString();
            }
        EXPECT_TRUE(found) << e.text.toStdString() << " at " << e.at.x() << ", " << e.at.y();
    }
    // The size is restored after each superscript and the font after each Greek letter.
    EXPECT_EQ(page.text(QStringLiteral("Accompanied"))->font.sizePoints, 10);
    EXPECT_EQ(page.text(QStringLiteral("This source"))->font.sizePoints, 10);
    // The colon keeps this lookup from stopping at the row "EIRP (for the average transmitter
    // power)".
    EXPECT_EQ(page.text(QStringLiteral("EIRP :"))->font.name, arial);
    EXPECT_NE(page.text(QStringLiteral("Power density : 1.315 W/m  ")), nullptr);
}

// In the PL variant the limits in the labels do not come from the boxes: Text31 still holds 28.00,
// yet the label reads 7 V/m. The words for public and occupational exposure are missing as well,
// so the label is shorter and has to start further right to end at 8500.
TEST(SourceReport, PolishModeTitleAndComplianceLabels) {
    SourceReportValues v = Values();
    v.TypeSystem.clear();
    v.Text29.clear();
    const Page page(v, NationalVariant::PL);
    EXPECT_EQ(page.text(QStringLiteral("Vorlanta"))->text, QStringLiteral("VorlantaPL"));
    const CanvasItem* pub = page.text(QStringLiteral("Compliance distance 7 V/m (2 W/m ) : 2.51 m"));
    ASSERT_NE(pub, nullptr);
    EXPECT_NEAR(pub->p1.x() + 100.0 * QStringLiteral("Compliance distance 7 V/m (2 W/m ) :").size(), 8500,
                1e-6);
    ASSERT_NE(page.text(QStringLiteral("Compliance distance 20 V/m (10 W/m ) : 1.15 m")), nullptr);
    EXPECT_EQ(page.text(QStringLiteral("Compliance distance (public")), nullptr);
    // A type of service never chosen: the label alone (and its blank); an empty comment prints nothing.
    EXPECT_NE(page.text(QStringLiteral("and mean (average) transmitter power : ")), nullptr);
    // The lookup matches a prefix, so the length is what proves that nothing follows the blank
    // after the colon.
    EXPECT_EQ(page.text(QStringLiteral("and mean (average) transmitter power : "))->text.size(), 39);
    const auto texts = page.canvas.Texts();
    EXPECT_FALSE(texts.contains(QString()));
    EXPECT_FALSE(texts.contains(QStringLiteral("Roof of the town hall")));
    // The superscripts stay at x = 8250.
    int squares = 0;
    // The labels end at 8500 and the text after the exponent is the same in both variants, so the
    // exponent keeps its place whatever limits are printed. The one in the power density row
    // follows its value instead and is not counted here.
    for (const CanvasItem& item : page.canvas.ItemsOfKind(Kind::Text))
        if (item.text == QStringLiteral("2") && item.p1.x() == 8250)
            ++squares;
    EXPECT_EQ(squares, 2);
}

TEST(SourceReport, CommentsKeepTheirLines) {
    SourceReportValues v = Values();
    // A carriage return with line feed counts as one break: the second line comes 240 twips, a
    // single text line, below the first.
    v.Text29 = QStringLiteral("First line\r\nSecond line");
    const Page page(v);
    EXPECT_NEAR(page.text(QStringLiteral("First line"))->p1.y(), kYT + 11700, 1e-6);
    EXPECT_NEAR(page.text(QStringLiteral("Second line"))->p1.y(), kYT + 11700 + 240, 1e-6);
}

// A page on any paper size: labels at 8500, the rules with the page.
TEST(SourceReport, LetterPaper) {
    // Letter size, 8.5 by 11 inches at 1440 twips an inch. The margins keep their A4 fractions, so
    // the left one becomes 12240 * 2 / 21 = 1165.7 instead of 1133.9.
    RecordingCanvas canvas(12240, 15840);
    DrawSourceReport(canvas, Values(), NationalVariant::EN, QDate(2026, 1, 2));
    const auto lines = canvas.ItemsOfKind(Kind::Line);
    EXPECT_NEAR(lines[0].p1.x(), 12240 * 2.0 / 21, 1e-6);
    EXPECT_NEAR(lines[0].p1.y(), 15840 * 2 / 29.7, 1e-6);
    for (const CanvasItem& item : canvas.ItemsOfKind(Kind::Text))
        if (item.text.startsWith(QStringLiteral("Frequency :"))) {
            // "Frequency :" has 11 characters, so its colon ends at 8500 as on A4; this column
            // does not scale with the paper.
            EXPECT_NEAR(item.p1.x() + 1100, 8500, 1e-6);
        }
}

// The page of the worked example computed for the main tab, in the boxes' masks and units.
TEST(SourceReport, ValuesOfTheWorkedExample) {
    // Settings, limits, pattern memory and totals are left at their defaults. The expected 28.00
    // and 2.00 in Text31 and Text32 are therefore the default limits, and changing those defaults
    // changes this test.
    CalculationSettings calculation;
    LimitsInForce limits;
    PatternMemory pattern;
    ExposureTotals totals;
    PointCalculationContext context(calculation, limits, pattern, totals);
    SourceRecord source = test::WorkedExampleSource();
    const GeneralDataRecord general = test::WorkedExampleLine();
    const PointOutcome outcome =
        ComputePointExposure(context, source, general, CalculationTab::Sources, false);
    const SourceReportValues v =
        ReportValuesFromCalculation(source, general, outcome, true, QLatin1Char('.'));
    // The strings are compared exactly, so the number of decimals counts as much as the value:
    // Text11 has to be "1.000" and Text12 plain "2".
    const std::pair<QString, const char*> expected[] = {
        {v.Text1, "100"},      {v.Text5, "0.00"},   {v.Text7, "164.0"},      {v.Label80, "[W]"},
        {v.Text30, "2.14"},    {v.Text6, "0"},      {v.Text11, "1.000"},     {v.Text17, "704.00"},
        {v.Label37, "[mV/m]"}, {v.Text18, "1.315"}, {v.Label38, "[mW/m  ]"}, {v.Text28, "1.867"},
        {v.Label54, "[mA/m]"}, {v.Text19, "2.51"},  {v.Text20, "1.15"},      {v.Text24, "3.00"},
        {v.Text26, "8.99"},    {v.Text31, "28.00"}, {v.Text32, "2.00"},      {v.Text15, "90.0"},
        {v.Text16, "100.00"},  {v.Text12, "2"},     {v.Text47, "2"},         {v.Text14, "100"},
        {v.Text22, "100"},     {v.Text23, "1"},     {v.SystemName, "FM 1"},  {v.TypeSystem, "FM"},
    };
    for (const auto& [text, value] : expected)
        EXPECT_EQ(text, QString::fromLatin1(value)) << value;

    // Without the source's pattern, what depends on it is unavailable.
    PointOutcome missing = outcome;
    // Only the flag changes and the computed figures stay in the copy, so "n/a" has to follow from
    // the flag and not from missing numbers.
    missing.patternAvailable = false;
    const SourceReportValues n =
        ReportValuesFromCalculation(source, general, missing, true, QLatin1Char('.'));
    EXPECT_EQ(n.Text17, QStringLiteral("n/a"));
    EXPECT_EQ(n.Text30, QStringLiteral("n/a"));
    // The distance comes from the positions alone, so it is still printed without a pattern.
    EXPECT_EQ(n.Text16, QStringLiteral("100.00"));
    // A comma separator reaches every figure.
    const SourceReportValues comma =
        ReportValuesFromCalculation(source, general, outcome, true, QLatin1Char(','));
    EXPECT_EQ(comma.Text18, QStringLiteral("1,315"));
    EXPECT_EQ(comma.Text16, QStringLiteral("100,00"));
}

} // namespace
} // namespace vorlanta
