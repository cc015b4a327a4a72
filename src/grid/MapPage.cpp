/*
 * Builds the text of a web page that lays a grid picture over a Google map, centred on given
 * coordinates. MapPageText drives it: it checks the settings, then the side, coordinates and
 * scale, and throws before a line of the page exists if one is refused. The side becomes hundreds
 * of metres, which set both the zoom and the square's width in degrees. The page is collected line
 * by line and joined at the end. When it loads, its script has to define the overlay's methods,
 * create the map and add the overlay in that order.
 */
#include "grid/MapPage.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

#include "grid/GridResult.h"
#include "platform/Error.h"
#include "platform/Text.h"

namespace vorlanta {

namespace {

// Number text for the page's script: every floating-point value written there passes through here,
// so all share one notation. Callers make sure the value is finite first, since the text has to be
// a number literal in the script.
QString T(double value) {
    return DoubleToText(value, NumberForm::Plain);
}

// The script of the page's overlay class, on the map interface's overlay view. Set up inside
// initialize(), so that a page whose map interface did not load still loads without a script error.
const char* const kOverlayClass = R"(function setUpProjectedOverlay() {
  ProjectedOverlay.prototype = new google.maps.OverlayView();
  ProjectedOverlay.prototype.createElement = function() {
    var panes = this.getPanes();
    var div = this.div_;
    if (!div) {
      div = this.div_ = document.createElement("div");
      div.style.position = "absolute";
      div.setAttribute("id", this.id_);
      this.div_ = div;
      this.lastZoom_ = -1;
      if (this.percentOpacity_) {
        this.setOpacity(this.percentOpacity_);
      }
      panes.overlayLayer.appendChild(div);
    }
  };
  ProjectedOverlay.prototype.remove = function() {
    if (this.div_) {
      this.setMap(null);
      this.div_.parentNode.removeChild(this.div_);
      this.div_ = null;
    }
  };
  ProjectedOverlay.prototype.draw = function(firstTime) {
    this.createElement();
    if (!this.div_) {
      return;
    }
    var c1 = this.get("projection").fromLatLngToDivPixel(this.bounds_.getSouthWest());
    var c2 = this.get("projection").fromLatLngToDivPixel(this.bounds_.getNorthEast());
    if (!c1 || !c2) return;
    this.div_.style.width = Math.abs(c2.x - c1.x) + "px";
    this.div_.style.height = Math.abs(c2.y - c1.y) + "px";
    this.div_.style.left = Math.min(c2.x, c1.x) + "px";
    this.div_.style.top = Math.min(c2.y, c1.y) + "px";
    if (this.map_.getZoom() != this.lastZoom_) {
      this.lastZoom_ = this.map_.getZoom();
      var url = this.url_;
      if (this.addZ_) {
        url += this.addZ_ + this.map_.getZoom();
      }
      this.div_.innerHTML = '<img src="' + url + '"  width=' + this.div_.style.width + ' height=' + this.div_.style.height + ' >';
    }
  };
  ProjectedOverlay.prototype.setOpacity = function(opacity) {
    if (opacity < 0) {
      opacity = 0;
    }
    if (opacity > 100) {
      opacity = 100;
    }
    var c = opacity / 100;
    if (typeof(this.div_.style.filter) == 'string') {
      this.div_.style.filter = 'alpha(opacity:' + opacity + ')';
    }
    if (typeof(this.div_.style.KHTMLOpacity) == 'string') {
      this.div_.style.KHTMLOpacity = c;
    }
    if (typeof(this.div_.style.MozOpacity) == 'string') {
      this.div_.style.MozOpacity = c;
    }
    if (typeof(this.div_.style.opacity) == 'string') {
      this.div_.style.opacity = c;
    }
  };
})";

} // namespace

// Only the key comes from the environment; the other settings keep what MapSettings gives them. An
// unset variable leaves the key empty, which MapSettingsValid accepts.
MapSettings MapSettingsFromEnvironment() {
    MapSettings settings;
    settings.Key = qEnvironmentVariable("VORLANTA_MAP_KEY");
    return settings;
}

QString MapSettingsNotValidMessage() {
    return QStringLiteral("Map settings are not valid.");
}

QString SquareTooSmallMessage() {
    return QStringLiteral("Square dimension too small for the map view.");
}

QString SquareTooLargeMessage() {
    return QStringLiteral("Square dimension too large for the map view.");
}

