#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// SIGTERM, SIGHUP and SIGINT, taken into the event loop: they come when a session is torn down,
// the terminal that started the editor is closed, or Ctrl+C is pressed in it, and their default
// action would end the editor with the person's text. The handler only writes the signal's
// number into a pipe (nothing else is safe inside a signal handler); the loop reads it and
// emits received(). A signal that was ignored when the editor started stays ignored: nohup and
// the background jobs of a shell ask for that. One instance in a process.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    TerminationSignals();
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

Q_SIGNALS:
    void received(int signalNumber);

private:
    void readPipe();

    int m_readEnd = -1;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace platform
