#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "StationTable.h"
#include "platform/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/RecordsetTableModel.h"
#include "support/TestFiles.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta::ui {
namespace {

using test::ErrorOf;

// Boxes of a source tab bound to the current row of the station table: the power and its read-only
// mirror, the power once more in mW, the description, and the type of service in a combo box.
class FieldBindingTest : public ::testing::Test {
protected:
    FieldBindingTest() {
        auto* layout = new QVBoxLayout(&window);
        for (const char* name : {"Text1_0", "Text1_1", "Text5", "Text29"}) {
            auto* box = Make<QLineEdit>(&window, QString::fromLatin1(name));
            layout->addWidget(box);
        }
        auto* combo = Make<QComboBox>(&window, QStringLiteral("Combo1_0"));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems({QStringLiteral("FM"), QStringLiteral("TV"), QStringLiteral("GSM")});
        layout->addWidget(combo);

        model.setDecimalSeparator(QLatin1Char('.'));
        model.setRecordset(data.table.get());
        power = &BindField(box("Text1_0"), model, QStringLiteral("Pnad"));
        mirror =
            &BindField(box("Text1_1"), model, QStringLiteral("pnad")); // names match without regard to case
        mirror->setReadOnly(true);
        milliwatts = &BindField(box("Text5"), model, QStringLiteral("Pnad"));
        milliwatts->setConversion(
            [](const db::Value& watts) {
                return watts.isNull() ? QString() : FieldText(watts.toDouble() * 1000, QLatin1Char('.'));
            },
            [](const QString& text) {
                const std::optional<double> mW = ParseNumberText(text);
                if (!mW)
                    throw Error(QStringLiteral("Not a power in mW."));
                return db::Value(*mW / 1000);
            });
        description = &BindField(box("Text29"), model, QStringLiteral("Description"));
        service = &BindField(combo, model, QStringLiteral("TypeSystem"));
    }

