#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace vorlanta::ui {

// The program's windows other than the main window, by their program names ("Form4", "frmAbout"): made on
// first use, brought to the front when asked for again, rebuilt where a window is built anew at every
// opening, and closed together when the program ends. The registry owns no window: a window is owned by
// its Qt parent (the main window) or deletes itself when it closes. It forgets a window as soon as the
// window is destroyed, or hidden while it deletes itself on closing (Qt::WA_DeleteOnClose), which is how
// such a window closes for good; a window that only hides when it closes stays registered, and is shown
// again as it was.
class WindowRegistry : public QObject {
    Q_OBJECT
public:
    WindowRegistry() = default;

    // Registers window under name, in place of any other window of that name.
    void add(const QString& name, QWidget& window);

    // The registered window of that name; nullptr when there is none (or it is of another type).
    QWidget* find(const QString& name) const;
    template <class W> W* find(const QString& name) const { return qobject_cast<W*>(find(name)); }

    // The registered window of that name, else a new one from make (a callable that returns a new W*),
    // registered.
    template <class W, class Make> W& obtain(const QString& name, Make make) {
        if (W* window = find<W>(name))
            return *window;
        W* window = make();
        add(name, *window);
        return *window;
    }

    // obtain, then shown, raised above the other windows and activated.
    template <class W, class Make> W& show(const QString& name, Make make) {
        W& window = obtain<W>(name, make);
        bringToFront(window);
        return window;
    }

    // A new window from make in place of the registered one, which is closed and deleted first; shown,
    // raised and activated. When the registered window refuses to close, it stays and is brought to the
    // front instead.
    template <class W, class Make> W& rebuild(const QString& name, Make make) {
        if (!closeWindow(name, /*andDelete=*/true)) {
            if (W* window = find<W>(name)) {
                bringToFront(*window);
                return *window;
            }
        }
        return show<W>(name, make);
    }

    // Closes the registered window of that name (a window that only hides stays registered); false when it
    // refused to close, true when there is none.
    bool close(const QString& name) { return closeWindow(name, false); }

    // Closes every registered window that is shown: first those named in `first`, in that order, then the
    // others in the order they were registered. A window may take others with it as it closes; a window
    // that is gone by its turn is passed over.
    void closeAll(const QStringList& first = {});

    // The names of the registered windows, in the order they were registered.
    QStringList names() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QString name;
        QPointer<QWidget> window;
    };
    bool closeWindow(const QString& name, bool andDelete);
    void forget(const QObject* window);
    static void bringToFront(QWidget& window);

    std::vector<Entry> entries_;
};

} // namespace vorlanta::ui
