#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <functional>

class QMenu;

// The header's folder button: a folder's icon and name, left-aligned and cut at the tail; its
// context menu comes from a callback (the tab's menu).
class PaneHeaderFolderButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit PaneHeaderFolderButton(QWidget *parent = nullptr);

    // Returns the menu for a secondary click, or null for none (the click then passes on).
    std::function<QMenu *()> contextMenuProvider;
    // Shows the menu (blocking); replaced in tests.
    std::function<void(QMenu &, const QPoint &globalPos)> menuRunner;

    void setFolderIcon(const QIcon &icon);
    // Whether the name is drawn in the label colour (hierarchy navigation allowed) or dimmed.
    void setEmphasized(bool emphasized);
    bool isEmphasized() const { return m_emphasized; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 20}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QIcon m_icon;
    bool m_emphasized = true;
};
