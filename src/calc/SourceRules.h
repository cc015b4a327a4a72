#pragma once

#include <QString>
#include <QStringList>

namespace vorlanta {

namespace db {
class Recordset;
}
struct SourceRecord;

// Rules that every calculation of a source shares (the main tab, the report, the line, total-exposure
// and grid runs), so that they give one answer for one source.

// Where a source stands and looks from, and where it is observed: rows of older projects may hold them
// empty, and every calculation reads an empty one as 0.
inline constexpr const char* kPlacementFields[] = {"OdlX", "OdlY", "Azymut", "KierObl", "hodb"};

// Writes 0 into each empty placement field of the current row of `systems` (a Systems recordset) and ""
// into an empty VRPfile, so the row holds what the calculation reads from it; fields that hold a value
// are left alone. One edit of the row when anything is empty, none otherwise; true when it wrote.
bool RepairEmptyPlacementFields(db::Recordset& systems);
// The same repair of a source as read into memory: its numbers are 0 already, an empty VRPfile becomes "".
void RepairEmptyPlacementFields(SourceRecord& source);

// The speed of light in the units of the calculation: the wavelength in m is kLightMHzMetre / f in MHz.
// Every wavelength, validity radius and far-field distance divides by this one value.
inline constexpr double kLightMHzMetre = 299.7925;

// The radius (m) within which the point-source model does not hold: 0.62 D^2 f / 299.7925, raised to
// the wavelength 299.7925 / f when that is larger. fMHz the frequency, sizeM the antenna's largest
// size D. Without a frequency (f 0, below 0 or not a number) there is no wavelength and the radius is 0.
double ValidityRadius(double fMHz, double sizeM);

// A source name as the project's database compares names: ASCII letters without regard to case, every
// other character as it is ("Site A" and "site a" are one name, "Ä" and "ä" two).
QString SourceNameKey(const QString& name);
// The names that two or more of `names` share by that rule, each once, as the later one is spelt.
QStringList RepeatedSourceNames(const QStringList& names);

} // namespace vorlanta
