#pragma once

#include "platform/VolumeMonitor.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;

// The small question a server asks before it lets us in: name, domain and password as the
// server wants them, or a guest login where it allows one. The password goes back to the caller
// only, never into a log or a file.
class ServerPasswordDialog : public QDialog
{
    Q_OBJECT
public:
    ServerPasswordDialog(const VolumeMonitor::PasswordRequest &request, QWidget *parent = nullptr);

    VolumeMonitor::Credentials credentials() const;

    // Shows the dialog (window-modal on parent) and replies once: none when cancelled.
    static void ask(QWidget *parent, const VolumeMonitor::PasswordRequest &request,
                    std::function<void(std::optional<VolumeMonitor::Credentials>)> reply);

private:
    QLineEdit *m_userName = nullptr;
    QLineEdit *m_domain = nullptr;
    QLineEdit *m_password = nullptr;
    QCheckBox *m_anonymous = nullptr;
};
