/*
 * Keeps named windows in order of registration, behind pointers that turn null when a window dies.
 * An event filter and the destroyed signal both lead to forget, as does a deleting close. Lookups
 * skip null entries, which stay listed until forget next sweeps.
 */
#include "platform/ui/WindowRegistry.h"

#include <QEvent>
#include <algorithm>

namespace vorlanta::ui {

void WindowRegistry::add(const QString& name, QWidget& window) {
    // A free name gives null, which forget ignores; adding a known window again moves it to the
    // end.
    forget(find(name));
    forget(&window); // one name per window
    entries_.push_back({name, &window});
    window.installEventFilter(this);
    connect(&window, &QObject::destroyed, this, [this](QObject* gone) { forget(gone); });
}

QWidget* WindowRegistry::find(const QString& name) const {
    for (const Entry& entry : entries_)
        if (entry.name == name && entry.window)
            return entry.window;
    return nullptr;
}

QStringList WindowRegistry::names() const {
    QStringList result;
    for (const Entry& entry : entries_)
        if (entry.window)
            result << entry.name;
    return result;
}

void WindowRegistry::forget(const QObject* window) {
    if (!window)
        return;
    // Qt clears a QPointer before it emits destroyed, so a dying window's entry matches by its
    // null pointer, not its address.
    const auto gone = [window](const Entry& entry) { return !entry.window || entry.window == window; };
    const auto first = std::remove_if(entries_.begin(), entries_.end(), gone);
    for (auto it = first; it != entries_.end(); ++it)
        if (it->window) {
            it->window->removeEventFilter(this);
            disconnect(it->window, &QObject::destroyed, this, nullptr);
        }
    entries_.erase(first, entries_.end());
}

bool WindowRegistry::eventFilter(QObject* watched, QEvent* event) {
    // A window that deletes itself when it closes is hidden by its closing, just before it is handed over
    // for deletion: from then on it counts as gone, so that no one shows it again.
    if (event->type() == QEvent::Hide) {
        const auto* window = static_cast<QWidget*>(watched);
        // Minimising can also send Hide, but isVisible stays true then, so the window stays
        // registered.
        if (!window->isVisible() && window->testAttribute(Qt::WA_DeleteOnClose))
            forget(window);
    }
    return false;
}

bool WindowRegistry::closeWindow(const QString& name, bool andDelete) {
    const QPointer<QWidget> window = find(name);
    if (!window)
        return true;
    if (!window->close())
        return false;
    if (window && andDelete) {
        // Deletion waits for the event loop; unless the name is freed now, rebuild would find the
        // old window again.
        forget(window);
        window->deleteLater();
    }
    return true;
}

void WindowRegistry::closeAll(const QStringList& first) {
    // Closing can erase from entries_ through the filter, so the closing loop runs over a copy.
    // With a, b, c registered and b in first, the order is b, a, c.
    std::vector<QPointer<QWidget>> order;
    for (const QString& name : first)
        if (QWidget* window = find(name))
            order.emplace_back(window);
    for (const Entry& entry : entries_)
        if (entry.window && std::find(order.begin(), order.end(), entry.window) == order.end())
            order.push_back(entry.window);
    for (const QPointer<QWidget>& window : order)
        if (window && window->isVisible())
            window->close();
}

void WindowRegistry::bringToFront(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace vorlanta::ui
