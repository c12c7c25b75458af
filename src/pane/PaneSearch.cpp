#include "pane/PaneSearch.h"

#include "browser/BrowserViewModel.h"
#include "browser/SearchManager.h"
#include "browser/UrlHelpers.h"
#include "model/AppNotification.h"
#include "pane/SearchFilterBarView.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/BusyIndicator.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QVariantAnimation>

PaneSearch::PaneSearch(Context context, QObject *parent) : QObject(parent), m_context(std::move(context))
{
    QPointer<PaneSearch> self(this);
    m_context.model.setSearchReloadHandler([self] {
        if (self)
            self->performSearch();
    });
    m_context.model.setSearchNavigationHandler([self] {
        if (!self)
            return;
        // The model is about to show another folder: the search ends there, not back where it began.
        self->endSearch();
        self->m_context.model.leaveSearchModeInPlace();
        self->hideSearchFilterBar();
        NotificationCenter::shared().post(AppNotification::searchModeExited, self->m_context.pane);
    });
}

PaneSearch::~PaneSearch()
{
    cancelDebounce();
    m_context.model.setSearchReloadHandler({});
    m_context.model.setSearchNavigationHandler({});
}

SearchFilterBarView *PaneSearch::searchFilterBarView() const
{
    return m_bar;
}

void PaneSearch::updateSearchQuery(const QString &query)
{
    if (query.isEmpty()) {
        if (m_context.model.isSearchMode())
            exitSearchMode();
        return;
    }
    if (m_context.isDropZoneMode && m_context.isDropZoneMode())
        return;
    m_context.model.updateSearchQuery(query);
    if (!m_bar || m_slidingOut)
        showSearchFilterBar();
    performSearch();
}

void PaneSearch::exitSearchMode()
{
    if (!m_context.model.isSearchMode())
        return;
    endSearch();
    m_context.model.exitSearchMode();
    hideSearchFilterBar();
    NotificationCenter::shared().post(AppNotification::searchModeExited, m_context.pane);
}

void PaneSearch::endSearch()
{
    ++m_generation;
    cancelDebounce();
    m_context.manager.stopSearch();
    setBusy(false);
}

void PaneSearch::performSearch()
{
    BrowserViewModel &model = m_context.model;
    const Settings settings{model.searchQuery(), model.searchScope(), model.searchAttributes(),
                            model.sequentialSearchEnabled()};
    if (settings.query.isEmpty())
        return;
    const int generation = ++m_generation;
    cancelDebounce();
    m_context.manager.stopSearch();
    setBusy(true);
    QPointer<PaneSearch> self(this);
    if (settings.scope == SearchScope::currentFolder && settings.attributes == SearchAttribute::name) {
        m_context.manager.searchNamesSequentially(settings.query, model.currentURL(),
                                                  [self, generation](const FileItemList &results) {
                                                      if (self)
                                                          self->applySearchResults(generation, results);
                                                  });
        return;
    }
    m_debounceTimer = m_context.scheduler.after(debounceMs, this, [this, generation, settings] {
        m_debounceTimer.reset();
        runSpotlightSearch(generation, settings);
    });
}

void PaneSearch::runSpotlightSearch(int generation, const Settings &settings)
{
    if (generation != m_generation)
        return;
    const std::optional<QUrl> folder =
        settings.scope == SearchScope::currentFolder ? std::optional(m_context.model.currentURL()) : std::nullopt;
    QPointer<PaneSearch> self(this);
    m_context.manager.startSpotlightSearch(settings.query, folder, settings.attributes,
                                           [self, generation, settings](const FileItemList &results) {
                                               if (self)
                                                   self->handleSpotlightResults(generation, settings, results);
                                           });
}

void PaneSearch::handleSpotlightResults(int generation, const Settings &settings, const FileItemList &results)
{
    if (generation != m_generation || !m_context.model.isSearchMode())
        return;
    const bool fallBack = settings.scope == SearchScope::currentFolder
                          && settings.attributes.contains(SearchAttribute::content) && settings.sequential
                          && results.isEmpty();
    if (!fallBack) {
        applySearchResults(generation, results);
        return;
    }
    // The index knows nothing (yet): read the files below the folder one by one.
    if (settings.query.isEmpty()) {
        applySearchResults(generation, {});
        return;
    }
    QPointer<PaneSearch> self(this);
    m_context.manager.searchContentsSequentially(settings.query, m_context.model.currentURL(),
                                                 [self, generation](const FileItemList &found) {
                                                     if (self)
                                                         self->applySearchResults(generation, found);
                                                 });
}

