/*
 * Answers the program's dialogs from a queue of prepared replies, so that a test runs without a
 * person. Every dialog method goes through next, which records what was shown and takes the front
 * reply; the method then turns that reply into its own result. One queue serves all kinds of
 * dialog, so replies must be queued in the order in which the dialogs open. A dialog that finds
 * the queue empty fails the test, except for plain OK messages when those are allowed.
 */
#include "support/ui/ScriptedUserDialogs.h"

#include <QPrinter>
#include <gtest/gtest.h>

#include "platform/Error.h"

namespace vorlanta::test {

// Catches dialogs that never opened: with three replies queued and two dialogs shown, one is left
// and the test fails. EXPECT is used because the ASSERT macros cannot stand in a destructor.
ScriptedUserDialogs::~ScriptedUserDialogs() {
    EXPECT_TRUE(replies_.empty()) << replies_.size() << " scripted dialog answer(s) were never asked for";
}

QStringList ScriptedUserDialogs::messages() const {
    QStringList texts;
    for (const Shown& s : shown_)
        if (s.kind == Shown::Kind::Message)
            texts << s.text;
    return texts;
}

// The dialog is recorded before its reply is looked at, so it is in the list even when nothing was
// queued or the reply is a failure. An empty result means that no reply was left, which is
// different from a queued Cancel.
std::optional<ScriptedUserDialogs::Reply> ScriptedUserDialogs::next(Shown::Kind kind, const QString& text,
                                                                    const QString& title,
                                                                    const QString& folder) {
    shown_.push_back({kind, text, title, folder});
    if (replies_.empty())
        return std::nullopt;
    // Handed out by swapping, so no copy of a variant that holds a QString is made (GCC's
    // maybe-uninitialized warning trips over that copy).
    std::optional<Reply> reply{std::in_place, Cancel{}};
    std::swap(*reply, replies_.front());
    replies_.pop_front();
    // The reply has already left the queue at this point, so a scripted failure is used up by one
    // dialog and the next one gets the reply behind it.
    if (const auto* failure = std::get_if<Fail>(&*reply))
        throw Error(failure->description);
    return reply;
}

ui::UserDialogs::Answer ScriptedUserDialogs::message(QWidget*, const QString& text, const QString& title,
                                                     Buttons buttons, Icon) {
    const auto reply = next(Shown::Kind::Message, text, title);
    if (!reply) {
        if (answerMessagesWithOk_ && buttons == Buttons::Ok)
            return Answer::Ok;
        ADD_FAILURE() << "unexpected message box: " << text.toStdString();
        // The test has failed by now, but the program still needs an answer to go on: the most
        // declining one that the buttons offer, or OK when that is the only button.
        return buttons == Buttons::Ok ? Answer::Ok
                                      : (buttons == Buttons::YesNo ? Answer::No : Answer::Cancel);
    }
    if (const auto* answer = std::get_if<Answer>(&*reply))
        return *answer;
    if (std::holds_alternative<Cancel>(*reply))
        return Answer::Cancel;
    ADD_FAILURE() << "message box answered with a text or colour: " << text.toStdString();
    return Answer::Cancel;
}

std::optional<QString> ScriptedUserDialogs::input(QWidget*, const QString& prompt, const QString& title,
                                                  const QString&) {
    const auto reply = next(Shown::Kind::Input, prompt, title);
    if (reply)
        if (const auto* textReply = std::get_if<QString>(&*reply))
            return *textReply;
    if (!reply)
        ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
    return std::nullopt;
}

std::optional<QString> ScriptedUserDialogs::openFile(QWidget*, const QString& title, const QString& folder,
                                                     const QString&) {
    const auto reply = next(Shown::Kind::OpenFile, title, title, folder);
    if (reply)
        if (const auto* path = std::get_if<QString>(&*reply)) {
            // Only a chosen path updates the remembered folder; a cancelled dialog leaves it as it
            // was.
            lastFolder().Remember(*path);
            return *path;
        }
    if (!reply)
        ADD_FAILURE() << "unexpected open-file dialog: " << title.toStdString();
    return std::nullopt;
}

std::optional<QString> ScriptedUserDialogs::saveFile(QWidget*, const QString& title, const QString& folder,
                                                     const QString&, const QString&) {
    const auto reply = next(Shown::Kind::SaveFile, title, title, folder);
    if (reply)
        if (const auto* path = std::get_if<QString>(&*reply)) {
            lastFolder().Remember(*path);
            return *path;
        }
    if (!reply)
        ADD_FAILURE() << "unexpected save-file dialog: " << title.toStdString();
    return std::nullopt;
}

std::optional<QColor> ScriptedUserDialogs::color(QWidget*, const QColor&) {
    const auto reply = next(Shown::Kind::Color, QString(), QString());
    if (reply)
        if (const auto* c = std::get_if<QColor>(&*reply))
            return *c;
    if (!reply)
        ADD_FAILURE() << "unexpected colour dialog";
    return std::nullopt;
}

bool ScriptedUserDialogs::print(QWidget*, QPrinter& printer, const QString& title) {
    const auto reply = next(Shown::Kind::Print, title, title);
    if (!reply) {
        ADD_FAILURE() << "unexpected print dialog";
        return false;
    }
    // A plain OK or Yes accepts and leaves the printer's settings as the caller made them.
    if (const auto* answer = std::get_if<Answer>(&*reply))
        return *answer == Answer::Ok || *answer == Answer::Yes;
    if (const auto* pdf = std::get_if<PrintToPdf>(&*reply)) {
        // Sends the output to a file, so the caller's printing code runs in full without a real
        // printer.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf->path);
        return true;
    }
    return false;
}

} // namespace vorlanta::test
