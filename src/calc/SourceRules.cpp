/*
 * Holds rules on a source's empty fields, its validity radius and its name, as functions that keep
 * no state between calls. The recordset repair works on whichever row is current, so the caller
 * positions it first.
 */
#include "calc/SourceRules.h"

#include <QSet>
#include <algorithm>

#include "calc/PointCalculation.h"
#include "platform/db/Database.h"

namespace vorlanta {

bool RepairEmptyPlacementFields(db::Recordset& systems) {
    QStringList empty;
    for (const char* name : kPlacementFields) {
        const QString field = QString::fromLatin1(name);
        if (systems.Field(field).isNull())
            empty << field;
    }
    const bool noPatternFile = systems.Field(QStringLiteral("VRPfile")).isNull();
    if (empty.isEmpty() && !noPatternFile)
        return false;
    // Reached only when something is empty, so a complete row is never put into edit mode.
    systems.Edit();
    for (const QString& field : empty)
        systems.SetField(field, db::Value(0.0f));
    if (noPatternFile)
        systems.SetField(QStringLiteral("VRPfile"), db::Value(QString(QLatin1String(""))));
    systems.Update();
    return true;
}

void RepairEmptyPlacementFields(SourceRecord& source) {
    if (source.VRPfile.isNull())
        source.VRPfile = QString(QLatin1String(""));
}

double ValidityRadius(double fMHz, double sizeM) {
    // Written as a negation so that a NaN frequency also returns here; a plain fMHz <= 0.0 would
    // let it through.
    if (!(fMHz > 0.0))
        return 0.0;
    // For 2 m at 900 MHz this gives about 7.45 m, well above the 0.33 m wavelength; for 0.1 m it
    // gives about 0.02 m, so the wavelength is returned.
    const double radius = 0.62 * (sizeM * sizeM * fMHz / kLightMHzMetre);
    return std::max(radius, kLightMHzMetre / fMHz);
}

QString SourceNameKey(const QString& name) {
    QString key = name;
    for (QChar& c : key) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return key;
}

QStringList RepeatedSourceNames(const QStringList& names) {
    QSet<QString> seen;
    QSet<QString> named;
    QStringList repeated;
    for (const QString& name : names) {
        const QString key = SourceNameKey(name);
        // Tested before the key joins seen, or every name would count as its own repeat; "A", "a",
        // "A" yields just "a".
        if (seen.contains(key) && !named.contains(key)) {
            repeated << name;
            named.insert(key);
        }
        seen.insert(key);
    }
    return repeated;
}

} // namespace vorlanta
