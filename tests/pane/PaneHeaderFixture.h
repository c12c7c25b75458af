#pragma once

#include "pane/PaneHeaderView.h"
#include "pane/PaneHeaderViewDelegate.h"
#include "pane/PaneTabPillView.h"
#include "support/FakeTime.h"
#include "support/TempTree.h"

#include <QApplication>
#include <QDragLeaveEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <gtest/gtest.h>

// A header's delegate that writes down what it is told and answers as the test says.
class RecordingHeaderDelegate : public PaneHeaderViewDelegate
{
public:
    QStringList calls;
    bool acceptsPaneTabs = true;
    bool takesDroppedTabs = true;
    QStringList menuEntries = {QStringLiteral("Tab menu")};

    void paneHeaderDidSelectTab(const QString &tabID) override { calls << "select " + tabID; }
    void paneHeaderDidRequestCloseTab(const QString &tabID) override { calls << "close " + tabID; }
    void paneHeaderDidRequestNewTab() override { calls << QStringLiteral("new"); }
    QMenu *paneHeaderMenuForTab(const QString &tabID) override
    {
        calls << "menu " + tabID;
        auto *menu = new QMenu;
        for (const QString &entry : menuEntries)
            menu->addAction(entry);
        return menu;
    }
    void paneHeaderDidChooseHierarchyURL(const QUrl &folder) override { calls << "hierarchy " + folder.toLocalFile(); }
    bool paneHeaderCanAcceptPaneTab(const QString &sourcePaneID) override
    {
        calls << "can accept " + sourcePaneID;
        return acceptsPaneTabs;
    }
    void paneHeaderDidDropOwnTab(const QString &tabID, int index) override
    {
        calls << QStringLiteral("drop own %1 at %2").arg(tabID).arg(index);
    }
    bool paneHeaderDidDropPaneTab(const QString &sourcePaneID, const QString &tabID, int index) override
    {
        calls << QStringLiteral("drop %1|%2 at %3").arg(sourcePaneID, tabID).arg(index);
        return takesDroppedTabs;
    }
};

class PaneHeaderFixture : public ::testing::Test
{
protected:
    PaneHeaderFixture()
        : header(nullptr, &time, &time)
    {
        header.setDelegate(&delegate);
        header.setPaneDragSourceID(QStringLiteral("own"));
        header.menuRunner = [this](QMenu &menu, const QPoint &) -> QAction * {
            QStringList titles;
            for (QAction *action : menu.actions())
                titles << action->text();
            shownMenus << titles;
            return chooseMenuEntry < 0 || chooseMenuEntry >= menu.actions().size() ? nullptr
                                                                                   : menu.actions()[chooseMenuEntry];
        };
        header.resize(340, 26);
        header.updateFolderButton(QUrl::fromLocalFile(tree.folder("one/two/three")), std::nullopt);
        header.show();
    }
    // A case may end in the middle of a drag; it ends here, while the header that took it exists.
    void TearDown() override
    {
        QDragLeaveEvent leave;
        QApplication::sendEvent(&header, &leave);
    }

    static QList<PaneTabDisplayItem> items(const QStringList &ids)
    {
        QList<PaneTabDisplayItem> list;
        for (const QString &id : ids)
            list.append({id, "Tab " + id, "/tmp/" + id});
        return list;
    }
    void showTabs(const QStringList &ids, const QString &selected = {})
    {
        header.updateTabs(items(ids), selected.isEmpty() ? std::nullopt : std::optional(selected));
        QApplication::processEvents();
    }
    PaneTabPillView *pill(const QString &id) const
    {
        for (PaneTabPillView *p : header.pills())
            if (p->tabID == id)
                return p;
        return nullptr;
    }
    QStringList pillIDs() const
    {
        QStringList ids;
        for (PaneTabPillView *p : header.pills())
            ids << p->tabID.value_or(QString());
        return ids;
    }
    // The centre of a pill in header coordinates.
    QPoint centreOf(const QString &id) const { return pill(id)->mapTo(&header, pill(id)->rect().center()); }

    static void mouse(QWidget &widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(pos), QPointF(widget.mapTo(widget.window(), pos)),
                          QPointF(widget.mapToGlobal(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
    static void click(QWidget &widget, const QPoint &pos)
    {
        mouse(widget, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
        mouse(widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    }

    static QMimeData *paneTabData(const QString &text)
    {
        auto *data = new QMimeData;
        data->setData(QStringLiteral("me.tarnwick.vellumarch.pane-tab"), text.toUtf8());
        return data;
    }

    TempTree tree;
    FakeTime time;
    RecordingHeaderDelegate delegate;
    PaneHeaderView header;
    QList<QStringList> shownMenus;
    int chooseMenuEntry = -1;
};
