/*
 * Holds what the guard needs to report a failed handler, and turns the caught exception into a
 * message box over the window.
 */
#include "platform/ui/HandlerGuard.h"

#include "platform/Error.h"
#include "platform/ui/UserDialogs.h"

namespace vorlanta::ui {

// Link::run holds a strong reference while a handler runs, so this outlives a guard destroyed by
// that handler; window reads null once the widget is gone.
struct HandlerGuard::State {
    UserDialogs* dialogs;
    QPointer<QWidget> window;
    QString title;
};

HandlerGuard::HandlerGuard(UserDialogs& dialogs, QWidget* window, QString title)
    : state_(std::make_shared<const State>(State{&dialogs, window, std::move(title)})) {}

HandlerGuard::~HandlerGuard() = default;

QString HandlerGuard::MessageFor(std::exception_ptr failure) {
    return QStringLiteral("Error - ") + DescriptionOf(failure);
}

void HandlerGuard::Report(const State& state, std::exception_ptr failure) {
    try {
        state.dialogs->message(state.window.data(), MessageFor(failure), state.title,
                               UserDialogs::Buttons::Ok, UserDialogs::Icon::Critical);
    } catch (...) {
        // Nothing more can be told; the event loop must go on.
    }
}

} // namespace vorlanta::ui
