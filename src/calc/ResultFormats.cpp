#include "calc/ResultFormats.h"

#include "calc/SourceRules.h"
#include "platform/Text.h"

namespace vorlanta {

namespace {

ShownValue Switched(double value, double threshold, double smallerFactor, const QString& mask,
                    const QString& unit, const QString& smallerUnit, QChar separator) {
    if (value >= threshold)
        return {FormatMask(value / threshold, mask, separator), unit, false};
    return {FormatMask(value * smallerFactor, mask, separator), smallerUnit, true};
}

} // namespace

ShownValue ShownPower(double watts, QChar separator) {
    return Switched(watts, 1.0, 1000.0, QStringLiteral("#0.0"), QStringLiteral("[W]"), QStringLiteral("[mW]"),
                    separator);
}

ShownValue ShownFieldStrength(double voltsPerMetre, QChar separator) {
    return Switched(voltsPerMetre, 1.0, 1000.0, QStringLiteral("#0.00"), QStringLiteral("[V/m]"),
                    QStringLiteral("[mV/m]"), separator);
}

ShownValue ShownMagneticField(double ampsPerMetre, QChar separator) {
    return Switched(ampsPerMetre, 1.0, 1000.0, QStringLiteral("#0.000"), QStringLiteral("[A/m]"),
                    QStringLiteral("[mA/m]"), separator);
}

ShownValue ShownPowerDensity(double milliwattsPerSquareMetre, QChar separator) {
    return Switched(milliwattsPerSquareMetre, 1000.0, 1.0, QStringLiteral("#0.000"),
                    QStringLiteral("[W/m  ]"), QStringLiteral("[mW/m  ]"), separator);
}

int PowerDensitySquareLeft(bool milliwatts) {
    return milliwatts ? 4850 : 4730;
}

double PowerFromShown(double shown, bool milliwatts) {
    return milliwatts ? shown / 1000.0 : shown;
}

RegionDistances RegionDistancesFor(double antennaSizeM, double frequencyMHz, double shownWavelengthM) {
    RegionDistances d{};
    d.farField = 2.0 * antennaSizeM * antennaSizeM * frequencyMHz / kLightMHzMetre;
    d.modelStart = 0.31 * d.farField;
    const double threeWavelengths = 3.0 * shownWavelengthM;
    d.nearFieldEnd = threeWavelengths > d.farField ? threeWavelengths : d.farField;
    return d;
}

FieldRegionNote RegionNoteFor(double distanceM, const RegionDistances& distances) {
    if (distanceM < distances.modelStart)
        return FieldRegionNote::OutsideModel;
    if (distanceM <= distances.nearFieldEnd)
        return FieldRegionNote::RadiatingNearField;
    return FieldRegionNote::None;
}

QString RegionNoteText(FieldRegionNote note) {
    switch (note) {
    case FieldRegionNote::OutsideModel:
        return QStringLiteral("Receiving point is located outside area appropriate for calculation using "
                              "model applied in Vorlanta. This leads to \"0\" values as results of "
                              "calculations");
    case FieldRegionNote::RadiatingNearField:
        return QStringLiteral("Receiving point located in radiating near-field region. The field "
                              "calculation does not take into account the antenna size (point-source model "
                              "is used). Results of calculations may overestimate or underestimate real "
                              "values !");
    case FieldRegionNote::None:
        break;
    }
    return QString();
}

bool InReactiveNearField(double shownDistanceM, const RegionDistances& distances) {
    return shownDistanceM <= distances.farField;
}

bool InMainBeam(double shownHrpDb, double shownVrp) {
    return shownHrpDb == 0.0 && shownVrp == 1.0;
}

} // namespace vorlanta
