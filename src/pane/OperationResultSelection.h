#pragma once

#include "pane/ActivationSuppression.h"
#include "platform/NotificationCenter.h"
#include "platform/PathKeySet.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

class PaneSelectionHost;
class Scheduler;

// Selects what file operations produced once the pane's listing shows it. The results are
// usually not listed yet when an operation reports them, so the pane reloads and tries again a
// bounded number of times, and gives up silently when the user has moved on:
// - scheduleSelection: retried selection in whatever view is shown (also for pane-tab restores,
//   gated by their restore sequence);
// - selectItemsAfterOperation: by the kind of view (list retries, a column intent applied when
//   the model reports the reload, or scheduleSelection in the icon view);
// - revealItems: shows the results' folder and selects them;
// - selectArchiveResult: one URL, tracked by a generation so only the newest result acts.
// Timed by the scheduler; every deferred step dies with this object (the pane owns it).
class OperationResultSelection : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxAttempts = 8;
    static constexpr int kListRetryMs = 80;
    static constexpr int kArchiveRetryMs = 80;

    OperationResultSelection(PaneSelectionHost &host, Scheduler &scheduler,
                             const ActivationSuppressionCount &suppression, QObject *parent = nullptr);
    ~OperationResultSelection() override;

    void scheduleSelection(const QList<QUrl> &urls, bool makeFirstResponder, int restoreSequence, bool force,
                           std::function<void()> completion = {});
    void selectItemsAfterOperation(const QList<QUrl> &urls);
    // takeFocus: the view takes the keyboard focus if its pane is the active one when the items
    // are selected. A result never takes the keys or the activity from the pane the person went
    // on working in while the job ran.
    void revealItems(const QList<QUrl> &urls, bool takeFocus = true);
    void selectArchiveResult(const QUrl &url);

    // The user changed the selection or opened a folder in a view: pending intents are stale.
    void noteUserSelectionChange();
    // The view reported a selection the person made with the input numbered input (a key or a
    // click): a scheduled selection begun before it selects no more.
    void notePersonsSelectionChange(quint64 input);
    void clearPendingOperationSelectionIntent();
    bool areURLsSelected(const QList<QUrl> &urls) const;

    qint64 userSelectionGeneration() const { return m_userSelectionGeneration; }
    // True only while the pane itself selects an intent's results.
    bool isApplyingOperationSelectionIntent() const { return m_isApplyingIntent; }
    bool hasPendingOperationSelectionIntent() const { return m_pendingIntent.has_value(); }
    int archiveCompletionSelectionGeneration() const { return m_archiveGeneration; }

private:
    struct Intent
    {
        QUuid id;
        QList<QUrl> urls;
        QUrl parentURL;
        qint64 userSelectionGeneration = 0;
        PathKeySet keys; // of urls: the listing is checked against them at each reload
    };
    // Where the person's choices stood when a run of attempts began.
    struct ChoiceMark
    {
        quint64 personsSelectionChanges = 0;
        quint64 input = 0; // the person's input that began the run, 0 when none did
    };
    struct Run;
    // The path keys of a run's URLs, made once for all its attempts.
    static const PathKeySet &runKeys(Run &run);
    ChoiceMark markChoices() const;
    // Whether the person has chosen a selection since the mark, with another input than the one
    // that began the run: no attempt of any kind selects over that choice.
    bool hasPersonChosenSince(const ChoiceMark &mark) const;

    // scheduleSelection of URLs already standardised, each once.
    void scheduleStandardizedSelection(const QList<QUrl> &urls, bool makeFirstResponder, int restoreSequence,
                                       bool force, std::function<void()> completion = {});
    void attempt(const std::shared_ptr<Run> &run, int n);
    void scheduleListSelectionRetry(QPointer<QWidget> listView, const QList<QUrl> &urls, int attempt,
                                    ChoiceMark mark);
    void installOperationSelectionReloadObserver(const Intent &intent, QPointer<QWidget> columnView);
    void applyOperationSelectionIntentInColumnView(QPointer<QWidget> columnView, const Intent &intent);
    bool isCurrentIntent(const Intent &intent) const;
    void scheduleArchiveResultSelection(int attempt, int generation, const QUrl &url, ChoiceMark mark);
    void selectArchiveResultInView(int generation, const QUrl &url, int attempt, ChoiceMark mark);
    void removeReloadObserver();

    PaneSelectionHost &m_host;
    Scheduler &m_scheduler;
    ActivationSuppressionCount m_suppression;
    qint64 m_userSelectionGeneration = 0;
    quint64 m_personsSelectionChanges = 0; // selections the person made, counted
    quint64 m_latestPersonsInput = 0;      // the input of the newest of them
    bool m_isApplyingIntent = false;
    std::optional<Intent> m_pendingIntent;
    std::optional<NotificationCenter::Token> m_reloadObserver;
    int m_archiveGeneration = 0;
};
