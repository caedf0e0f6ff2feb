#pragma once

#include "platform/Host.h"

#include <QStringList>

namespace platform {

// The real world: Qt's message boxes and dialogs, the default printer, the system clock, the
// screen, the process.
class QtHost final : public Host {
public:
    // The arguments that followed the program's name.
    explicit QtHost(const QStringList& arguments);

    int messageBox(const QString& text, int style, const QString& title) override;
    FileDialogAnswer fileDialog(const FileDialogRequest& request) override;
    std::optional<std::uint32_t> colorDialog() override;
    bool printDialog() override;
    bool printerPrint(const QString& text) override;
    bool spoolerAnswers() override;
    QString commandLine() const override;
    QString appFolder() const override;
    QString exePath() const override;
    QString dataHome() const override;
    QString configHome() const override;
    QString stateHome() const override;
    void startRecoveringEditor(const QString& recoveryName) override;
    QString handedOverRecovery() const override;
    void openWithDesktop(const QString& path) override;
    QDateTime now() const override;
    QSizeF screenSize() const override;
    void endProcess() override;
    // Whether the process was asked to end: an end asked for while the start-up sequence still
    // runs (a signal during its message box, say) must keep the event loop from starting at all.
    bool endRequested() const { return m_endRequested; }

private:
    bool m_endRequested = false;
    QString m_commandLine;
    QString m_handedOverRecovery;
};

} // namespace platform
