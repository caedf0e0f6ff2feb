#include "platform/TerminationSignals.h"
#include "support/TestMain.h"

#include <QSignalSpy>

#include <csignal>

// The signals that end a session come into the event loop as received(), and only there.
class TestTerminationSignals : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void signalsArriveInTheEventLoop_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void signalsArriveInTheEventLoop()
    {
        QFETCH(int, signalNumber);
        platform::TerminationSignals signals;
        QSignalSpy spy(&signals, &platform::TerminationSignals::received);
        QCOMPARE(::raise(signalNumber), 0);
        QCOMPARE(spy.size(), 0); // not from inside the handler
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().toInt(), signalNumber);
    }

    // nohup, or a shell's background job: the signal stays ignored, and the process lives.
    void anIgnoredSignalStaysIgnored()
    {
        std::signal(SIGHUP, SIG_IGN);
        {
            platform::TerminationSignals signals;
            QSignalSpy spy(&signals, &platform::TerminationSignals::received);
            QCOMPARE(::raise(SIGHUP), 0);
            QTest::qWait(200);
            QCOMPARE(spy.size(), 0);
        }
        std::signal(SIGHUP, SIG_DFL);
    }
};

QUILLPAD_TEST_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
