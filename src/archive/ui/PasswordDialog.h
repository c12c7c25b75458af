#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

// The modal archive password dialog: a title, a message, a password field and, for a new
// password, a confirmation field; OK, then Cancel. OK with an empty password leaves the dialog
// open; two different texts show the mismatch warning and empty both fields; a password longer
// than the zip tools read is refused with a warning, never cut. The password is kept exactly as
// typed (spaces included).
class PasswordDialog : public QDialog
{
    Q_OBJECT
public:
    // The zip tool reads a password line of at most 79 bytes; a longer one makes it ask again
    // forever, so it is refused here.
    static constexpr int kMaxPasswordBytes = 79;

    using WarningPresenter = std::function<void(QWidget *parent, const QString &title, const QString &message)>;

    PasswordDialog(const QString &title, const QString &message, bool requireConfirmation,
                   QWidget *parent = nullptr);

    // Replaces the warning message box (tests record the warnings instead).
    void setWarningPresenter(WarningPresenter presenter) { m_presentWarning = std::move(presenter); }

    QLineEdit *passwordField() const { return m_password; }
    QLineEdit *confirmationField() const { return m_confirmation; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    // The password after the dialog was accepted.
    QString password() const;

    // Runs the dialog modally: the password, or none when cancelled.
    std::optional<QString> run();

private:
    void confirm();
    void refuse(const QString &titleKey, const QString &messageKey);

    QLineEdit *m_password = nullptr;
    QLineEdit *m_confirmation = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    WarningPresenter m_presentWarning;
};
