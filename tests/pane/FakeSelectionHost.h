#pragma once

#include "browser/BrowserViewModel.h"
#include "pane/PaneFileView.h"
#include "pane/PaneSelectionHost.h"

#include "support/FakeTime.h"

#include <QWidget>
#include <functional>
#include <memory>

// A file view stand-in that selects from the model's listed items, as the real views do, and
// records when it was asked what.
class FakeFileView final : public PaneFileView
{
public:
    struct Call
    {
        QString name;
        QList<QUrl> urls;
        qint64 atMs = 0;
    };

    FakeFileView(ViewMode mode, BrowserViewModel &model, const FakeTime &time)
        : m_mode(mode), m_model(model), m_time(time), m_start(time.now()), m_widget(std::make_unique<QWidget>())
    {
    }

    QList<Call> calls;
    std::function<void()> pendingSettle; // the column view's "then", run by the test

    int count(const QString &name) const
    {
        return int(std::count_if(calls.begin(), calls.end(), [&](const Call &c) { return c.name == name; }));
    }
    QList<qint64> times(const QString &name) const
    {
        QList<qint64> result;
        for (const Call &call : calls)
            if (call.name == name)
                result << call.atMs;
        return result;
    }

    ViewMode mode() const override { return m_mode; }
    QWidget *widget() const override { return m_widget.get(); }
    void reloadItems() override {}
    void refreshTagDisplay() override {}
    void cancelInlineRename() override {}
    void beginInlineRename() override {}
    void focus() override { record(QStringLiteral("focus"), {}); }
    void selectItems(const QList<QUrl> &urls, bool, bool) override
    {
        record(QStringLiteral("selectItems"), urls);
        selectListed(urls, false);
    }
    void selectItemAndBeginRename(const QUrl &url) override { record(QStringLiteral("beginRename"), {url}); }
    bool trySelectItems(const QList<QUrl> &urls, bool, bool focus) override
    {
        record(QStringLiteral("trySelectItems"), urls);
        if (focus)
            record(QStringLiteral("focus"), {});
        return selectListed(urls, true);
    }
    void selectArchiveResult(const QUrl &url, bool, bool focus) override
    {
        record(QStringLiteral("selectArchiveResult"), {url});
        if (focus)
            record(QStringLiteral("focus"), {});
        selectListed({url}, true);
    }
    void clearSelectionForArchiveResult() override { record(QStringLiteral("clearSelectionForArchiveResult"), {}); }
    void revealFolderThen(const QUrl &folder, std::function<void()> then) override
    {
        record(QStringLiteral("revealFolderThen"), {folder});
        pendingSettle = std::move(then);
    }
    void selectItemsAndSyncColumns(const QList<QUrl> &urls, const PathKeySet &, bool focus) override
    {
        record(QStringLiteral("selectItemsAndSyncColumns"), urls);
        if (focus)
            record(QStringLiteral("focus"), {});
        selectListed(urls, false);
    }

private:
    void record(const QString &name, const QList<QUrl> &urls) { calls.append({name, urls, m_start.msecsTo(m_time.now())}); }

    // Selects the listed ones among urls; with all, only when every one is listed.
    bool selectListed(const QList<QUrl> &urls, bool all)
    {
        FileItemSet selection;
        for (const QUrl &url : urls)
            for (const FileItemPtr &item : m_model.items())
                if (item->url() == url)
                    selection.insert(item);
        if (all && selection.size() != urls.size())
            return false;
        m_model.setSelectedItems(selection);
        return true;
    }

    ViewMode m_mode;
    BrowserViewModel &m_model;
    const FakeTime &m_time;
    QDateTime m_start;
    std::unique_ptr<QWidget> m_widget;
};

// A pane stand-in for the selection machinery: it lists what the test puts "on disk" only when
// it reloads (the n-th reload and later list the late items), and records its calls.
class FakeSelectionHost final : public PaneSelectionHost
{
public:
    explicit FakeSelectionHost(BrowserViewModel &model) : m_model(model) {}

    std::unique_ptr<FakeFileView> view;
    bool dropZone = false;
    int restoreSequence = 0;
    std::optional<int> pendingRestoreSequence;
    int reloads = 0;
    int focusCalls = 0;
    bool active = true;
    FileItemList listed;     // listed from the start
    FileItemList lateItems;  // listed from reload number listsLateItemsAtReload on
    int listsLateItemsAtReload = 1;
    QList<std::pair<QList<QUrl>, bool>> selectCalls; // urls, makeFirstResponder
    int listsLateItemsAtSelectCall = 0;              // > 0: that selection attempt finds them listed

    BrowserViewModel &paneModel() const override { return m_model; }
    PaneFileView *currentFileView() const override { return view.get(); }
    bool isDropZoneMode() const override { return dropZone; }
    void selectURLsInCurrentView(const QList<QUrl> &urls, bool makeFirstResponder, bool animated) override
    {
        selectCalls.append({urls, makeFirstResponder});
        if (listsLateItemsAtSelectCall > 0 && selectCalls.size() >= listsLateItemsAtSelectCall)
            m_model.setItems(listed + lateItems);
        if (view)
            view->selectItems(urls, makeFirstResponder, animated);
    }
    void reloadContents() override
    {
        ++reloads;
        FileItemList items = listed;
        if (listsLateItemsAtReload > 0 && reloads >= listsLateItemsAtReload)
            items += lateItems;
        m_model.setItems(items);
    }
    void focusFileView() override { ++focusCalls; }
    bool isActivePane() const override { return active; }
    int paneTabRestoreSequence() const override { return restoreSequence; }
    std::optional<int> pendingPaneTabRestoreSequence() const override { return pendingRestoreSequence; }

private:
    BrowserViewModel &m_model;
};
