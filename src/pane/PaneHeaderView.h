#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>
#include <optional>


// The header above a pane's file view. Until the folder button and the tab strip exist it is an
// empty strip that keeps what the pane pushes into it.
class PaneHeaderView : public QWidget
{
    Q_OBJECT
public:
    explicit PaneHeaderView(QWidget *parent = nullptr);

    void setPaneDragSourceID(const QString &id) { m_paneDragSourceID = id; }
    const QString &paneDragSourceID() const { return m_paneDragSourceID; }
    void setShowsBottomBorder(bool shows) { m_showsBottomBorder = shows; }
    bool showsBottomBorder() const { return m_showsBottomBorder; }

    // The folder the button names; titleOverride replaces the folder's name (drop zone).
    void updateFolderButton(const QUrl &folder, const std::optional<QString> &titleOverride);
    const QUrl &folder() const { return m_folder; }
    const std::optional<QString> &folderTitleOverride() const { return m_titleOverride; }

    void setIsActivePane(bool active) { m_isActivePane = active; }
    bool isActivePane() const { return m_isActivePane; }
    void applyHierarchyNavigationEnabled(bool enabled) { m_hierarchyNavigationEnabled = enabled; }
    bool isHierarchyNavigationEnabled() const { return m_hierarchyNavigationEnabled; }

private:
    QString m_paneDragSourceID;
    bool m_showsBottomBorder = true;
    QUrl m_folder;
    std::optional<QString> m_titleOverride;
    bool m_isActivePane = false;
    bool m_hierarchyNavigationEnabled = true;
};
