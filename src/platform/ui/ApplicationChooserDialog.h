#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>
#include <optional>

class ApplicationCatalog;
class QListWidget;

// Lets the person pick one installed application from a list of every application meant to be
// shown (by name, with icons), under a message. Opened window-modal on a parent window; the
// answer comes once, when the dialog ends: the chosen application's desktop entry, or none for
// Cancel. The dialog deletes itself afterwards. Main thread only.
class ApplicationChooserDialog : public QDialog
{
    Q_OBJECT
public:
    using Completion = std::function<void(std::optional<QUrl> application)>;

    ApplicationChooserDialog(ApplicationCatalog &catalog, const QString &message, QWidget *parent);

    // Opens the dialog as a sheet on its parent window.
    static ApplicationChooserDialog *choose(ApplicationCatalog &catalog, const QString &message, QWidget *parent,
                                            Completion completion);

    QListWidget *list() const { return m_list; }
    std::optional<QUrl> chosenApplication() const;

private:
    QListWidget *m_list = nullptr;
};
