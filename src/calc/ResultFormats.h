#pragma once

#include <QChar>
#include <QString>

namespace vorlanta {

// How the main window shows the results of a point calculation: the unit switches of the powers and
// fields, and the distances that decide the field-region and near-field notes. Pure functions, so that the
// window code only wires them.

// A value with the unit it is shown in.
struct ShownValue {
    QString text; // through the box's mask, with the decimal separator given
    QString unit; // the caption of the unit label: "[W]", "[mW]", ...
    bool smallerUnit = false;
};

// A power in W ("#0.0"): W from 1 W on, else mW. The unrounded value is compared, so exactly 1 W is W.
ShownValue ShownPower(double watts, QChar separator);
// An electric field in V/m ("#0.00"): V/m from 1 V/m on, else mV/m.
ShownValue ShownFieldStrength(double voltsPerMetre, QChar separator);
// A magnetic field in A/m ("#0.000"): A/m from 1 A/m on, else mA/m.
ShownValue ShownMagneticField(double ampsPerMetre, QChar separator);
// A power density in mW/m2 ("#0.000"): W/m2 from 1000 mW/m2 on, else mW/m2. The unit caption leaves room
// for the superscript 2, a label of its own.
ShownValue ShownPowerDensity(double milliwattsPerSquareMetre, QChar separator);
// Where the superscript 2 of the power-density unit stands (twips from its frame's left).
int PowerDensitySquareLeft(bool milliwatts);

// The number a power box shows, in W: its text read in the unit its label says.
double PowerFromShown(double shown, bool milliwatts);

// The field-region note of the main window.
enum class FieldRegionNote {
    None,
    OutsideModel,      // closer than the start of the model's area
    RadiatingNearField // between that start and the larger of 2 D^2 / wavelength and three wavelengths
};

// The distances (m) that the notes are tested against, for an antenna of size D (m) at f (MHz).
struct RegionDistances {
    double farField;     // A = 2 D^2 f / 299.7925: the 2 D^2 / wavelength distance
    double modelStart;   // B = 0.31 A, with no wavelength floor
    double nearFieldEnd; // C = the larger of A and three times the wavelength as shown
};
RegionDistances RegionDistancesFor(double antennaSizeM, double frequencyMHz, double shownWavelengthM);

// The note for a point at distance R (m, as stored) from the antenna.
FieldRegionNote RegionNoteFor(double distanceM, const RegionDistances& distances);
// The caption of the field-region note.
QString RegionNoteText(FieldRegionNote note);

// Whether the point lies in the reactive near field: the distance as shown (m) is within A.
bool InReactiveNearField(double shownDistanceM, const RegionDistances& distances);

// Whether the main-beam note is shown: the HRP attenuation reads 0 and the VRP factor 1, as shown.
bool InMainBeam(double shownHrpDb, double shownVrp);

} // namespace vorlanta
