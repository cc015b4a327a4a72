#include <QApplication>
#include <QMainWindow>

#include "app/AppState.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vorlanta::AppState state;
    QMainWindow window;
    window.setObjectName(QStringLiteral("Form1"));
    window.setWindowTitle(QStringLiteral("Vorlanta"));
    window.show();
    return app.exec();
}
