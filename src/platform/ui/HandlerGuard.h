#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <memory>
#include <utility>

namespace vorlanta::ui {

class UserDialogs;

// Runs the handlers that the toolkit calls (signal connections, event filters), so that no failure
// reaches the event loop: a failure that a handler leaves unhandled is shown to the user as "Error - " and
// its description (the text of a vorlanta::Error) in a message box over the window, and the window goes on
// working.
//
// A window holds its guard as a member. Slots and filters made from it run their handlers only while that
// member lives, so that no handler meets a window that is half destroyed: its controls, which may still
// send signals and events as they go, are deleted after its members.
class HandlerGuard {
    struct State;

public:
    // Messages go through dialogs, over window, with the given title (empty: the program's name).
    HandlerGuard(UserDialogs& dialogs, QWidget* window, QString title = QString());
    ~HandlerGuard();
    HandlerGuard(const HandlerGuard&) = delete;
    HandlerGuard& operator=(const HandlerGuard&) = delete;

    // The guard as the objects hold it that run handlers later: it runs nothing once the guard is gone.
    class Link {
    public:
        // Runs handler; false when it failed (the message has been shown then) or the guard is gone.
        template <class F> bool run(F&& handler) const {
            const std::shared_ptr<const State> state = state_.lock();
            if (!state)
                return false;
            try {
                std::forward<F>(handler)();
                return true;
            } catch (...) {
                Report(*state, std::current_exception());
                return false;
            }
        }

    private:
        friend class HandlerGuard;
        explicit Link(std::weak_ptr<const State> state) : state_(std::move(state)) {}
        std::weak_ptr<const State> state_;
    };

    Link link() const { return Link(state_); }

    // Runs handler; false when it failed (the message has been shown then).
    template <class F> bool run(F&& handler) const { return link().run(std::forward<F>(handler)); }

    // A slot for connect() that runs handler through the guard, with the signal's first arguments of the
    // types Args (none: the signal's arguments are not passed on).
    template <class... Args, class F> auto slot(F handler) const {
        return [link = link(), handler = std::move(handler)](Args... args) {
            link.run([&] { handler(args...); });
        };
    }

    // "Error - " and the description of the failure.
    static QString MessageFor(std::exception_ptr failure);

private:
    static void Report(const State& state, std::exception_ptr failure);

    std::shared_ptr<const State> state_;
};

} // namespace vorlanta::ui
