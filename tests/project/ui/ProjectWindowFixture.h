#pragma once

// A started main window with a project written by the test's builder and opened through "Open ...", for
// the tests of what the window shows of the open project.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

#include "app/ui/Form1.h"
#include "platform/ui/RecordsetTableModel.h"
#include "program/AppState.h"
#include "project/ui/ProjectPresenter.h"
#include "support/TempWorkingDirectory.h"
#include "support/builders/ProjectBuilder.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta::ui::test_support {

// The worked example as a builder source: 100 W at 100 MHz, 0 dBd, no losses, antenna 2 m high and 1 m
// large at (0, 0), typed factors Hfi 0 and Vteta 1, its point 100 m along the line from (0, 0) towards
// (0, 1) at the line's height of 2 m. EIRP 164 W, E = 7.04 * sqrt(164 / 1.64) / R = 70.4 / R V/m.
inline test::SourceSpec& WorkedExampleSource(test::SourceSpec& source) {
    for (const auto& [field, value] :
         std::initializer_list<std::pair<const char*, float>>{{"Pnad", 100.0f},
                                                              {"Fnad", 100.0f},
                                                              {"TluJed", 0.0f},
                                                              {"DlugFid", 0.0f},
                                                              {"TluDod", 0.0f},
                                                              {"ZyskMax", 0.0f},
                                                              {"hant", 2.0f},
                                                              {"MaxSizeAntenna", 1.0f},
                                                              {"OdlPoziom", 100.0f},
                                                              {"OdlX", 0.0f},
                                                              {"OdlY", 0.0f},
                                                              {"Azymut", 0.0f},
                                                              {"Hfi", 0.0f},
                                                              {"Vteta", 1.0f}})
        source.Set(field, value);
    return source;
}

inline test::ProjectBuilder& WorkedExampleLine(test::ProjectBuilder& builder) {
    builder.SetGeneral("PointHeight", 2.0f)
        .SetGeneral("Pkt1X", 0.0f)
        .SetGeneral("Pkt1Y", 0.0f)
        .SetGeneral("Pkt2X", 0.0f)
        .SetGeneral("Pkt2Y", 1.0f);
    return builder;
}

class ProjectWindowTest : public ::testing::Test {
protected:
    void SetUp() override { start({}); }
    void start(const QStringList& arguments) {
        form.reset();
        form = std::make_unique<Form1>(state, dialogs);
        form->Form_Load(arguments);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override {
        if (form)
            form->Project().Session().MarkSaved();
        form.reset();
    }

    std::filesystem::path file(const char* name) const {
        return state.Settings.WorkingDirectory / std::filesystem::u8path(name);
    }
    // Writes the project and opens it through the menu item, as the user does.
    void open(const test::ProjectBuilder& builder, const char* name = "Site.exp") {
        builder.Write(file(name), state.Settings.DatabasePassword);
        dialogs.push(QString::fromStdString(file(name).string()));
        form->Controls().eOpen->trigger();
        ASSERT_TRUE(session().IsOpen()) << dialogs.messages().join(QStringLiteral(" / ")).toStdString();
    }

    template <class W = QWidget> W* control(const QString& name) const {
        if (W* found = form->centralWidget()->findChild<W*>(name))
            return found;
        throw std::runtime_error("no control named " + name.toStdString());
    }
    QLineEdit* box(const QString& name) const { return control<QLineEdit>(name); }
    QString text(const char* name) const { return box(QString::fromLatin1(name))->text(); }
    QLabel* label(const char* name) const { return control<QLabel>(QString::fromLatin1(name)); }
    QTabWidget* tabs() const { return form->Controls().SSTab1; }
    QTableView* grid(const char* name) const { return control<QTableView>(QString::fromLatin1(name)); }
    RecordsetTableModel& sources() const { return form->Project().SourcesModel(); }
    RecordsetTableModel& linePoints() const { return form->Project().LineResultsModel(); }
    ProjectSession& session() const { return form->Project().Session(); }
    QWidget* focused() const { return QApplication::focusWidget(); }

    // Clicks the tab as the user does.
    void clickTab(int tab) {
        QTabBar* bar = tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        ASSERT_EQ(form->ShownTab(), tab);
    }
    // Clicks into the box, replaces its text by typing and presses Enter.
    void typeInto(const QString& name, const QString& typed) {
        QLineEdit* target = box(name);
        QTest::mouseClick(target, Qt::LeftButton);
        ASSERT_EQ(focused(), target) << name.toStdString();
        target->selectAll();
        QTest::keyClick(target, Qt::Key_Backspace);
        QTest::keyClicks(target, typed);
        QTest::keyClick(target, Qt::Key_Return);
    }
    // Clicks the name cell of a row of a grid.
    void clickRow(QTableView* view, int row, int column = 0) {
        const QRect rect = view->visualRect(view->model()->index(row, column));
        ASSERT_TRUE(rect.isValid()) << "row " << row << " column " << column << " not shown";
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }
    db::Value field(const char* name) const { return session().Field(QString::fromLatin1(name)); }

    test::TempWorkingDirectory home;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    std::unique_ptr<Form1> form;
};

} // namespace vorlanta::ui::test_support
