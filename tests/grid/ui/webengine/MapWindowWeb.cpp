// The map window's page in a real web view: nothing reaches the network (every request but a local file
// is blocked), and a stand-in for the map interface, injected before the page's own scripts run, counts
// what the page draws.

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

#include "app/ui/Form1.h"
#include "app/ui/Form1Controls.h"
#include "grid/GridFixture.h"
#include "grid/ui/Form11.h"
#include "grid/ui/Form6.h"
#include "program/AppState.h"
#include "project/ui/ProjectPresenter.h"
#include "support/TempWorkingDirectory.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta::ui {
namespace {

class LocalOnly : public QWebEngineUrlRequestInterceptor {
public:
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (info.requestUrl().scheme() != QLatin1String("file"))
            info.block(true);
    }
};

const char* const kStub = R"(
window.__drawn = {markers: 0, polylines: 0, bounds: null};
window.google = {maps: {
  OverlayView: function() {},
  Map: function(element, options) { this.getZoom = function() { return options.zoom; }; },
  LatLng: function(lat, lng) { this.lat = lat; this.lng = lng; },
  LatLngBounds: function(sw, ne) {
    window.__drawn.bounds = [sw.lat, sw.lng, ne.lat, ne.lng];
    this.getSouthWest = function() { return sw; };
    this.getNorthEast = function() { return ne; };
  },
  Marker: function() { window.__drawn.markers++; },
  Polyline: function() { window.__drawn.polylines++; },
  MarkerImage: function() {},
  Point: function() {},
  MapTypeId: {ROADMAP: "roadmap"}
}};
google.maps.OverlayView.prototype.setMap = function(map) {};
)";

// The main window over the worked grid project with a map key, the grid window opened from it and its
// run done: what a user has before "View in Google Maps".
void OpenWorkedGridRun(const test::TempWorkingDirectory& home, AppState& state,
                       test::ScriptedUserDialogs& dialogs, std::unique_ptr<Form1>& form, Form6*& grid) {
    test::WorkedGridProject().Write(home.path() / "Site.exp", state.Settings.DatabasePassword);
    state.Map.Key = QStringLiteral("test-key");
    form = std::make_unique<Form1>(state, dialogs);
    form->Form_Load({});
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    dialogs.setAnswerMessagesWithOk(true);
    dialogs.push(QString::fromStdString((home.path() / "Site.exp").string()));
    form->eOpen_Click();
    dialogs.clear();
    dialogs.setAnswerMessagesWithOk(false);
    QTest::mouseClick(form->Controls().Command3, Qt::LeftButton);
    grid = form->Windows().find<Form6>(QStringLiteral("Form6"));
    ASSERT_TRUE(grid);
    QTest::mouseClick(grid->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
}

class MapWindowWeb : public ::testing::Test {
protected:
    void SetUp() override {
        QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(&interceptor);
        QWebEngineProfile::defaultProfile()->scripts()->clear();
        OpenWorkedGridRun(home, state, dialogs, form, grid);
    }
    void TearDown() override {
        if (form)
            form->Project().Session().MarkSaved();
        form.reset();
        QWebEngineProfile::defaultProfile()->scripts()->clear();
        QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(nullptr);
    }
    void injectStub() {
        QWebEngineScript stub;
        stub.setName(QStringLiteral("map interface stand-in"));
        stub.setSourceCode(QString::fromLatin1(kStub));
        stub.setInjectionPoint(QWebEngineScript::DocumentCreation);
        stub.setWorldId(QWebEngineScript::MainWorld);
        QWebEngineProfile::defaultProfile()->scripts()->insert(stub);
    }
    // Exports the map and waits for the map window's page to finish loading; the window.
    Form11* exportAndLoad(int loadsBefore = 0) {
        QTest::mouseClick(grid->findChild<QPushButton*>(QStringLiteral("Command6")), Qt::LeftButton);
        Form11* map = form->Windows().find<Form11>(QStringLiteral("Form11"));
        if (!map || !map->View())
            return nullptr;
        QSignalSpy loaded(map->View(), &QWebEngineView::loadFinished);
        if (loadsBefore == 0 || loaded.count() == 0)
            loaded.wait(20000);
        QTest::qWait(300); // the page's own check for the map interface answers
        return map;
    }
    QJsonObject drawn(Form11* map) {
        QJsonObject result;
        bool done = false;
        map->View()->page()->runJavaScript(
            QStringLiteral("JSON.stringify(window.__drawn)"), [&](const QVariant& v) {
                result = QJsonDocument::fromJson(v.toString().toUtf8()).object();
                done = true;
            });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
        return result;
    }

    LocalOnly interceptor;
    test::TempWorkingDirectory home;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    std::unique_ptr<Form1> form;
    Form6* grid = nullptr;
};

TEST_F(MapWindowWeb, PageDrawsMarkersLinesAndTheOverlayBounds) {
    injectStub();
    grid->findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(false);
    Form11* map = exportAndLoad();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->MapMessage(), QString());
    QJsonObject plain = drawn(map);
    EXPECT_EQ(plain.value(QStringLiteral("markers")).toInt(), 2);
    EXPECT_EQ(plain.value(QStringLiteral("polylines")).toInt(), 0);
    const double szer = 360.0 / 400750 * 0.2;
    const double szer1 = 360.0 / 400750 / 0.62282872596134 * 0.2;
    const QJsonArray bounds = plain.value(QStringLiteral("bounds")).toArray();
    ASSERT_EQ(bounds.size(), 4);
    EXPECT_NEAR(bounds[0].toDouble(), 51.477 - szer / 2, 1e-12);
    EXPECT_NEAR(bounds[1].toDouble(), -szer1 / 2, 1e-12);
    EXPECT_NEAR(bounds[2].toDouble(), 51.477 + szer / 2, 1e-12);
    EXPECT_NEAR(bounds[3].toDouble(), szer1 / 2, 1e-12);
    test::SaveScreenshot(*map, QStringLiteral("Form11_Stub.png"));

    // A second export reloads the open window: now with grid lines.
    grid->findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
    QSignalSpy reloaded(map->View(), &QWebEngineView::loadFinished);
    QTest::mouseClick(grid->findChild<QPushButton*>(QStringLiteral("Command6")), Qt::LeftButton);
    ASSERT_TRUE(reloaded.wait(20000));
    EXPECT_EQ(form->Windows().find<Form11>(QStringLiteral("Form11")), map);
    const QJsonObject ticked = drawn(map);
    EXPECT_EQ(ticked.value(QStringLiteral("polylines")).toInt(), 35);
    EXPECT_EQ(ticked.value(QStringLiteral("markers")).toInt(), 34);
}

