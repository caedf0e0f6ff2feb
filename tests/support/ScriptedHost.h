#pragma once

#include "platform/Host.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace testing {

// A host for tests: a person who answers message boxes from a queue, a fixed clock, a fixed
// screen and command line, and a process that records that it was asked to end.
class ScriptedHost final : public platform::Host {
public:
    struct Message {
        QString text;
        int style;
        QString title;
    };

    int messageBox(const QString& text, int style, const QString& title) override;
    // Answers from the queue; an empty queue cancels.
    platform::FileDialogAnswer fileDialog(const platform::FileDialogRequest& request) override;
    // Answers from the queues; an empty queue cancels.
    std::optional<std::uint32_t> colorDialog() override;
    bool printDialog() override;
    // Records the text, or fails as a missing printer does.
    bool printerPrint(const QString& text) override;
    // Answers from the queue; an empty queue answers.
    bool spoolerAnswers() override;
    QString commandLine() const override { return commandLineText; }
    QString appFolder() const override { return appFolderPath; }
    QString exePath() const override
    {
        return executableKnown ? appFolderPath + QStringLiteral("/quillpad") : QString();
    }
    QString dataHome() const override { return dataHomePath; }
    QString configHome() const override { return configHomePath; }
    QString stateHome() const override { return stateHomePath; }
    void startRecoveringEditor(const QString& recoveryName) override
    {
        recoveringEditors.append(recoveryName);
    }
    QString handedOverRecovery() const override { return handedOverRecoveryName; }
    void openWithDesktop(const QString& path) override { openedWithDesktop.append(path); }
    QDateTime now() const override { return clock; }
    QSizeF screenSize() const override { return screen; }
    void endProcess() override { ++endProcessCalls; }

    // Puts everything back as a new test expects it.
    void reset();

    // Answers for the next message boxes, in order; an empty queue answers the default button.
    QQueue<int> messageAnswers;
    QList<Message> messages;
    QQueue<platform::FileDialogAnswer> dialogAnswers;
    QList<platform::FileDialogRequest> dialogs;
    QQueue<std::optional<std::uint32_t>> colorAnswers;
    int colorDialogs = 0;
    QQueue<bool> printDialogAnswers;
    int printDialogs = 0;
    bool printerReady = true;
    QQueue<bool> spoolerReplies;
    QStringList printed;
    QString commandLineText;
    // The program folder: a new empty folder for every test, so that the settings file one test
    // leaves is never read by the next and never lands outside the tests' own folders.
    std::shared_ptr<QTemporaryDir> programFolder = std::make_shared<QTemporaryDir>();
    QString appFolderPath = programFolder->path();
    // False: the executable's path cannot be known (as when /proc is not mounted).
    bool executableKnown = true;
    // Empty: no desktop folders, so code under test writes nothing outside the test's folder.
    QString dataHomePath;
    QString configHomePath;
    QString stateHomePath;
    QStringList openedWithDesktop;
    QStringList recoveringEditors;
    QString handedOverRecoveryName;
    QDateTime clock{QDate(2009, 5, 14), QTime(6, 8, 9)};
    QSizeF screen{15360, 11520}; // 1024 x 768 pixels
    int endProcessCalls = 0;
};

// The scripted host installed for the running test program.
ScriptedHost& scriptedHost();

} // namespace testing
