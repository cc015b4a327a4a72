/*
 * Keeps two pairs of boxes in step, each pair showing one stored quantity in two units. Enter in a
 * power box works out its partner, while the gain boxes convert when they are left. The modified
 * flag of a box tells a user's entry from text set by code, so the handlers clear or raise it on
 * purpose. The unit label beside a power box is shared state too: it decides how the number is
 * read back, so it must change together with the text.
 */
#include "app/ui/PowerGainFields.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "app/FieldRules.h"
#include "app/ui/Form1.h"
#include "app/ui/SourceFields.h"
#include "calc/NumberEntry.h"
#include "calc/ResultFormats.h"
#include "calc/ui/ResultDisplay.h"
#include "platform/Text.h"
#include "platform/ui/BoxEvents.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/KeyEvents.h"
#include "project/ui/ProjectPresenter.h"

namespace vorlanta::ui {

namespace {

// The ERP of a half-wave dipole against the EIRP of the isotropic antenna, and the gains between them.
constexpr double kErpToEirp = 1.64;
// A gain in dBi is the gain in dBd plus this: 15 dBd is 17.14 dBi. It expresses the same dipole
// ratio as the factor above, since 10 log10(1.64) is about 2.15, so the two constants belong
// together.
constexpr double kDbiOverDbd = 2.14;

} // namespace

PowerGainFields::PowerGainFields(Form1& form, const SourceFields& fields) : form_(form), fields_(fields) {
    const Form1Controls& c = form_.Controls();
    const HandlerGuard& guard = form_.Guard();
    // The focus handlers below dereference these pointers without a test, so all four names must
    // stand in the rule table, and its entries must outlive the boxes.
    const FieldRule* gainRule = FindFieldRule(QStringLiteral("Text30"));
    const FieldRule* dbdRule = FindFieldRule(QStringLiteral("Text6"));
    const FieldRule* erpRule = FindFieldRule(QStringLiteral("Text39"));
    const FieldRule* eirpRule = FindFieldRule(QStringLiteral("Text7"));
    for (int copy = 0; copy < 2; ++copy) {
        QLineEdit* erp = c.Text39[copy];
        // Leaving the ERP box only recalculates. Its value goes into the field in erpKey, on
        // Enter.
        HandleBoxEvents(erp,
                        {.keyPress = [this, copy](int key) { return erpKey(copy, key); },
                         .gotFocus = [this, erpRule, copy] { fields_.GotFocus(*erpRule, copy); },
                         .lostFocus = [this] { form_.ObliczStrefy(); }},
                        guard, BoxKeys::TypedOnly);
        HandleBoxEvents(c.Text7[copy],
                        {.keyPress = [this, copy](int key) { return eirpKey(copy, key); },
                         .gotFocus = [this, eirpRule, copy] { fields_.GotFocus(*eirpRule, copy); },
                         .lostFocus = [this, copy] { eirpLeft(copy); }},
                        guard, BoxKeys::TypedOnly);
        QLineEdit* dbi = c.Text30[copy];
        HandleBoxEvents(dbi,
                        {.keyPress = [this, gainRule, dbi,
                                      copy](int key) { return fields_.FamilyKey(*gainRule, dbi, copy, key); },
                         .gotFocus = [this, gainRule, copy] { fields_.GotFocus(*gainRule, copy); },
                         .lostFocus = [this, copy] { dbiLeft(copy); }},
                        guard, BoxKeys::TypedOnly);
        QLineEdit* dbd = c.Text6[copy];
        HandleBoxEvents(dbd,
                        {.keyPress = [this, dbdRule, dbd,
                                      copy](int key) { return fields_.FamilyKey(*dbdRule, dbd, copy, key); },
                         .gotFocus = [this, dbdRule, copy] { fields_.GotFocus(*dbdRule, copy); },
                         .lostFocus = [this, copy] { dbdLeft(copy); }},
                        guard, BoxKeys::TypedOnly);
    }
    // The bound power boxes show their field in the unit of their label and read it back in that unit.
    bindPowerBox(c.Text7[0], "Label80");
    bindPowerBox(c.Text8[0], "Label29");
}

// A label that is missing, or that reads anything but exactly "[mW]", makes the box count as
// watts.
bool PowerGainFields::showsMilliwatts(const char* unitLabel, int copy) const {
    const QLabel* unit = form_.findChild<QLabel*>(ControlName(QString::fromLatin1(unitLabel), copy));
    return unit && unit->text() == QLatin1String("[mW]");
}

// Sets the number and its unit in one step. A new number beside an old label would be read back
// wrong by a factor of 1000, because showsMilliwatts goes by the label alone.
void PowerGainFields::showPower(QLineEdit* box, const char* unitLabel, int copy, double watts) const {
    const ShownValue shown = ShownPower(watts, form_.Project().SourcesModel().decimalSeparator());
    ShowBoxText(box, shown.text);
    if (QLabel* unit = form_.findChild<QLabel*>(ControlName(QString::fromLatin1(unitLabel), copy)))
        unit->setText(shown.unit);
}

// Puts the unit conversion into the binding that already hangs on the box; a box without one stays
// as it is. Only copy 0 is served, as the label lookup shows.
void PowerGainFields::bindPowerBox(QLineEdit* box, const char* unitLabel) const {
    FieldBinding* binding = box->findChild<FieldBinding*>();
    if (!binding)
        return;
    const QChar separator = form_.Project().SourcesModel().decimalSeparator();
    QLabel* unit = form_.findChild<QLabel*>(ControlName(QString::fromLatin1(unitLabel), 0));
    binding->setConversion(
        [unit, separator](const db::Value& value) {
            // An empty field gives an empty box and leaves the unit label alone.
            if (value.isNull())
                return QString();
            const ShownValue shown = ShownPower(value.toDouble(), separator);
            if (unit)
                unit->setText(shown.unit);
            return shown.text;
        },
        [unit](const QString& text) {
            // A blank box is written as null, not as 0, so clearing it empties the field.
            if (text.trimmed().isEmpty())
                return db::Value();
            QString copy = text;
            const bool milliwatts = unit && unit->text() == QLatin1String("[mW]");
            // The unit is read from the label at the moment of writing: 500 beside "[mW]" becomes
            // 0.5 W.
            return db::Value(PowerFromShown(ParseNumber(copy), milliwatts));
        });
}

// Every key but Enter goes back to the box after the numeric filter. Enter stores the ERP as EIRP,
// shows it in the partner box, moves on and is itself swallowed.
int PowerGainFields::erpKey(int copy, int key) const {
    QLineEdit* erp = form_.Controls().Text39[copy];
    bool beep = false;
    FilterNumericKey(key, erp->text(), &beep);
    if (beep)
        QApplication::beep();
    if (key != kKeyEnter)
        return key;
    // In the second copy Enter neither stores nor moves the focus.
    if (copy != 0)
        return 0;
    // Read before any text is set, because QLineEdit clears its modified flag in setText. That is
    // also why the branch for an empty box sets typed by hand.
    bool typed = erp->isModified();
    bool milliwatts = showsMilliwatts("Label28", copy);
    if (erp->text().isEmpty()) {
        erp->setText(QStringLiteral("1"));
        typed = true;
        milliwatts = false; // an empty ERP stands for 1 W
    }
    // Only what the user typed is stored: the shown ERP is rounded and would drift on every pass.
    if (typed && form_.Project().Session().IsOpen()) {
        QString text = erp->text();
        // The field holds the EIRP in W, so the entry is first brought to watts: 500 in mW is 0.5
        // W, and times 1.64 that gives 0.82 W.
        const double eirp = PowerFromShown(form_.Liczba(text), milliwatts) * kErpToEirp;
        fields_.StoreSourceValue(QStringLiteral("ERP"), eirp);
        // With the flag cleared, a second Enter without new typing stores nothing.
        erp->setModified(false);
        showPower(form_.Controls().Text7[copy], "Label80", copy, eirp);
    }
    fields_.MoveOnTo(EnterTarget(QStringLiteral("Text39"), copy, fields_.Chain(copy)));
    return 0;
}

// Enter only refreshes the ERP shown beside this box: 16.4 W of EIRP shows as 10 W. Storing is
// left to eirpLeft, which runs when the focus leaves the box.
int PowerGainFields::eirpKey(int copy, int key) const {
    QLineEdit* eirp = form_.Controls().Text7[copy];
    bool beep = false;
    FilterNumericKey(key, eirp->text(), &beep);
    if (beep)
        QApplication::beep();
    if (key != kKeyEnter)
        return key;
    if (eirp->text().isEmpty()) {
        eirp->setText(QStringLiteral("0"));
        // setText has just cleared the flag; without raising it again StoreSourceNumber would take
        // the zero for program text and not store it.
        eirp->setModified(true);
    }
    QString text = eirp->text();
    const double watts = PowerFromShown(form_.Liczba(text), showsMilliwatts("Label80", copy));
    showPower(form_.Controls().Text39[copy], "Label28", copy, watts / kErpToEirp);
    fields_.MoveOnTo(EnterTarget(QStringLiteral("Text7"), copy, fields_.Chain(copy)));
    return 0;
}

// Fills an empty box here as well, since the user can leave it without pressing Enter.
void PowerGainFields::eirpLeft(int copy) const {
    QLineEdit* eirp = form_.Controls().Text7[copy];
    if (eirp->text().isEmpty()) {
        eirp->setText(QStringLiteral("0"));
        eirp->setModified(true);
    }
    // The factor turns the shown unit into the field's watts: 250 beside "[mW]" is stored as 0.25.
    // An untouched box stores nothing.
    if (copy == 0)
        fields_.StoreSourceNumber(eirp, QStringLiteral("ERP"), showsMilliwatts("Label80", 0) ? 0.001 : 1.0);
    form_.ObliczStrefy();
}

// Stores the gain in dBd and refreshes the dBd box, but only for a number the user typed; an empty
// or untouched box leaves the gain alone. The recalculation and the move of the focus happen in
// every case.
void PowerGainFields::dbiLeft(int copy) const {
    const Form1Controls& c = form_.Controls();
    QLineEdit* dbi = c.Text30[copy];
    if (!dbi->text().isEmpty() && dbi->isModified() && form_.Project().Session().IsOpen()) {
        QString text = dbi->text();
        // An entry of 17.14 dBi gives 15 dBd. The field gets the full value, while the dBd box
        // shows it with two decimals.
        const double dbd = form_.Liczba(text) - kDbiOverDbd;
        fields_.StoreSourceValue(QStringLiteral("ZyskMax"), dbd);
        dbi->setModified(false);
        QLineEdit* dbdBox = c.Text6[copy];
        ShowBoxText(dbdBox, FormatMask(dbd, QStringLiteral("#0.00"),
                                       form_.Project().SourcesModel().decimalSeparator()));
        dbdBox->setModified(true); // the dBd box holds the user's gain until it is left
    }
    form_.ObliczStrefy();
    // Leaving the dBi box always puts the focus into the dBd box.
    fields_.MoveOnTo(ControlName(QStringLiteral("Text6"), copy));
}

void PowerGainFields::dbdLeft(int copy) const {
    const Form1Controls& c = form_.Controls();
    QLineEdit* dbd = c.Text6[copy];
    // Must be read before StoreSourceNumber, which clears the flag after storing. The flag is also
    // up when dbiLeft has just filled this box.
    const bool typed = dbd->isModified();
    if (copy == 0)
        fields_.StoreSourceNumber(dbd, QStringLiteral("ZyskMax"));
    // The dBi box is rewritten only after a change, so just passing through the dBd box does not
    // touch it. An entry of 15 shows as 17.14.
    if (typed && !dbd->text().isEmpty()) {
        QString text = dbd->text();
        ShowBoxText(c.Text30[copy], FormatMask(form_.Liczba(text) + kDbiOverDbd, QStringLiteral("#0.00"),
                                               form_.Project().SourcesModel().decimalSeparator()));
    }
    form_.ObliczStrefy();
}

} // namespace vorlanta::ui
