#include <QApplication>
#include <QCoreApplication>
#include <benchmark/benchmark.h>

// The window benchmarks need a QApplication. bench/window runs on the offscreen platform; bench/gl draws
// with OpenGL and so needs a display (Xvfb with Mesa), with contexts shared as the program's main does.
int main(int argc, char** argv) {
#ifdef VORLANTA_BENCH_OPENGL
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#else
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
