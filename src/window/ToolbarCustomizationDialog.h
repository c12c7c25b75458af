#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

// Arranges the main toolbar: the allowed items on the left, the toolbar's items in order on the
// right. Spaces can be added any number of times, every other item once.
class ToolbarCustomizationDialog : public QDialog
{
    Q_OBJECT
public:
    ToolbarCustomizationDialog(const QStringList &current, QWidget *parent = nullptr);

    QStringList itemIdentifiers() const;
    // While one is open, every window's drop-zone badge stays hidden.
    static bool isAnyOpen();

    QListWidget *availableList() const { return m_available; }
    QListWidget *shownList() const { return m_shown; }
    void addSelected();
    void removeSelected();
    void moveSelected(int step);
    void restoreDefaults();

private:
    void setShown(const QStringList &identifiers);
    void refreshAvailable();

    QListWidget *m_available;
    QListWidget *m_shown;
};
