#pragma once

#include <QDialog>

class QPlainTextEdit;

// The warning shown when an extension action fails: its title, and the exit code with the
// tool's error and output text in a read-only field that scrolls instead of growing past the
// screen. One OK button. Shown application-modal.
class ExtensionActionFailureAlert : public QDialog
{
    Q_OBJECT
public:
    ExtensionActionFailureAlert(const QString &title, const QString &informativeText, QWidget *parent = nullptr);

    QString informativeText() const;
    QPlainTextEdit *textView() const { return m_text; }

    // Builds, shows and waits for the alert.
    static void run(const QString &title, const QString &informativeText);

private:
    QPlainTextEdit *m_text;
};
