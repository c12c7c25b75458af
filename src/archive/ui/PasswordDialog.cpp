#include "archive/ui/PasswordDialog.h"

#include "platform/L10n.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

PasswordDialog::PasswordDialog(const QString &title, const QString &message, bool requireConfirmation,
                               QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(title, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    auto *text = new QLabel(message, this);
    text->setWordWrap(true);
    layout->addWidget(text);

    const auto makeField = [this, layout](const QString &placeholderKey) {
        auto *field = new QLineEdit(this);
        field->setEchoMode(QLineEdit::Password);
        field->setPlaceholderText(L10n::text(placeholderKey));
        field->setMinimumWidth(280);
        layout->addWidget(field);
        return field;
    };
    m_password = makeField(QStringLiteral("common.password"));
    if (requireConfirmation)
        m_confirmation = makeField(QStringLiteral("common.passwordConfirm"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(L10n::text(QStringLiteral("common.ok")), this);
    m_cancel = new QPushButton(L10n::text(QStringLiteral("common.cancel")), this);
    m_ok->setDefault(true);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &PasswordDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_presentWarning = [](QWidget *owner, const QString &warningTitle, const QString &warningMessage) {
        QMessageBox box(QMessageBox::Warning, warningTitle, warningTitle, QMessageBox::Ok, owner);
        box.setInformativeText(warningMessage);
        box.exec();
    };
}

QString PasswordDialog::password() const
{
    return m_password->text();
}

std::optional<QString> PasswordDialog::run()
{
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return password();
}

void PasswordDialog::confirm()
{
    const QString typed = m_password->text();
    if (typed.isEmpty())
        return;
    if (m_confirmation && m_confirmation->text() != typed) {
        refuse(QStringLiteral("alert.passwordMismatch.title"), QStringLiteral("alert.passwordMismatch.message"));
        return;
    }
    if (typed.toUtf8().size() > kMaxPasswordBytes) {
        refuse(QStringLiteral("alert.passwordTooLong.title"), QStringLiteral("alert.passwordTooLong.message"));
        return;
    }
    accept();
}

void PasswordDialog::refuse(const QString &titleKey, const QString &messageKey)
{
    m_presentWarning(this, L10n::text(titleKey), L10n::text(messageKey));
    m_password->clear();
    if (m_confirmation)
        m_confirmation->clear();
    m_password->setFocus();
}
