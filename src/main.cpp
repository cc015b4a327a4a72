#include <QApplication>
#include <QTimer>

#include "app/ui/Form1.h"
#include "platform/ui/QtUserDialogs.h"
#include "program/AppState.h"
#include "program/StartUp.h"

// The start: the process-wide state, the main window with its load handler, the splash over it, then the
// event loop. Problems the start-up worked around are told once the main window is up.
int main(int argc, char** argv) {
    // The map window's web view shares OpenGL contexts with the program's other views; this must be set
    // before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Vorlanta"));

    vorlanta::AppState state;
    vorlanta::ui::QtUserDialogs dialogs;
    vorlanta::ui::Form1 form1(state, dialogs);
    const QStringList problems = form1.Form_Load(vorlanta::ProgramArguments(app.arguments()));
    form1.show();
    form1.ShowSplash();
    if (!problems.isEmpty())
        QTimer::singleShot(0, &form1, form1.Guard().slot([&form1, &dialogs, problems] {
            dialogs.message(&form1, problems.join(QStringLiteral("\n\n")), form1.windowTitle(),
                            vorlanta::ui::UserDialogs::Buttons::Ok, vorlanta::ui::UserDialogs::Icon::Warning);
        }));
    return app.exec();
}
