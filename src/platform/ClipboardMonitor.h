#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QMimeData;

// The system clipboard without waiting for the program that owns it.
//
// On X11 the clipboard's content stays with the program that copied it, and every question
// about it is a request to that program. Qt asks synchronously and waits up to five seconds a
// question, so a program that has stopped answering (stopped, busy, hung) would freeze the
// window on each look. Here a connection of the editor's own asks in the background and hears
// the answer in the event loop, and a paste waits at most about a second.
namespace platform {

// What the clipboard offers, as last learnt.
struct ClipboardOffer {
    bool offersText = false; // it offers text at all, empty text included
    bool hasText = false;    // its text up to the first NUL is not empty
};

class ClipboardMonitor : public QObject {
    Q_OBJECT

public:
    // The process's monitor, started on first use.
    static ClipboardMonitor& instance();
    ~ClipboardMonitor() override;

    ClipboardOffer offer() const { return m_offer; }
    // Asks the clipboard again; changed() follows once it has answered.
    void refresh();

    // When `data` is Qt's view of a clipboard or selection that another program owns: whether
    // it offers text, as last learnt (the clipboard) or assumed without asking (the selection,
    // which is not watched). Nothing for data of this program or of a drop.
    static std::optional<bool> otherProgramOffersText(const QMimeData* data);
    // When `data` is Qt's view of a clipboard or selection that another program owns: its text,
    // asked for with a bound of about a second; empty when the owner offers none or does not
    // answer in time. Nothing for data of this program or of a drop, which is read at once.
    static std::optional<QString> otherProgramText(const QMimeData* data);

Q_SIGNALS:
    // The clipboard's owner or content changed and offer() holds what it offers now.
    void changed();

private:
    ClipboardMonitor();
    void learn(ClipboardOffer offer);

    ClipboardOffer m_offer;
    // The connection that asks other programs; null where Qt's clipboard never waits for them
    // (no X11: the offscreen platform of the tests).
    class X11Selections;
    std::unique_ptr<X11Selections> m_x11;
};

} // namespace platform
