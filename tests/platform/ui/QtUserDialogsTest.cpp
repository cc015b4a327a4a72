/*
 * Checks the dialogs built on Qt: the translation of file filters, and real message boxes answered
 * by simulated key presses. The filter test is a plain text comparison, while the others need a
 * running application, because message() returns only after its box is closed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/ui/QtUserDialogs.h"

namespace vorlanta::ui {
namespace {

TEST(QtUserDialogs, FiltersBecomeQtFilters) {
    struct Case {
        const char* program;
        const char* qt;
    };
    // Descriptions and patterns alternate between the bars. "CSV file - CSV|*.csv|All files|*.*"
    // makes two pairs, joined by ";;", and a semicolon between patterns becomes a blank. A lone
    // "*.msi" has no description and stays as it is.
    for (const Case& c : {
             Case{"File project - EXP|*.exp", "File project - EXP (*.exp)"},
             Case{"CSV file - CSV|*.csv|All files|*.*", "CSV file - CSV (*.csv);;All files (*.*)"},
             Case{"Patterns|*.vlp;*.vl3", "Patterns (*.vlp *.vl3)"},
             Case{"*.msi", "*.msi"},
             Case{"", ""},
         }) {
        EXPECT_EQ(QtFileDialogFilter(QString::fromLatin1(c.program)), QString::fromLatin1(c.qt)) << c.program;
    }
}

TEST(QtUserDialogs, EnterAnswersTheSafeDefault) {
    QtUserDialogs dialogs;
    struct Case {
        UserDialogs::Buttons buttons;
        UserDialogs::Answer answer;
    };
    for (const Case& c : {Case{UserDialogs::Buttons::YesNo, UserDialogs::Answer::No},
                          Case{UserDialogs::Buttons::YesNoCancel, UserDialogs::Answer::Cancel},
                          Case{UserDialogs::Buttons::Ok, UserDialogs::Answer::Ok}}) {
        // Queued before message() is called, because that call blocks; the timer fires inside the
        // box's own event loop.
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(dialogs.message(nullptr, QStringLiteral("File exists. Overwrite ?"),
                                  QStringLiteral("New file"), c.buttons, UserDialogs::Icon::Critical),
                  c.answer);
    }
}

TEST(QtUserDialogs, MessagesShowNamesAsTyped) {
    QtUserDialogs dialogs;
    const QString text = QStringLiteral("Source <b>FM</b> not found!");
    QString shown;
    QTimer::singleShot(0, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                if (label->textFormat() == Qt::PlainText)
                    shown = label->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    dialogs.message(nullptr, text);
    EXPECT_EQ(shown, text) << "the text was taken as markup";
}

} // namespace
} // namespace vorlanta::ui
