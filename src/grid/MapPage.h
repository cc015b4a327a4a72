#pragma once

#include <QByteArray>
#include <QString>

namespace vorlanta {

// Where the map page loads the online map from, and with which key. The key has no default: it comes
// from the environment variable VORLANTA_MAP_KEY; without one the page is written but the map window
// says the map is not available instead of loading it.
struct MapSettings {
    QString MapsHost = QStringLiteral("https://maps.googleapis.com");   // the map interface's script
    QString ChartHost = QStringLiteral("https://chart.googleapis.com"); // the outlined-text image service
    QString SavedFrom = QStringLiteral("about:internet");               // the page's saved-from mark
    QString Key;                                                        // letters, digits, "-", "_"
};

// The settings with the key from VORLANTA_MAP_KEY (empty when it is not set).
MapSettings MapSettingsFromEnvironment();

// "Map settings are not valid."
QString MapSettingsNotValidMessage();
// "Square dimension too small for the map view."
QString SquareTooSmallMessage();
// "Square dimension too large for the map view."
QString SquareTooLargeMessage();

// True when both hosts are plain https addresses (a host name and an optional port, nothing more), the key
// holds only letters, digits, "-" and "_", and the saved-from address is printable ASCII without "<", ">"
// or "-" doubled.
bool MapSettingsValid(const MapSettings& settings);

// What the page is made of: the grid window's boxes as read at the export and the stored site position.
struct MapPageInput {
    double side = 0.0;         // m, "Square dimension"
    double scaleMaximum = 0.0; // %, "Max scale"
    double latitude = 0.0;     // GeoN, degrees, negative south
    double longitude = 0.0;    // GeoE, degrees, negative west
    bool gridLines = true;     // "View with grid lines"
    float pi = 3.14159274f;    // PiValue
};

// side / 100 rounded to three decimals: the square in hundreds of metres.
double MapSquareHundreds(double side);
// floor(19 - 1.4 ln n) for n > 0.
int MapZoom(double hundreds);

// The page "gm.htm" as ASCII text, CR LF after every line and an empty line at the end. Fails
// (vorlanta::Error) with MapSettingsNotValidMessage for invalid settings, with SquareTooSmallMessage
// when side / 100 rounds to 0 or below (or is not a number), with SquareTooLargeMessage when it is beyond
// double precision, and with "Wrong data for generate !" and a line on what to set when the latitude,
// the longitude or the scale step is not a finite number: the page's script could not use them.
QByteArray MapPageText(const MapPageInput& input, const MapSettings& settings);

} // namespace vorlanta