TEST_F(MapWindowWeb, WithoutTheMapInterfaceTheWindowSaysSo) {
    Form11* map = exportAndLoad();
    ASSERT_TRUE(map);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !map->MapMessage().isEmpty(); }, 10000));
    EXPECT_EQ(map->MapMessage(), Form11::UnreachableMessage());
}

// Run as root, the web engine ends the whole process when its sandbox is on. This test program turns the
// sandbox off for its own web views (the test main), so the case runs in a child: this binary again, only
// the child's test, with the sandbox switch taken out of its environment. The child must live to report.
constexpr char kChildVariable[] = "VORLANTA_TEST_WEB_SANDBOX_ON";

TEST(MapWindowAsRoot, TheWindowSaysSoAndTheProgramLives) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only a process run as root meets this";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    QString flags = environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    flags.remove(QRegularExpression(QStringLiteral("(^|\\s)-{1,2}no-sandbox(=\\S*)?(?=\\s|$)")));
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), flags);
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=MapWindowAsRootChild.*")});
    ASSERT_TRUE(child.waitForStarted(20000));
    const bool finished = child.waitForFinished(120000);
    if (!finished)
        child.kill();
    const QString output = QString::fromLocal8Bit(child.readAll());
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[       OK ] MapWindowAsRootChild.NoWebViewAndAMessage")))
        << output.toStdString();
}

// The child's case: the real window as a user reaches it, with a map key and the sandbox on.
TEST(MapWindowAsRootChild, NoWebViewAndAMessage) {
    if (!qEnvironmentVariableIsSet(kChildVariable))
        GTEST_SKIP() << "run by MapWindowAsRoot in a process of its own";
    ASSERT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));
    test::TempWorkingDirectory home;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    std::unique_ptr<Form1> form;
    Form6* grid = nullptr;
    OpenWorkedGridRun(home, state, dialogs, form, grid);
    if (HasFatalFailure())
        return;
    QTest::mouseClick(grid->findChild<QPushButton*>(QStringLiteral("Command6")), Qt::LeftButton);
    Form11* map = form->Windows().find<Form11>(QStringLiteral("Form11"));
    ASSERT_TRUE(map);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(map));
    QTest::qWait(500); // time for anything the window started to end the process
    EXPECT_FALSE(map->View());
    EXPECT_FALSE(map->findChild<QWebEngineView*>());
    EXPECT_EQ(map->MapMessage(),
              QStringLiteral("Map not available: the map cannot be shown when the program runs as root."));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    test::SaveScreenshot(*map, QStringLiteral("Form11_Root.png"));
    form->Project().Session().MarkSaved();
}

} // namespace
} // namespace vorlanta::ui
