/*
 * Checks the HTML page that MapPageText makes from a MapPageInput and a MapSettings, by comparing
 * its text; no browser or network is involved. The tests cover the fixed frame and line ends, the
 * numbers worked out for the script, the parts that grid lines add, and the inputs that are
 * refused. Refusals arrive as an Error, which the Refusal helper turns into its description, so an
 * empty string there means that a page was made.
 */
#include <gtest/gtest.h>
#include <limits>

#include "grid/MapPage.h"
#include "platform/Error.h"

namespace vorlanta {
namespace {

// The side of 20 m is 0.2 hundreds of metres, the form in which the page's script receives it.
MapPageInput WorkedCase(bool gridLines) {
    MapPageInput input;
    input.side = 20;
    input.scaleMaximum = 10;
    input.latitude = 51.477;
    input.longitude = 0;
    input.gridLines = gridLines;
    return input;
}

// The key mixes letters of both cases, digits, a hyphen and an underscore, all of which must pass
// the check of the settings. The other settings keep their defaults.
MapSettings WithKey() {
    MapSettings settings;
    settings.Key = QStringLiteral("abc-DEF_123");
    return settings;
}

// The page itself is dropped. Only Error is caught, so any other exception fails the test instead
// of passing for a refusal.
QString Refusal(const MapPageInput& input, const MapSettings& settings) {
    try {
        MapPageText(input, settings);
    } catch (const Error& error) {
        return error.description();
    }
    return QString();
}

TEST(MapPage, WorkedCasePage) {
    const QByteArray page = MapPageText(WorkedCase(false), WithKey());
    EXPECT_TRUE(page.startsWith("<!-- saved from url=(0014)about:internet -->\r\n<html>\r\n"));
    EXPECT_TRUE(page.endsWith("</html>\r\n\r\n"));
    // Works on a copy because replace edits in place. Once the CR LF pairs are gone, a remaining
    // LF would be a bare one.
    EXPECT_FALSE(QByteArray(page).replace("\r\n", "").contains('\n'));
    // Where char is signed, a byte above 127 is negative and would pass the comparison without the
    // cast.
    for (const char c : page)
        EXPECT_LT(static_cast<unsigned char>(c), 128u);
    const QString text = QString::fromLatin1(page);
    // Numbers below 1 are written without their leading zero, as in .2. The divisor
    // .62282872596134 is the cosine of the latitude, which widens the span in longitude. The zoom
    // is floor(19 - 1.4 ln 0.2) = floor(21.25) = 21.
    for (const char* part :
         {"var szer = 360 / 400750 * .2;", "var szer1 = 360 / 400750 / .62282872596134 * .2;", "zoom: 21",
          "var lat = 51.477;", "var lon = 0;", "key: \"abc-DEF_123\"",
          "src=\"https://maps.googleapis.com/maps/api/js?sensor=false\"",
          "https://chart.googleapis.com/chart?chst=d_text_outline&chld=FFFFFF|",
          "<title>Chart in Google Maps </title>",
          "overlay = new ProjectedOverlay(map, \"test.png\", bounds, {});",
          "javascript:overlay.setOpacity(70)\">70%</a> &nbsp;\r\n<a "
          "href=\"javascript:overlay.setOpacity(100)\"",
          "var sw = new google.maps.LatLng(51.477 - szer / 2, 0 - szer1 / 2);"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part;
    // The opacity links go from 70 straight to 100, as the part above with both links shows.
    EXPECT_FALSE(text.contains(QStringLiteral("setOpacity(80)")));
    EXPECT_FALSE(text.contains(QStringLiteral("gridLine(lat - szer")));
}

TEST(MapPage, GridLinesAddTheDrawingAndTheBarBounds) {
    const QString text = QString::fromLatin1(MapPageText(WorkedCase(true), WithKey()));
    EXPECT_TRUE(text.contains(QStringLiteral("String(i * 2)")));
    EXPECT_TRUE(text.contains(QStringLiteral("String(zaokr((i + 5) * 1))")));
    EXPECT_TRUE(text.contains(QStringLiteral("(szer1 / 2) * 11.9 / 7")));
    // Pages that differ only in the scale maximum differ only in the scale step, and only with grid lines.
    MapPageInput other = WorkedCase(true);
    other.scaleMaximum = 50;
    // Not const, because replace below edits it in place; the test for inequality therefore has to
    // come first.
    QString second = QString::fromLatin1(MapPageText(other, WithKey()));
    EXPECT_NE(second, text);
    // The scale step is a tenth of the maximum: 50 gives 5 where 10 gave 1. Putting the 1 back
    // must restore the first page to the last character.
    EXPECT_EQ(second.replace(QStringLiteral("(i + 5) * 5)"), QStringLiteral("(i + 5) * 1)")), text);
    MapPageInput plain = WorkedCase(false);
    MapPageInput plainOther = plain;
    plainOther.scaleMaximum = 50;
    EXPECT_EQ(MapPageText(plain, WithKey()), MapPageText(plainOther, WithKey()));
}

TEST(MapPage, ValuesOfThePage) {
    // Worked example: 1234 m are 12.34 hundreds, and floor(19 - 1.4 ln 12.34) = floor(15.48) = 15.
    // A side of 0.05 m comes out as 0 hundreds.
    const struct {
        double side;
        double hundreds;
        int zoom;
    } cases[] = {{1000, 10, 15}, {500, 5, 16},  {1234, 12.34, 15},
                 {5000, 50, 13}, {20, 0.2, 21}, {0.05, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(MapSquareHundreds(c.side), c.hundreds) << c.side;
        // The zoom rests on a logarithm, which has no finite value at 0, so that case checks the
        // hundreds only.
        if (c.hundreds > 0) {
            EXPECT_EQ(MapZoom(c.hundreds), c.zoom) << c.side;
        }
    }
    MapPageInput south = WorkedCase(false);
    south.latitude = 50;
    south.longitude = -0.5;
    const QString text = QString::fromLatin1(MapPageText(south, WithKey()));
    // The cosine of 50 degrees in full double precision is about 1.9e-8 larger. Working with a
    // more exact pi would change the page and fail here.
    EXPECT_TRUE(text.contains(QStringLiteral("/ .642787591083835 *"))) << "single-precision pi";
    EXPECT_TRUE(text.contains(QStringLiteral("var lon = -.5;")));
}

TEST(MapPage, RefusesTooSmallSquaresAndUnsafeSettings) {
    // The braces fill side, scale maximum, latitude, longitude and grid lines, in that order.
    for (const double side : {0.0, 0.04, -100.0})
        EXPECT_EQ(Refusal({side, 1, 0, 0, true}, WithKey()), SquareTooSmallMessage()) << side;
    EXPECT_EQ(Refusal(WorkedCase(true), MapSettings{}), QString()) << "an empty key still gives the page";
    // Each row spoils one of the four strings. They are copied into the page, where a quote would
    // end the script's string or the attribute, and --> would end the opening comment early.
    const struct {
        const char* why;
        MapSettings settings;
    } cases[] = {
        {"plain http",
         {QStringLiteral("http://maps.googleapis.com"),
          QStringLiteral("https://c.example"),
          QStringLiteral("about:internet"),
          {}}},
        {"a path",
         {QStringLiteral("https://maps.example/x"),
          QStringLiteral("https://c.example"),
          QStringLiteral("about:internet"),
          {}}},
        {"a quote in the host",
         {QStringLiteral("https://a\".example"),
          QStringLiteral("https://c.example"),
          QStringLiteral("about:internet"),
          {}}},
        {"a quote in the key",
         {QStringLiteral("https://a.example"), QStringLiteral("https://c.example"),
          QStringLiteral("about:internet"), QStringLiteral("k\"+alert(1)+\"")}},
        {"a blank in the key",
         {QStringLiteral("https://a.example"), QStringLiteral("https://c.example"),
          QStringLiteral("about:internet"), QStringLiteral("a b")}},
        {"a comment end",
         {QStringLiteral("https://a.example"),
          QStringLiteral("https://c.example"),
          QStringLiteral("x-->"),
          {}}},
    };
    // The check is asked directly and through MapPageText, so that the page maker is shown to
    // apply it.
    for (const auto& c : cases) {
        EXPECT_FALSE(MapSettingsValid(c.settings)) << c.why;
        EXPECT_EQ(Refusal(WorkedCase(true), c.settings), MapSettingsNotValidMessage()) << c.why;
    }
    EXPECT_TRUE(MapSettingsValid(WithKey()));
}

// Figures the page's script cannot use are refused before anything is written, each with what to set.
TEST(MapPage, RefusesFiguresThatAreNotFinite) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The common first line ends in a lone CR; the text after it names the figure to correct.
    const QString wrong = QStringLiteral("Wrong data for generate !\r");
    const QString latitude = wrong + QStringLiteral("The latitude under \"Geographic coordinates:\" is not a "
                                                    "finite number: set its degrees, minutes and seconds.");
    const QString longitude =
        wrong + QStringLiteral("The longitude under \"Geographic coordinates:\" is not a "
                               "finite number: set its degrees, minutes and seconds.");
    const QString scale = wrong + QStringLiteral("\"Max scale\" is not a finite number: set the scale "
                                                 "maximum in %.");
    const QString tooLarge = QStringLiteral("Square dimension too large for the map view.");
    // Each row spoils one figure and keeps the worked case's others, so the message can only stem
    // from that one. NaN and infinity part ways for the side: NaN counts as too small, infinity as
    // too large.
    const struct {
        const char* why;
        MapPageInput input;
        QString message;
    } cases[] = {
        {"latitude NaN", {20, 10, nan, 0, true}, latitude},
        {"latitude infinite", {20, 10, inf, 0, false}, latitude},
        {"latitude minus infinite", {20, 10, -inf, 0, true}, latitude},
        {"longitude NaN", {20, 10, 51.477, nan, true}, longitude},
        {"longitude infinite", {20, 10, 51.477, -inf, false}, longitude},
        {"scale infinite", {20, inf, 51.477, 0, true}, scale},
        {"scale NaN", {20, nan, 51.477, 0, false}, scale},
        {"scale step beyond double", {20, 1e306, 51.477, 0, true}, scale}, // 1e306 / 10 x 10000
        {"side 1e308", {1e308, 10, 51.477, 0, true}, tooLarge},            // 1e308 / 100 x 1000
        {"side infinite", {inf, 10, 51.477, 0, true}, tooLarge},
        // zoom = floor(19 - 1.4 ln(790,000)) = floor(-0.012) = -1
        {"side 79,000 km: the zoom below 0", {7.9e7, 10, 51.477, 0, true}, tooLarge},
        {"side 1e306 m", {1e306, 10, 51.477, 0, true}, tooLarge},
        {"side NaN", {nan, 10, 51.477, 0, true}, SquareTooSmallMessage()},
    };
    // Compared as std::string, which GoogleTest prints as readable text when a message differs.
    for (const auto& c : cases)
        EXPECT_EQ(Refusal(c.input, WithKey()).toStdString(), c.message.toStdString()) << c.why;
    // Large but finite figures still make a page: side 78,000 km, zoom floor(19 - 1.4 ln(780,000)) = 0.
    EXPECT_EQ(Refusal({7.8e7, 1e305, -89.9, 179.9, true}, WithKey()), QString());
}

} // namespace
} // namespace vorlanta