// The settings are pasted into the page unescaped, so this decides what may stand there. A host is
// https with a name and an optional port, without a path or closing slash, because the page text
// appends "/maps/api/js" or "/chart" itself.
bool MapSettingsValid(const MapSettings& settings) {
    static const QRegularExpression host(
        QStringLiteral("^https://[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]{1,5})?$"));
    static const QRegularExpression key(QStringLiteral("^[A-Za-z0-9_-]*$"));
    // The limit of 9999 goes with the four-digit length printed in front of this text in the
    // page's first line.
    static const QRegularExpression savedFrom(QStringLiteral("^[\\x21-\\x7E]{1,9999}$"));
    const QString& s = settings.SavedFrom;
    // SavedFrom ends up inside an HTML comment: "--" or an angle bracket could end that comment
    // early and turn the rest into page content.
    return host.match(settings.MapsHost).hasMatch() && host.match(settings.ChartHost).hasMatch() &&
           key.match(settings.Key).hasMatch() && savedFrom.match(s).hasMatch() &&
           !s.contains(QLatin1Char('<')) && !s.contains(QLatin1Char('>')) &&
           !s.contains(QStringLiteral("--"));
}

// Side in metres to hundreds of metres, rounded to three decimals, that is to 0.1 m: 1234.56 m
// gives 12345.6, rounded to 12346, hence 12.346. A tiny side such as 0.04 m becomes 0, which
// MapPageText refuses.
double MapSquareHundreds(double side) {
    return VbRound(side / 100.0 * 1000.0) / 1000.0;
}

// Natural logarithm, so the zoom falls by about one each time the side doubles: 100 m (1) gives
// 19, 1000 m (10) gives 19 - 3.22 = 15.78, hence 15. The argument must be positive and finite, as
// the result is cast to int; below 100 m the zoom rises above 19.
int MapZoom(double hundreds) {
    return static_cast<int>(std::floor(19.0 - 1.4 * std::log(hundreds)));
}

