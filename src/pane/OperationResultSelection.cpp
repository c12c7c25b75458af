#include "pane/OperationResultSelection.h"

#include "browser/BrowserViewModel.h"
#include "model/AppNotification.h"
#include "pane/PaneFileView.h"
#include "pane/PaneSelectionHost.h"
#include "pane/SelectionURLs.h"
#include "platform/Scheduler.h"
#include "platform/UserInputMonitor.h"

#include <QWidget>
#include <algorithm>

struct OperationResultSelection::Run
{
    QList<QUrl> urls;
    std::optional<PathKeySet> keys; // of urls, made when first compared with the selection
    bool makeFirstResponder = false;
    int restoreSequence = 0;
    bool force = false;
    std::function<void()> completion;
    std::optional<ActivationSuppression> suppression;
    ChoiceMark choices;
};

namespace {

// The view widget only while it is still the one shown: views are not kept when the pane switches.
PaneFileView *shownView(PaneSelectionHost &host, const QPointer<QWidget> &widget)
{
    PaneFileView *view = host.currentFileView();
    return widget && view && view->widget() == widget ? view : nullptr;
}

} // namespace

OperationResultSelection::OperationResultSelection(PaneSelectionHost &host, Scheduler &scheduler,
                                                   const ActivationSuppressionCount &suppression, QObject *parent)
    : QObject(parent), m_host(host), m_scheduler(scheduler), m_suppression(suppression)
{
}

OperationResultSelection::~OperationResultSelection()
{
    removeReloadObserver();
}

bool OperationResultSelection::areURLsSelected(const QList<QUrl> &urls) const
{
    return SelectionURLs::areSelected(m_host.paneModel(), urls);
}

const PathKeySet &OperationResultSelection::runKeys(Run &run)
{
    if (!run.keys)
        run.keys = SelectionURLs::pathKeys(run.urls);
    return *run.keys;
}

// scheduleSelection ------------------------------------------------------------------------------

void OperationResultSelection::scheduleSelection(const QList<QUrl> &urls, bool makeFirstResponder,
                                                 int restoreSequence, bool force, std::function<void()> completion)
{
    scheduleStandardizedSelection(SelectionURLs::uniqueStandardized(urls), makeFirstResponder, restoreSequence, force,
                                  std::move(completion));
}

void OperationResultSelection::scheduleStandardizedSelection(const QList<QUrl> &urls, bool makeFirstResponder,
                                                             int restoreSequence, bool force,
                                                             std::function<void()> completion)
{
    auto run = std::make_shared<Run>();
    run->urls = urls;
    if (run->urls.isEmpty()) {
        if (completion)
            completion();
        return;
    }
    run->makeFirstResponder = makeFirstResponder;
    run->restoreSequence = restoreSequence;
    run->force = force;
    run->completion = std::move(completion);
    run->choices = markChoices();
    if (!makeFirstResponder)
        run->suppression.emplace(m_suppression);
    m_scheduler.after(0, this, [this, run] { attempt(run, 1); });
}

void OperationResultSelection::attempt(const std::shared_ptr<Run> &run, int n)
{
    const std::optional<int> pending = m_host.pendingPaneTabRestoreSequence();
    // A key or click that chose anew since the run began is the person's answer: selecting the
    // results again would take it back (the column view tells of a selection a turn after it is
    // made, so an attempt may not yet see its own selection and try once more).
    const bool applies = (run->force
                          || (run->restoreSequence == m_host.paneTabRestoreSequence() && pending
                              && *pending == run->restoreSequence))
                         && !hasPersonChosenSince(run->choices);
    if (applies) {
        m_host.selectURLsInCurrentView(run->urls, run->makeFirstResponder && m_host.isActivePane(), false);
        // The URLs are each once: fewer selected items cannot hold them all, and thousands of
        // paths need not be compared while the listing is still on its way.
        const bool allSelected = m_host.paneModel().selectedItemCount() >= run->urls.size()
                                 && SelectionURLs::areSelected(m_host.paneModel(), runKeys(*run));
        if (n < kMaxAttempts && !allSelected) {
            m_scheduler.after(std::min(n * 60, 240), this, [this, run, n] { attempt(run, n + 1); });
            return;
        }
    }
    run->suppression.reset();
    if (const std::function<void()> completion = std::exchange(run->completion, {}))
        completion();
}

