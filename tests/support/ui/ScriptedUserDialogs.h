#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <variant>

#include "platform/ui/UserDialogs.h"

namespace vorlanta::test {

// The test double of UserDialogs: answers every dialog from a queue and records every message shown.
// A dialog with no scripted answer fails the test (and is answered with Cancel / No so the code returns).
class ScriptedUserDialogs : public ui::UserDialogs {
public:
    struct Shown {
        enum class Kind { Message, Input, OpenFile, SaveFile, Color, Print } kind;
        QString text; // message text, prompt or dialog title
        QString title;
        QString folder = {}; // the folder a file dialog was opened on
    };
    // One scripted answer: a button, a text (input box / file path), a colour, a cancel, or a failure of
    // the dialog itself, which throws vorlanta::Error with that description from the dialog call (to drive
    // the failure paths of the handler that showed it).
    struct Cancel {};
    struct Fail {
        QString description;
    };
    // The print dialog answered with OK after the user chose to print into a PDF file at path.
    struct PrintToPdf {
        QString path;
    };
    using Reply = std::variant<Answer, QString, QColor, Cancel, Fail, PrintToPdf>;

    ScriptedUserDialogs() = default;
    ~ScriptedUserDialogs() override;

    void push(Reply reply) { replies_.push_back(std::move(reply)); }
    // Message boxes answered with Ok / the default button without being scripted, for tests that only
    // look at what was shown.
    void setAnswerMessagesWithOk(bool on) { answerMessagesWithOk_ = on; }

    const std::vector<Shown>& shown() const { return shown_; }
    QStringList messages() const; // texts of the message boxes shown, in order
    bool allRepliesUsed() const { return replies_.empty(); }
    void clear() {
        shown_.clear();
        replies_.clear();
    }

    Answer message(QWidget* parent, const QString& text, const QString& title, Buttons buttons,
                   Icon icon) override;
    std::optional<QString> input(QWidget* parent, const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& folder,
                                    const QString& filter) override;
    std::optional<QString> saveFile(QWidget* parent, const QString& title, const QString& folder,
                                    const QString& filter, const QString& proposedName) override;
    std::optional<QColor> color(QWidget* parent, const QColor& initial) override;
    bool print(QWidget* parent, QPrinter& printer, const QString& title = QString()) override;

private:
    std::optional<Reply> next(Shown::Kind kind, const QString& text, const QString& title,
                              const QString& folder = QString());
    std::deque<Reply> replies_;
    std::vector<Shown> shown_;
    bool answerMessagesWithOk_ = false;
};

} // namespace vorlanta::test