    void show() {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QLineEdit* box(const char* name) { return window.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QComboBox* combo() { return window.findChild<QComboBox*>(QStringLiteral("Combo1_0")); }
    // The user replaces the text of a box.
    void type(QLineEdit* target, const QString& text) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(target, text);
    }
    // A write elsewhere, which the bound boxes do not show until the model is refreshed.
    void storeElsewhere(const char* field, const db::Value& value) {
        data.database->Execute(
            QStringLiteral("UPDATE Systems SET \"%1\" = ? WHERE Kolejnosc = 1").arg(QLatin1String(field)),
            {value});
    }

    test::StationTable data;
    test::ScriptedUserDialogs dialogs;
    QWidget window;
    HandlerGuard guard{dialogs, &window};
    RecordsetTableModel model{guard};
    FieldBinding* power = nullptr;
    FieldBinding* mirror = nullptr;
    FieldBinding* milliwatts = nullptr;
    FieldBinding* description = nullptr;
    FieldBinding* service = nullptr;
};

TEST_F(FieldBindingTest, ShowsTheCurrentRowAndFollowsEveryChangeOfIt) {
    EXPECT_EQ(box("Text1_0")->text(), QStringLiteral("0.25"));
    EXPECT_EQ(box("Text1_1")->text(), QStringLiteral("0.25"));
    EXPECT_EQ(box("Text5")->text(), QStringLiteral("250")); // 0.25 W
    EXPECT_EQ(box("Text29")->text(), QString());            // Null
    EXPECT_EQ(combo()->currentText(), QStringLiteral("FM"));
    EXPECT_EQ(box("Text29")->maxLength(), 40); // Text(40)
    EXPECT_EQ(combo()->lineEdit()->maxLength(), 25);

    model.moveNext();
    EXPECT_EQ(box("Text1_0")->text(), QStringLiteral("1000"));
    EXPECT_EQ(box("Text29")->text(), QStringLiteral("tower"));
    EXPECT_EQ(combo()->currentText(), QString());

    // A cell of the current row edited in a grid.
    ASSERT_TRUE(
        model.setData(model.index(1, model.fieldColumn(QStringLiteral("Pnad"))), QStringLiteral("7")));
    EXPECT_EQ(box("Text1_0")->text(), QStringLiteral("7"));
    EXPECT_EQ(box("Text5")->text(), QStringLiteral("7000"));

    // Written elsewhere: shown after refresh().
    data.database->Execute(QStringLiteral("UPDATE Systems SET Description = ? WHERE Kolejnosc = 2"),
                           {QStringLiteral("lattice")});
    model.refresh();
    EXPECT_EQ(box("Text29")->text(), QStringLiteral("lattice"));

    model.setRecordset(nullptr);
    for (const char* name : {"Text1_0", "Text1_1", "Text5", "Text29"})
        EXPECT_EQ(box(name)->text(), QString()) << name;
    EXPECT_FALSE(power->userChanged());
}

TEST_F(FieldBindingTest, WritesBackOnlyWhatTheUserChanged) {
    show();
    // Each step stores 9 elsewhere first: a box that writes back wrongly would put its own text over it.
    storeElsewhere("Pnad", 9.0f);
    power->store(); // shown, not changed
    EXPECT_EQ(data.Stored(0, "Pnad"), db::Value(9.0f));

    box("Text1_0")->setText(QStringLiteral("99")); // set by code, as a recalculation does
    EXPECT_FALSE(power->userChanged());
    power->store();
    EXPECT_EQ(data.Stored(0, "Pnad"), db::Value(9.0f));

    type(box("Text1_0"), QStringLiteral("5"));
    EXPECT_TRUE(power->userChanged());
    power->store();
    EXPECT_EQ(data.Stored(0, "Pnad"), db::Value(5.0f));
    EXPECT_FALSE(power->userChanged());
    // The other boxes of the field show what was stored; the one that stored keeps its text.
    EXPECT_EQ(box("Text1_1")->text(), QStringLiteral("5"));
    EXPECT_EQ(box("Text5")->text(), QStringLiteral("5000"));
    storeElsewhere("Pnad", 9.0f);
    power->store(); // stored already
    EXPECT_EQ(data.Stored(0, "Pnad"), db::Value(9.0f));

    type(box("Text1_0"), QStringLiteral("6"));
    box("Text1_0")->setText(QStringLiteral("0.25")); // a recalculation after the typing
    power->store();
    EXPECT_EQ(data.Stored(0, "Pnad"), db::Value(9.0f));

    type(box("Text1_1"), QStringLiteral("6")); // the mirror never stores
    mirror->store();
    EXPECT_EQ(data.Stored(0, "Pnad"), db::Value(9.0f));

    // A combo box: its list, its completion and its match to an entry all set the text as code does, so
    // its text counts as changed whenever it is not the field's, however it got there.
    combo()->setFocus();
    QTest::keyClick(combo(), Qt::Key_Down); // picked from the list
    EXPECT_EQ(combo()->currentText(), QStringLiteral("TV"));
    EXPECT_TRUE(service->userChanged());
    service->store();
    EXPECT_EQ(data.Stored(0, "TypeSystem").toString(), QStringLiteral("TV"));
    EXPECT_FALSE(service->userChanged());
    combo()->setEditText(QStringLiteral("GSM")); // as the inline completion writes it
    EXPECT_FALSE(combo()->lineEdit()->isModified());
    EXPECT_TRUE(service->userChanged());
    service->store();
    EXPECT_EQ(data.Stored(0, "TypeSystem").toString(), QStringLiteral("GSM"));
    // Back at the field's text after a detour: nothing to store, and nothing written over a write
    // made elsewhere meanwhile.
    QTest::keyClick(combo(), Qt::Key_Up);
    combo()->setCurrentIndex(2);
    EXPECT_FALSE(service->userChanged());
    storeElsewhere("TypeSystem", QStringLiteral("GSM")); // the same text, so the box still shows it
    service->store();
    EXPECT_EQ(data.Stored(0, "TypeSystem").toString(), QStringLiteral("GSM"));
    // An emptied box against a Null field: the same.
    model.moveNext();
    ASSERT_TRUE(data.Stored(1, "TypeSystem").isNull());
    combo()->setEditText(QStringLiteral("x"));
    combo()->setEditText(QString());
    EXPECT_FALSE(service->userChanged());
    service->store();
    EXPECT_TRUE(data.Stored(1, "TypeSystem").isNull());
    combo()->setEditText(QStringLiteral("DECT"));
    service->store();
    EXPECT_EQ(data.Stored(1, "TypeSystem").toString(), QStringLiteral("DECT"));

    // A field shown as a text longer than the box takes is cut in the box; passing through the box then
    // stores nothing (the cut text would overwrite the field). The conversion stands for any such text.
    model.moveFirst();
    ASSERT_EQ(data.Stored(0, "TypeSystem").toString(), QStringLiteral("GSM"));
    service->setConversion(
        [](const db::Value& value) { return value.toString() + QString(30, QLatin1Char('.')); },
        [](const QString& text) { return db::Value(text); });
    EXPECT_EQ(combo()->currentText(), QStringLiteral("GSM") + QString(22, QLatin1Char('.')));
    EXPECT_FALSE(service->userChanged());
    service->store();
    EXPECT_EQ(data.Stored(0, "TypeSystem").toString(), QStringLiteral("GSM"));
    service->setConversion({}, {});

    // A list without a text field has no text to bind.
    QComboBox list(&window);
    EXPECT_EQ(ErrorOf([&] { BindField(&list, model, QStringLiteral("TypeSystem")); }),
              QStringLiteral("A bound combo box must be editable."));
}

TEST_F(FieldBindingTest, ConvertsThroughItsHookAndRefusesWhatTheFieldCannotTake) {
    show();
    type(box("Text5"), QStringLiteral("1,5"));
    milliwatts->store();
    EXPECT_EQ(data.Stored(0, "Pnad"), db::Value(0.0015f)); // 1.5 mW in W, through float
    EXPECT_EQ(box("Text1_0")->text(), QStringLiteral("0.0015"));

    // Refused: the row keeps its value, the box its text, which still counts as typed.
    type(box("Text5"), QStringLiteral("a lot"));
    EXPECT_EQ(ErrorOf([&] { milliwatts->store(); }), QStringLiteral("Not a power in mW."));
    type(box("Text1_0"), QStringLiteral("4e40"));
    EXPECT_EQ(ErrorOf([&] { power->store(); }), QStringLiteral("Numeric field overflow in field 'Pnad'."));
    EXPECT_EQ(data.Stored(0, "Pnad"), db::Value(0.0015f));
    EXPECT_EQ(box("Text5")->text(), QStringLiteral("a lot"));
    EXPECT_TRUE(milliwatts->userChanged());
    EXPECT_EQ(data.table->editMode(), db::Recordset::EditMode::None);

    // The box takes no more than its field holds, and what it takes is stored whole.
    const QString typed(45, QLatin1Char('x'));
    type(box("Text29"), typed);
    EXPECT_EQ(box("Text29")->text(), typed.left(40));
    description->store();
    EXPECT_EQ(data.Stored(0, "Description").toString(), typed.left(40));
    type(box("Text29"), QString());
    QTest::keyClick(box("Text29"), Qt::Key_Backspace);
    description->store();
    EXPECT_TRUE(data.Stored(0, "Description").isNull()); // an emptied box stores Null
}

} // namespace
} // namespace vorlanta::ui
