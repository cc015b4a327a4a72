#include <QApplication>
#include <QCoreApplication>
#include <cstring>
#include <gtest/gtest.h>

// The map window's tests: a real web view, so a display (Xvfb) and OpenGL contexts shared across the
// application, which must be set before the application is made. Listing the tests needs neither.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) {
            ::testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS();
        }
    }
    // The tests run as root on CI, where the web engine's sandbox cannot start; only tests turn it off.
    // The case of a program run as root with the sandbox on runs in a child that keeps it on.
    if (!qEnvironmentVariableIsSet("VORLANTA_TEST_WEB_SANDBOX_ON"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
