#include "sidebar/ServerPasswordDialog.h"

#include "platform/L10n.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ServerPasswordDialog::ServerPasswordDialog(const VolumeMonitor::PasswordRequest &request, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(L10n::text(QStringLiteral("sidebar.connect.passwordTitle")));
    auto *layout = new QVBoxLayout(this);
    auto *message = new QLabel(request.message, this);
    message->setWordWrap(true);
    message->setTextFormat(Qt::PlainText);
    layout->addWidget(message);
    auto *form = new QFormLayout;
    if (request.needsUserName) {
        m_userName = new QLineEdit(request.defaultUser, this);
        form->addRow(L10n::text(QStringLiteral("sidebar.connect.userName")), m_userName);
    }
    if (request.needsDomain) {
        m_domain = new QLineEdit(request.defaultDomain, this);
        form->addRow(L10n::text(QStringLiteral("sidebar.connect.domain")), m_domain);
    }
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(L10n::text(QStringLiteral("common.password")), m_password);
    layout->addLayout(form);
    if (request.anonymousAllowed) {
        m_anonymous = new QCheckBox(L10n::text(QStringLiteral("sidebar.connect.guest")), this);
        layout->addWidget(m_anonymous);
    }
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(L10n::text(QStringLiteral("common.connect")), QDialogButtonBox::AcceptRole);
    buttons->addButton(L10n::text(QStringLiteral("common.cancel")), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

VolumeMonitor::Credentials ServerPasswordDialog::credentials() const
{
    VolumeMonitor::Credentials answer;
    answer.userName = m_userName ? m_userName->text() : QString();
    answer.domain = m_domain ? m_domain->text() : QString();
    answer.password = m_password->text();
    answer.anonymous = m_anonymous && m_anonymous->isChecked();
    return answer;
}

void ServerPasswordDialog::ask(QWidget *parent, const VolumeMonitor::PasswordRequest &request,
                               std::function<void(std::optional<VolumeMonitor::Credentials>)> reply)
{
    auto *dialog = new ServerPasswordDialog(request, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // The mount waits for exactly one answer, also when the dialog goes away with its window.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, reply, answered](int result) {
        *answered = true;
        reply(result == QDialog::Accepted ? std::optional(dialog->credentials()) : std::nullopt);
    });
    QObject::connect(dialog, &QObject::destroyed, [reply, answered] {
        if (!*answered)
            reply(std::nullopt);
    });
    dialog->open();
}