QByteArray MapPageText(const MapPageInput& input, const MapSettings& settings) {
    if (!MapSettingsValid(settings))
        throw Error(MapSettingsNotValidMessage());
    const double n = MapSquareHundreds(input.side);
    // A square whose zoom would come out below 0 (a side above about 78,000 km) has no map view either.
    if ((std::isinf(n) && n > 0.0) || (std::isfinite(n) && n > 0.0 && MapZoom(n) < 0))
        throw Error(SquareTooLargeMessage());
    // Written as a negation so that NaN is refused too, along with zero and negative sides. From
    // here on n is positive and finite and its zoom at least 0.
    if (!(n > 0.0))
        throw Error(SquareTooSmallMessage());
    const auto refuseUnless = [](bool finite, const char* detail) {
        if (!finite)
            throw Error(WrongGridDataMessage() + QLatin1Char('\r') + QString::fromLatin1(detail));
    };
    refuseUnless(std::isfinite(input.latitude),
                 "The latitude under \"Geographic coordinates:\" is not a finite "
                 "number: set its degrees, minutes and seconds.");
    refuseUnless(std::isfinite(input.longitude), "The longitude under \"Geographic coordinates:\" is not a "
                                                 "finite number: set its degrees, minutes and seconds.");
    // One tenth of the scale maximum to four decimals, the step between the labels of the scale:
    // 12.34567 gives 1.2346.
    const double scaleStep = VbRound(input.scaleMaximum / 10.0 * 10000.0) / 10000.0;
    refuseUnless(std::isfinite(scaleStep),
                 "\"Max scale\" is not a finite number: set the scale maximum in %.");
    const int zoom = MapZoom(n);
    const double cosine = std::cos(input.latitude * static_cast<double>(input.pi) / 180.0);
    const QString lat = T(input.latitude);
    const QString lon = T(input.longitude);

    QStringList page;
    // The length is filled in first and SavedFrom last, so a sequence such as "%20" in it is not
    // taken for a place marker by a later arg. A text of 16 characters gives "(0016)".
    page << QStringLiteral("<!-- saved from url=(%1)%2 -->")
                .arg(settings.SavedFrom.size(), 4, 10, QLatin1Char('0'))
                .arg(settings.SavedFrom);
    page << QStringLiteral("<html>");
    page << QStringLiteral("<meta name=\"viewport\" content=\"initial-scale=1.0, user-scalable=no\" />");
    page << QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\"/>");
    page << QStringLiteral("<head><title>Chart in Google Maps </title>");
    page << QStringLiteral("<script type=\"text/javascript\" src=\"%1/maps/api/js?sensor=false\"></script>")
                .arg(settings.MapsHost);
    page << QStringLiteral("<script type=\"text/javascript\">");
    page << QStringLiteral("var overlay;");
    page << QStringLiteral("var map;");
    // szer is the square's side in degrees of latitude, with 400750 hundreds of metres to 360
    // degrees: 1000 m (10) is about 0.00898.
    page << QStringLiteral("var szer = 360 / 400750 * %1;").arg(T(n));
    // szer1 is the same side in degrees of longitude. A degree of longitude shrinks with the
    // cosine of the latitude, so at 60 degrees szer1 is twice szer.
    page << QStringLiteral("var szer1 = 360 / 400750 / %1 * %2;").arg(T(cosine), T(n));
    page << QStringLiteral("function ProjectedOverlay(map, imageUrl, bounds, opts) {");
    page << QStringLiteral("  google.maps.OverlayView.call(this);");
    page << QStringLiteral("  this.map_ = map;");
    page << QStringLiteral("  this.url_ = imageUrl;");
    page << QStringLiteral("  this.bounds_ = bounds;");
    // overlayAdd passes empty options, so these defaults apply: no zoom suffix on the picture's
    // address, the address as the id, and 50 percent opacity. An explicit opacity of 0 would also
    // become 50, because || replaces it.
    page << QStringLiteral("  this.addZ_ = opts.addZoom || '';");
    page << QStringLiteral("  this.id_ = opts.id || this.url_;");
    page << QStringLiteral("  this.percentOpacity_ = opts.percentOpacity || 50;");
    page << QStringLiteral("  this.setMap(map);");
    page << QStringLiteral("}");
    // The script text has bare line feeds; split into entries, its lines get the same CR LF as the
    // others in the final join.
    page << QString::fromLatin1(kOverlayClass).split(QLatin1Char('\n'));
    page << QStringLiteral("function textMarker(lat, lon, label, size, x, y) {");
    page << QStringLiteral(
                "  var url = '%1/chart?chst=d_text_outline&chld=FFFFFF|' + size + '|r|808080|b|' + "
                "encodeURIComponent(label);")
                .arg(settings.ChartHost);
    // x and y are the pixel of the label's picture that sits on the map point: a larger y lifts
    // the label, a larger x moves it left.
    page << QStringLiteral(
        "  return new google.maps.Marker({position: new google.maps.LatLng(lat, lon), map: map, "
        "draggable: true, icon: new google.maps.MarkerImage(url, null, null, "
        "new google.maps.Point(x, y))});");
    page << QStringLiteral("}");
    page << QStringLiteral("function gridLine(lat1, lon1, lat2, lon2) {");
    page << QStringLiteral("  return new google.maps.Polyline({path: [new google.maps.LatLng(lat1, lon1), "
                           "new google.maps.LatLng(lat2, lon2)], strokeColor: \"#808080\", strokeWeight: 2, "
                           "map: map});");
    page << QStringLiteral("}");
    // Rounds the scale labels to four decimals, which drops binary residue: 3 * 0.1 would
    // otherwise show as 0.30000000000000004.
    page << QStringLiteral("function zaokr(liczba) {");
    page << QStringLiteral("  return Math.round(liczba * 10000) / 10000;");
    page << QStringLiteral("}");
    page << QStringLiteral("function initialize() {");
    page << QStringLiteral("  if (typeof google == 'undefined' || !google.maps) return;");
    page << QStringLiteral("  setUpProjectedOverlay();");
    page << QStringLiteral("  var lat = %1;").arg(lat);
    page << QStringLiteral("  var lon = %1;").arg(lon);
    page << QStringLiteral("  var myLatlng = new google.maps.LatLng(lat, lon);");
    page << QStringLiteral("  var myOptions = {key: \"%1\", zoom: %2, center: myLatlng, mapTypeId: "
                           "google.maps.MapTypeId.ROADMAP, scaleControl: true, sensor: \"true\"};")
                .arg(settings.Key)
                .arg(zoom);
    page << QStringLiteral(
        "  map = new google.maps.Map(document.getElementById(\"map_canvas\"), myOptions);");
    page << QStringLiteral(
        "  textMarker(lat + szer / 2, lon - szer1 / 2, \"Total exposure - Public\", 18, 0, 30);");
    page << QStringLiteral("  textMarker(lat + szer / 2, lon - szer1 / 2, \"Vorlanta\", 10, 0, 12);");
    if (input.gridLines) {
        const QString distance = T(input.side / 10.0);
        // These two meridians, at 8/7 and 9/7 of the half side east of the centre, bound the strip
        // of the scale beside the square.
        page << QStringLiteral("  gridLine(lat - szer / 2, lon + (szer1 / 2) * 9 / 7, lat + szer / 2, lon + "
                               "(szer1 / 2) * 9 / 7);");
        page << QStringLiteral("  gridLine(lat - szer / 2, lon + (szer1 / 2) * 8 / 7, lat + szer / 2, lon + "
                               "(szer1 / 2) * 8 / 7);");
        // Eleven lines each way, a tenth of the side apart. For a side of 1000 m the labels run
        // from -500 to 500, while the scale's, counted from i + 5, run from 0 at the bottom to ten
        // steps at the top.
        page << QStringLiteral("  for (var i = -5; i <= 5; i++) {");
        page << QStringLiteral("    var fi = lat + i * szer / 10;");
        page << QStringLiteral("    gridLine(fi, lon - szer1 / 2, fi, lon + szer1 / 2);");
        page << QStringLiteral("    gridLine(fi, lon + (szer1 / 2) * 8 / 7, fi, lon + (szer1 / 2) * 9 / 7);");
        page << QStringLiteral("    textMarker(fi, lon - szer1 / 2, String(i * %1), 14, 30, 10);")
                    .arg(distance);
        page
            << QStringLiteral(
                   "    textMarker(fi, lon + (szer1 / 2) * 9.5 / 7, String(zaokr((i + 5) * %1)), 14, 0, 10);")
                   .arg(T(scaleStep));
        page << QStringLiteral(
            "    gridLine(lat - szer / 2, lon + i * szer1 / 10, lat + szer / 2, lon + i * szer1 / 10);");
        // The label for i = -5 would fall on the south-west corner, where the row label with the
        // same text already stands.
        page << QStringLiteral("    if (i > -5) {");
        page << QStringLiteral(
                    "      textMarker(lat - szer / 2, lon + i * szer1 / 10, String(i * %1), 14, 10, -10);")
                    .arg(distance);
        page << QStringLiteral("    }");
        page << QStringLiteral("  }");
    }
    page << QStringLiteral("  overlayAdd();");
    page << QStringLiteral("}");
    // lat and lon are local to initialize, so the coordinates are written in again as numbers;
    // map, szer and szer1 are globals.
    page << QStringLiteral("function overlayAdd() {");
    if (input.gridLines) {
        // With grid lines the picture covers more than the square: margins on all sides, the
        // widest in the east, past the scale and its labels. The overlay stretches the picture to
        // these bounds, so its own margins must have the same proportions or the plot shifts
        // against the lines.
        page
            << QStringLiteral(
                   "  var sw = new google.maps.LatLng(%1 - (szer / 2) * 7.89 / 7, %2 - (szer1 / 2) * 8 / 7);")
                   .arg(lat, lon);
        page << QStringLiteral("  var ne = new google.maps.LatLng(%1 + (szer / 2) * 7.99 / 7, %2 + (szer1 / "
                               "2) * 11.9 / 7);")
                    .arg(lat, lon);
    } else {
        page << QStringLiteral("  var sw = new google.maps.LatLng(%1 - szer / 2, %2 - szer1 / 2);")
                    .arg(lat, lon);
        page << QStringLiteral("  var ne = new google.maps.LatLng(%1 + szer / 2, %2 + szer1 / 2);")
                    .arg(lat, lon);
    }
    page << QStringLiteral("  var bounds = new google.maps.LatLngBounds(sw, ne);");
    page << QStringLiteral("  overlay = new ProjectedOverlay(map, \"test.png\", bounds, {});");
    page << QStringLiteral("}");
    page << QStringLiteral("</script>");
    page << QStringLiteral("</head>");
    page << QStringLiteral("<body style=\"margin:0px; padding:0px;\" onload=\"initialize()\">");
    page << QStringLiteral("<div id=\"map_canvas\" style=\"width:100%; height:90%\"></div>");
    page << QStringLiteral("  Transparency:");
    for (const int percent : {0, 10, 20, 30, 40, 50, 60, 70, 100})
        page << QStringLiteral("<a href=\"javascript:overlay.setOpacity(%1)\">%1%</a> &nbsp;").arg(percent);
    page << QStringLiteral("</body>");
    page << QStringLiteral("</html>");
    page << QString() << QString(); // every line ends with CR LF, and an empty line follows
    // join puts CR LF only between entries, so the two empty ones at the end yield the last line's
    // ending and the empty line. The page declares UTF-8, and Latin-1 bytes agree with that only
    // while its text stays ASCII.
    return page.join(QStringLiteral("\r\n")).toLatin1();
}

} // namespace vorlanta