OperationResultSelection::ChoiceMark OperationResultSelection::markChoices() const
{
    return {m_personsSelectionChanges, UserInputMonitor::shared().currentInput()};
}

bool OperationResultSelection::hasPersonChosenSince(const ChoiceMark &mark) const
{
    return m_personsSelectionChanges != mark.personsSelectionChanges && m_latestPersonsInput != mark.input;
}

void OperationResultSelection::notePersonsSelectionChange(quint64 input)
{
    if (input == 0)
        return;
    ++m_personsSelectionChanges;
    m_latestPersonsInput = input;
}

// selectItemsAfterOperation and revealItems ------------------------------------------------------

void OperationResultSelection::selectItemsAfterOperation(const QList<QUrl> &urls)
{
    if (m_host.isDropZoneMode())
        return;
    bool oneFolder = true;
    PathKeySet keys;
    const QList<QUrl> list = SelectionURLs::uniqueStandardized(urls, &oneFolder, &keys);
    if (list.isEmpty())
        return;
    const QUrl parent = SelectionURLs::folderOf(list.first());
    if (!oneFolder) {
        revealItems(list);
        return;
    }
    // The pane's selection stays what its view draws until the view selects the results and says
    // so: emptied here, it would leave every command acting on nothing while the old selection is
    // still drawn, for as long as the results' listings take.
    BrowserViewModel &model = m_host.paneModel();
    PaneFileView *view = m_host.currentFileView();
    if (view && view->mode() == ViewMode::list) {
        // The list view selects only once every URL is among its rows (open folders' rows too), so
        // the folder is not compared here.
        m_host.reloadContents();
        scheduleListSelectionRetry(view->widget(), list, 1, markChoices());
        return;
    }
    if (view && view->mode() == ViewMode::column) {
        const Intent intent{QUuid::createUuid(), list, parent, m_userSelectionGeneration, keys};
        installOperationSelectionReloadObserver(intent, view->widget());
        m_pendingIntent = intent;
        m_host.reloadContents();
        return;
    }
    const QUrl shown = model.activeDirectoryURL().isValid() ? model.activeDirectoryURL() : model.currentURL();
    if (SelectionURLs::samePlace(shown, parent)) {
        m_host.reloadContents();
        scheduleStandardizedSelection(list, true, 0, true);
    } else {
        revealItems(list);
    }
}

void OperationResultSelection::revealItems(const QList<QUrl> &urls, bool takeFocus)
{
    if (m_host.isDropZoneMode())
        return;
    bool oneFolder = true;
    QList<QUrl> list = SelectionURLs::uniqueStandardized(urls, &oneFolder);
    if (list.isEmpty())
        return;
    const QUrl folder = SelectionURLs::folderOf(list.first());
    if (!oneFolder)
        list = {list.first()};
    m_host.paneModel().navigate(folder, true);
    scheduleStandardizedSelection(list, takeFocus, 0, true);
}

void OperationResultSelection::scheduleListSelectionRetry(QPointer<QWidget> listView, const QList<QUrl> &urls,
                                                          int attempt, ChoiceMark mark)
{
    m_scheduler.after(kListRetryMs, this, [this, listView, urls, attempt, mark] {
        PaneFileView *view = shownView(m_host, listView);
        // A key or click that chose since the results came is the person's answer.
        if (!view || hasPersonChosenSince(mark))
            return;
        const bool keys = m_host.isActivePane();
        std::optional<ActivationSuppression> quiet;
        if (!keys)
            quiet.emplace(m_suppression);
        if (view->trySelectItems(urls, attempt == 1, keys) || attempt >= kMaxAttempts)
            return;
        m_host.reloadContents();
        scheduleListSelectionRetry(listView, urls, attempt + 1, mark);
    });
}

// The column view's intent -----------------------------------------------------------------------

void OperationResultSelection::noteUserSelectionChange()
{
    ++m_userSelectionGeneration;
    clearPendingOperationSelectionIntent();
}