void PaneSearch::applySearchResults(int generation, const FileItemList &results)
{
    // A search that ended, or that a newer one replaced, shows nothing.
    if (generation != m_generation || !m_context.model.isSearchMode())
        return;
    m_context.model.setItems(results);
    m_context.model.setIsLoading(false);
    if (m_bar)
        m_bar->progressIndicator()->stopAnimation();
}

void PaneSearch::cancelDebounce()
{
    if (m_debounceTimer)
        m_context.scheduler.cancel(*m_debounceTimer);
    m_debounceTimer.reset();
}

void PaneSearch::setBusy(bool busy)
{
    if (busy)
        m_context.model.setIsLoading(true);
    if (!m_bar)
        return;
    if (busy)
        m_bar->progressIndicator()->startAnimation();
    else
        m_bar->progressIndicator()->stopAnimation();
}

// Bar callbacks -----------------------------------------------------------------------------------

void PaneSearch::searchFilterBarDidChangeScope(SearchScope scope)
{
    m_context.model.setSearchScope(scope);
    performSearch();
}

void PaneSearch::searchFilterBarDidChangeAttributes(SearchAttribute attributes)
{
    m_context.model.setSearchAttributes(attributes);
    performSearch();
}

void PaneSearch::searchFilterBarDidChangeSequentialSearch(bool enabled)
{
    m_context.model.setSequentialSearchEnabled(enabled);
    // The flag matters only to a content search.
    if (m_context.model.searchAttributes().contains(SearchAttribute::content))
        performSearch();
}

void PaneSearch::searchFilterBarDidRequestClose()
{
    exitSearchMode();
}

// The bar -------------------------------------------------------------------------------------------

void PaneSearch::showSearchFilterBar()
{
    BrowserViewModel &model = m_context.model;
    if (!m_bar) {
        auto *bar = new SearchFilterBarView;
        bar->setDelegate(this, this);
        bar->setFixedHeight(0);
        m_context.layout->insertWidget(m_context.barIndex, bar);
        m_bar = bar;
    }
    // A new bar, or one that was sliding away, shows what the model will search with.
    m_slidingOut = false;
    m_bar->currentFolderName = urlDisplayName(model.currentURL());
    m_bar->updateScopeLabel();
    m_bar->showChoices(model.searchScope(), model.searchAttributes(), model.sequentialSearchEnabled());
    m_bar->show();
    animateSearchFilterBarHeight(barHeight, {});
}

void PaneSearch::hideSearchFilterBar()
{
    if (!m_bar || m_slidingOut)
        return;
    m_slidingOut = true;
    QPointer<PaneSearch> self(this);
    animateSearchFilterBarHeight(0, [self] {
        if (self)
            self->finishHidingSearchFilterBar();
    });
}

void PaneSearch::animateSearchFilterBarHeight(int height, std::function<void()> completion)
{
    if (QVariantAnimation *running = m_slide.data()) {
        // A slide under way gives way to the new one (a query while the bar slides out keeps it).
        running->disconnect(this);
        running->stop();
        running->deleteLater();
        m_slide.clear();
    }
    if (m_context.slideMs <= 0) {
        m_bar->setFixedHeight(height);
        if (completion)
            completion();
        return;
    }
    auto *slide = new QVariantAnimation(this);
    slide->setDuration(m_context.slideMs);
    slide->setEasingCurve(QEasingCurve::InOutQuad);
    slide->setStartValue(m_bar->maximumHeight()); // the bar's fixed height now
    slide->setEndValue(height);
    QPointer<SearchFilterBarView> bar = m_bar;
    connect(slide, &QVariantAnimation::valueChanged, this, [bar](const QVariant &value) {
        if (bar)
            bar->setFixedHeight(value.toInt());
    });
    connect(slide, &QVariantAnimation::finished, this, [this, slide, completion] {
        if (m_slide == slide)
            m_slide.clear();
        slide->deleteLater();
        if (completion)
            completion();
    });
    m_slide = slide;
    slide->start();
}

void PaneSearch::finishHidingSearchFilterBar()
{
    if (!m_slidingOut || !m_bar)
        return;
    m_slidingOut = false;
    SearchFilterBarView *bar = m_bar;
    m_bar.clear();
    m_context.layout->removeWidget(bar);
    bar->hide();
    bar->deleteLater();
}
