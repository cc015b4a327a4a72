/*
 * Brings up the exposure limits chart through the main form's own click handler, then checks its
 * title, sizes, background and clipboard copy. A second test passes the window by and calls the
 * chart's drawing routine directly, once onto an image and once onto a PDF page. The form and the
 * tests share one AppState, so a limits setting changed by a test takes effect at the next click.
 */
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "app/ui/Form1.h"
#include "charts/ui/Form2.h"
#include "limits/ReferenceLevelChart.h"
#include "platform/gui/PainterCanvas.h"
#include "platform/ui/CanvasWidget.h"
#include "platform/ui/Twips.h"
#include "program/AppState.h"
#include "program/Settings.h"
#include "support/TempWorkingDirectory.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta::ui {
namespace {

class Form2Test : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<Form1>(state, dialogs);
        form->Form_Load({});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override { form.reset(); }
    // Looked up afresh on each call, because opening the chart again replaces the window and a
    // pointer kept from before would be stale.
    Form2* chart() const { return form->Windows().find<Form2>(QStringLiteral("Form2")); }

    test::TempWorkingDirectory tempHome;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    std::unique_ptr<Form1> form;
};

TEST_F(Form2Test, LimitsChartOpensResizesAndCopies) {
    form->exposure_limits_Click();
    Form2* window = chart();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::processEvents();
    EXPECT_EQ(window->ChartMode(), Form2::Mode::Limits);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ICNIRP Exposure Limits"));
    EXPECT_EQ(window->PictureTwips(), QSize(15100, 6050));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(255, 255, 192));
    test::SaveScreenshot(*window, QStringLiteral("Form2Limits.png"));

    window->resize(Twips(12000), Twips(6000));
    QApplication::processEvents();
    // The picture is 200 twips narrower than the 12000 asked for, and its height is 0.4 of its
    // width: 11800 x 0.4 = 4720.
    EXPECT_EQ(window->PictureTwips(), QSize(11800, 4720));
    auto* copy = window->findChild<QPushButton*>(QStringLiteral("Command3"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), QStringLiteral("Copy"));
    EXPECT_EQ(copy->x(), Twips(10500));

    // Emptied first, so that an image left by another program or test cannot pass for the copy.
    QApplication::clipboard()->clear();
    copy->click();
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), window->Picture()->image().size());

    // User limits: the caption names the file; a new window replaces the old one.
    state.Limits.UseIcnirpLimits = false;
    form->exposure_limits_Click();
    ASSERT_NE(chart(), nullptr);
    EXPECT_EQ(chart()->windowTitle(), QStringLiteral("User Defined Exposure Limits - ") +
                                          QString::fromStdString(state.Settings.WorkingDirectory.string()) +
                                          QStringLiteral("/UserLimits.def"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(Form2Test, ChartWritesToPngAndPdf) {
    const QString folder = QString::fromStdString(tempHome.path().string());
    QImage image(Twips(15100), Twips(6050), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the canvas, and with it the painting, before the image is saved.
        PainterCanvas canvas(image);
        RysLimity(canvas, 15100, 6050, state.Limits);
    }
    ASSERT_TRUE(image.save(QStringLiteral("ReferenceLevelChart.png")));
    QPdfWriter pdf(folder + QStringLiteral("/chart.pdf"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    {
        PainterCanvas canvas(pdf);
        RysLimity(canvas, 15100, 6050, state.Limits);
        // The writer is still alive when the file is read back, so the document must be complete
        // by the end of this block.
        canvas.Finish();
    }
    QFile written(folder + QStringLiteral("/chart.pdf"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5).startsWith("%PDF"));
}

} // namespace
} // namespace vorlanta::ui
