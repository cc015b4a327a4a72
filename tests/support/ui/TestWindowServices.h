#pragma once

#include <QLineEdit>
#include <QProgressBar>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <utility>
#include <vector>

#include "app/ui/Form1.h"
#include "platform/Text.h"
#include "platform/ui/WindowRegistry.h"
#include "program/AppState.h"
#include "program/ui/WindowServices.h"
#include "project/ProjectCommands.h"
#include "project/ProjectSession.h"

namespace vorlanta::test {

// A stand-in for the main window as the other windows reach it: a bare top-level widget in the main window's
// font, with the boxes a
// test gives it, the tab last brought to the front, and counts of the commands the windows started. Its
// project parts load embedded patterns only.
class FakeMainWindow : public ui::MainWindowAccess {
public:
    explicit FakeMainWindow(AppState& state) : state_(state), progress_(&widget_) {
        widget_.setObjectName(QStringLiteral("Form1"));
        widget_.setFont(ui::MainWindowFont());
    }

    QWidget& Widget() override { return widget_; }
    QLineEdit* Box(const QString& objectName) const override {
        return widget_.findChild<QLineEdit*>(objectName, Qt::FindDirectChildrenOnly);
    }
    bool ShowsProject() const override { return showsProject; }
    void ShowTab(int index) override { shownTab = index; }
    int ShownTab() const override { return shownTab; }
    void RebindShownTab(int) override { ++tabRebindings; }
    QString SelectedSourceCaption() const override { return selectedSourceCaption; }
    void SetSelectedSourceCaption(const QString& caption) override { selectedSourceCaption = caption; }
    int SelectedSourceRow() const override { return selectedSourceRow; }
    void SelectSourceRow(int position) override { selectedSourceRow = position; }
    void WriteSelectedSourceField(const QString& field, const QVariant& value) override {
        writtenFields.emplace_back(field, value);
    }
    void Recalculate() override { ++recalculations; }
    void RedrawGeometry() override { ++redraws; }
    void ReleaseLineResults() override { ++lineResultReleases; }
    bool BindLineResults() override {
        ++lineResultBindings;
        return false;
    }
    QProgressBar& RunProgress() override { return progress_; }
    QChar DecimalSeparator() const override { return QLatin1Char('.'); }
    std::vector<QWidget*> ProjectInputs() const override { return {}; }
    std::vector<QAction*> ProjectReplacingEntries() const override { return {}; }
    ProjectParts QuietProjectParts() override {
        return {state_.Totals,
                state_.CurrentPattern,
                state_.PatternTexts,
                state_.Limits,
                state_.Calculation,
                state_.Charts,
                state_.Settings.WorkingDirectory,
                state_.Settings.DatabasePassword,
                ToWindows1252(state_.Settings.PatternScrambleKey),
                {}};
    }
    void RecomputeEverySource() override { ++everySourceRecomputations; }

    // A box of the main window named objectName showing text.
    QLineEdit& AddBox(const QString& objectName, const QString& text = QString()) {
        auto* box = new QLineEdit(text, &widget_);
        box->setObjectName(objectName);
        return *box;
    }

    bool showsProject = false;
    int shownTab = -1;
    int tabRebindings = 0;
    QString selectedSourceCaption = QStringLiteral("Selected source");
    int selectedSourceRow = -1;
    int recalculations = 0;
    int redraws = 0;
    int lineResultReleases = 0;
    int lineResultBindings = 0;
    int everySourceRecomputations = 0;
    std::vector<std::pair<QString, QVariant>> writtenFields;

private:
    AppState& state_;
    QWidget widget_;
    QProgressBar progress_;
};

// The services a window receives, built from the test's state and dialogs with a fake main window, a
// registry and a project session of their own: what a window test needs in place of the main window.
struct TestWindowServices {
    TestWindowServices(AppState& state, ui::UserDialogs& dialogs)
        : session(state.Project), main(state), services{state, dialogs, windows, session, state.Runs, main} {}

    ui::WindowRegistry windows;
    ProjectSession session;
    FakeMainWindow main; // goes first, and the windows opened over it with it, while the session is open
    ui::WindowServices services;
};

} // namespace vorlanta::test
