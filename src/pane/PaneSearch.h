#pragma once

#include "browser/FileItem.h"
#include "browser/SearchAttribute.h"
#include "browser/SearchScope.h"
#include "pane/SearchFilterBarViewDelegate.h"
#include "platform/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class BrowserViewModel;
class QBoxLayout;
class QVariantAnimation;
class SearchFilterBarView;
class SearchManager;

// The search half of a pane: the query from the window's search field, the choice between a
// name walk (the folder, names only: at once), an indexed query (anything else: 0.4 s after the
// last change) and the content walk an empty indexed answer falls back to, and the filter bar
// that slides in below the header while the pane searches. Results become the model's items.
//
// Every search has a number: results of a search that ended or that a newer one replaced are
// dropped, on top of the search engine's own cancelling. While searching, every reload of the
// model searches again instead of listing the folder, and a navigation to another folder ends
// the search where the model goes. Main thread only.
class PaneSearch : public QObject, public SearchFilterBarViewDelegate
{
    Q_OBJECT
public:
    static constexpr int debounceMs = 400;
    static constexpr int barHeight = 28;
    static constexpr int defaultSlideMs = 200;

    struct Context
    {
        BrowserViewModel &model;
        Scheduler &scheduler;
        SearchManager &manager;
        // The pane's stack of strips; the bar goes in at barIndex (below the indicator strip).
        QBoxLayout *layout = nullptr;
        int barIndex = 0;
        int slideMs = defaultSlideMs;
        // A pane that shows the drop zone ignores queries.
        std::function<bool()> isDropZoneMode;
        // Posted as the object of searchModeExited.
        QObject *pane = nullptr;
    };

    PaneSearch(Context context, QObject *parent = nullptr);
    ~PaneSearch() override;

    // The text of the window's search field: empty ends search mode.
    void updateSearchQuery(const QString &query);
    // Ends search mode: back to the folder shown before; the bar slides away.
    void exitSearchMode();
    // Starts (names in the folder) or schedules (anything else) the search for the model's settings.
    void performSearch();

    SearchFilterBarView *searchFilterBarView() const;
    bool isBarSlidingOut() const { return m_slidingOut; }
    bool hasPendingDebouncedSearch() const { return m_debounceTimer.has_value(); }
    int searchGeneration() const { return m_generation; }

    // SearchFilterBarViewDelegate
    void searchFilterBarDidChangeScope(SearchScope scope) override;
    void searchFilterBarDidChangeAttributes(SearchAttribute attributes) override;
    void searchFilterBarDidChangeSequentialSearch(bool enabled) override;
    void searchFilterBarDidRequestClose() override;

private:
    struct Settings
    {
        QString query;
        SearchScope scope;
        SearchAttribute attributes;
        bool sequential;
    };

    void runSpotlightSearch(int generation, const Settings &settings);
    void handleSpotlightResults(int generation, const Settings &settings, const FileItemList &results);
    void applySearchResults(int generation, const FileItemList &results);
    void endSearch();
    void cancelDebounce();
    void setBusy(bool busy);

    void showSearchFilterBar();
    void hideSearchFilterBar();
    void animateSearchFilterBarHeight(int height, std::function<void()> completion);
    void finishHidingSearchFilterBar();

    Context m_context;
    int m_generation = 0;
    std::optional<Scheduler::TimerId> m_debounceTimer;
    QPointer<SearchFilterBarView> m_bar;
    QPointer<QVariantAnimation> m_slide;
    bool m_slidingOut = false;
};