void OperationResultSelection::clearPendingOperationSelectionIntent()
{
    m_pendingIntent.reset();
    removeReloadObserver();
}

void OperationResultSelection::removeReloadObserver()
{
    if (m_reloadObserver)
        NotificationCenter::shared().removeObserver(*std::exchange(m_reloadObserver, std::nullopt));
}

bool OperationResultSelection::isCurrentIntent(const Intent &intent) const
{
    return m_pendingIntent && m_pendingIntent->id == intent.id
           && intent.userSelectionGeneration == m_userSelectionGeneration;
}

void OperationResultSelection::installOperationSelectionReloadObserver(const Intent &intent,
                                                                       QPointer<QWidget> columnView)
{
    removeReloadObserver();
    BrowserViewModel &model = m_host.paneModel();
    m_reloadObserver = NotificationCenter::shared().addObserver(
        AppNotification::directoryChanged, QVariant::fromValue(static_cast<QObject *>(&model)), this,
        [this, intent, columnView](const Notification &) {
            if (!columnView || !isCurrentIntent(intent))
                return;
            const BrowserViewModel &current = m_host.paneModel();
            // Results deeper than the chain's root are not in the root's listing: the columns are
            // led there first. Results in the root wait until the listing shows all of them.
            const bool inRoot = SelectionURLs::samePlace(intent.parentURL, current.currentURL());
            if (inRoot && !SelectionURLs::areListed(current, intent.keys))
                return;
            removeReloadObserver();
            applyOperationSelectionIntentInColumnView(columnView, intent);
        });
}

void OperationResultSelection::applyOperationSelectionIntentInColumnView(QPointer<QWidget> columnView,
                                                                         const Intent &intent)
{
    PaneFileView *view = shownView(m_host, columnView);
    if (!view)
        return;
    QPointer<OperationResultSelection> self(this);
    view->revealFolderThen(intent.parentURL, [self, columnView, intent] {
        if (!self)
            return;
        PaneFileView *settled = shownView(self->m_host, columnView);
        if (!settled || !self->isCurrentIntent(intent))
            return;
        const bool keys = self->m_host.isActivePane();
        std::optional<ActivationSuppression> quiet;
        if (!keys)
            quiet.emplace(self->m_suppression);
        self->m_isApplyingIntent = true;
        settled->selectItemsAndSyncColumns(intent.urls, intent.keys, keys);
        self->m_isApplyingIntent = false;
        self->m_pendingIntent.reset();
    });
}

// Archive results --------------------------------------------------------------------------------

void OperationResultSelection::selectArchiveResult(const QUrl &url)
{
    const int generation = ++m_archiveGeneration;
    m_host.paneModel().setSelectedItems({});
    if (PaneFileView *view = m_host.currentFileView(); view && view->mode() == ViewMode::column)
        view->clearSelectionForArchiveResult();
    m_host.reloadContents();
    scheduleArchiveResultSelection(1, generation, url, markChoices());
}

void OperationResultSelection::scheduleArchiveResultSelection(int attempt, int generation, const QUrl &url,
                                                              ChoiceMark mark)
{
    m_scheduler.after(kArchiveRetryMs, this, [this, attempt, generation, url, mark] {
        selectArchiveResultInView(generation, url, attempt, mark);
    });
}

void OperationResultSelection::selectArchiveResultInView(int generation, const QUrl &url, int attempt,
                                                         ChoiceMark mark)
{
    if (generation != m_archiveGeneration || hasPersonChosenSince(mark))
        return;
    const bool keys = m_host.isActivePane();
    {
        std::optional<ActivationSuppression> quiet;
        if (!keys)
            quiet.emplace(m_suppression);
        if (PaneFileView *view = m_host.currentFileView())
            view->selectArchiveResult(url, attempt == 1, keys);
    }
    if (areURLsSelected({url})) {
        if (keys)
            m_host.focusFileView();
        return;
    }
    if (attempt < kMaxAttempts) {
        m_host.reloadContents();
        scheduleArchiveResultSelection(attempt + 1, generation, url, mark);
    }
}
