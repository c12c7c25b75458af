#include "progress/ui/ProgressPopoverViewController.h"
#include "progress/ui/ProgressDetailsView.h"

#include "model/DesktopAnimationSetting.h"
#include "platform/Clock.h"
#include "platform/L10n.h"
#include "platform/MainQueue.h"
#include "progress/FileOperationProgressTracker.h"
#include "progress/OperationRowText.h"
#include "progress/ProgressPopoverModel.h"
#include "progress/ui/ProgressCancelKeyButton.h"
#include "progress/ui/ProgressListAccessible.h"
#include "progress/ui/ProgressRowDelegate.h"

#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>

namespace {

const QString paragraphBreak = QStringLiteral("\n\n");

QFont sizedFont(const QFont &base, int points, QFont::Weight weight = QFont::Normal)
{
    QFont font = base;
    font.setPointSize(points);
    font.setWeight(weight);
    return font;
}

// A menu title made from a path: "&" would otherwise mark a shortcut.
QString menuText(const QString &text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

ProgressPopoverViewController::Services ProgressPopoverViewController::Services::standard()
{
    return {&FileOperationProgressTracker::shared(), {}, &Clock::system(),
            [] { return DesktopAnimationSetting::shared().reduceMotion(); }};
}

ProgressPopoverViewController::ProgressPopoverViewController(Services services, QWidget *parent)
    : QWidget(parent), m_services(std::move(services))
{
    buildViews();
    resize(m_preferredSize);
    setupObservers();
    refreshContent();
}

ProgressPopoverViewController::~ProgressPopoverViewController() = default;

void ProgressPopoverViewController::buildViews()
{
    m_headerLabel = new QLabel(this);
    m_headerLabel->setTextFormat(Qt::PlainText);
    m_headerLabel->setFont(sizedFont(font(), 12, QFont::DemiBold));

    m_clearErrorsButton = new QToolButton(this);
    m_clearErrorsButton->setAutoRaise(true);
    m_clearErrorsButton->setText(L10n::text(QStringLiteral("progress.popover.clearErrors")));
    m_clearErrorsButton->setToolTip(L10n::text(QStringLiteral("progress.popover.clearErrors.tooltip")));
    m_clearErrorsButton->setAccessibleName(L10n::text(QStringLiteral("progress.popover.clearErrors")));
    m_clearErrorsButton->setFont(sizedFont(font(), 11));
    m_clearErrorsButton->hide();
    connect(m_clearErrorsButton, &QToolButton::clicked, this, &ProgressPopoverViewController::clearErrors);

    m_emptyLabel = new QLabel(L10n::text(QStringLiteral("progress.popover.empty")), this);
    m_emptyLabel->setTextFormat(Qt::PlainText);
    m_emptyLabel->setFont(sizedFont(font(), 12));
    m_emptyLabel->setForegroundRole(QPalette::PlaceholderText);
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->hide();

    m_model = new ProgressPopoverModel(this);
    m_delegate = new ProgressRowDelegate(
        *m_model, [tracker = m_services.tracker](const QUuid &id) { return tracker->operationProgress(id); },
        *m_services.clock, this);
    ProgressListAccessible::install();
    m_listView = new QListView(this);
    // Screen readers reach the rows' painted buttons through the list's own interface.
    m_listView->setObjectName(QLatin1String(ProgressListAccessible::listObjectName));
    m_listView->setAccessibleName(L10n::text(QStringLiteral("progress.popover.header.title")));
    m_listView->setModel(m_model);
    m_listView->setItemDelegate(m_delegate);
    m_listView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listView->setUniformItemSizes(false);
    m_listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ProgressPopoverViewController::selectionChanged);
    connect(m_listView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ProgressPopoverViewController::placeCancelKeyButton);
    m_cancelKeyButton = new ProgressCancelKeyButton(m_listView->viewport());
    m_cancelKeyButton->hide();
    QWidget::setTabOrder(m_listView, m_cancelKeyButton);
    connect(m_cancelKeyButton, &QAbstractButton::clicked, this, &ProgressPopoverViewController::cancelSelectedOperation);
    connect(m_listView->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ProgressPopoverViewController::placeCancelKeyButton);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &ProgressPopoverViewController::placeCancelKeyButton);
    connect(m_delegate, &ProgressRowDelegate::cancelClicked, this, [this](const QUuid &id) {
        m_services.tracker->cancelOperation(id);
        m_model->markCancelling(id);
    });
    connect(m_delegate, &ProgressRowDelegate::retryClicked, this, &ProgressPopoverViewController::retryFailedFile);
    connect(m_delegate, &ProgressRowDelegate::dismissClicked, this,
            [this](const QUuid &id) { m_services.tracker->removeFailures(id); });

    m_detailsView = new ProgressDetailsView(this);
    m_detailsView->setFont(sizedFont(font(), 11));
    m_detailsView->setAccessibleName(L10n::text(QStringLiteral("progress.popover.details")));
    m_detailsView->hide();

    m_relatedTargetsButton = new QToolButton(this);
    m_relatedTargetsButton->setPopupMode(QToolButton::InstantPopup);
    m_relatedTargetsButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_relatedTargetsButton->setAccessibleName(L10n::text(QStringLiteral("operation.notification.chooseRelatedFolder")));
    m_relatedMenu = new QMenu(m_relatedTargetsButton);
    m_relatedTargetsButton->setMenu(m_relatedMenu);
    m_relatedTargetsButton->hide();

    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);

    m_busyTimer = new QTimer(this);
    m_busyTimer->setInterval(40);
    connect(m_busyTimer, &QTimer::timeout, m_model, &ProgressPopoverModel::operationsProgressed);
}

void ProgressPopoverViewController::setupObservers()
{
    const FileOperationProgressTracker &tracker = *m_services.tracker;
    tracker.activeOperations().subscribe(this, [this](const auto &) { refreshContent(); });
    tracker.failedFiles().subscribe(this, [this](const auto &) { refreshContent(); });
    tracker.results().subscribe(this, [this](const auto &) { refreshContent(); });
    // Progress ticks repaint the running rows only.
    tracker.overallFraction().subscribe(this, [this](double) { m_model->operationsProgressed(); });
}

void ProgressPopoverViewController::refreshContent()
{
    const FileOperationProgressTracker &tracker = *m_services.tracker;
    m_visibleOperations = tracker.activeOperations().value();
    m_visibleFailedFiles = tracker.failedFiles().value();
    m_visibleResults = tracker.results().value();
    const qsizetype running = m_visibleOperations.size();
    const qsizetype failed = m_visibleFailedFiles.size();
    QString header;
    if (running > 0 && failed > 0)
        header = L10n::format(QStringLiteral("progress.popover.header.activeAndErrorsFormat"),
                              {QString::number(running), QString::number(failed)});
    else if (running > 0)
        header = L10n::format(QStringLiteral("progress.popover.header.activeFormat"), {QString::number(running)});
    else if (failed > 0)
        header = L10n::format(QStringLiteral("progress.popover.header.errorsFormat"), {QString::number(failed)});
    else
        header = L10n::text(QStringLiteral("progress.popover.header.title"));
    m_headerLabel->setText(header);
    m_clearErrorsButton->setVisible(failed > 0);
    const qsizetype total = running + failed + m_visibleResults.size();
    m_emptyLabel->setVisible(total == 0);
    m_listView->setVisible(total != 0);

    const auto lacks = [](const auto &list, const QUuid &id) {
        return std::none_of(list.cbegin(), list.cend(), [&](const auto &entry) { return entry.id == id; });
    };
    if (m_focusedFailureID && lacks(m_visibleFailedFiles, *m_focusedFailureID)) {
        m_focusedFailureID.reset();
        m_relatedTargetUnavailable.reset();
        setDetailsText({});
        m_relatedTargetsButton->hide();
    }
    if (m_focusedResultID && lacks(m_visibleResults, *m_focusedResultID)) {
        m_focusedResultID.reset();
        m_relatedTargetUnavailable.reset();
        setDetailsText({});
        m_relatedTargetsButton->hide();
    }
    if (total == 0 && !m_displayingUnavailableResult)
        setDetailsText({});
    placeViews();
    updateLayoutAnimated();
    scheduleTableReload();
}

void ProgressPopoverViewController::takeKeys()
{
    // The popover holds the keys while it is open; its list takes them, so the arrows move
    // through the jobs at once and a screen reader hears which row they are on.
    if (!m_listView->isHidden())
        m_listView->setFocus(Qt::PopupFocusReason);
}

void ProgressPopoverViewController::scheduleTableReload()
{
    if (m_isReloadScheduled)
        return;
    m_isReloadScheduled = true;
    MainQueue::async(this, [this] { reloadTable(); });
}

void ProgressPopoverViewController::reloadTable()
{
    m_isReloadScheduled = false;
    // The reset forgets the selection and the current row; the rows moved, so they are found
    // again by their entries, or Space on the ⓧ that keeps the keys would cancel another job.
    const ListPlace place = listPlace();
    m_isReloadingTable = true;
    m_model->setRetryingIDs(m_retryingIDs);
    m_model->reload(m_visibleOperations, m_visibleResults, m_visibleFailedFiles);
    restoreListPlace(place);
    // The list took the keys before its first rows came (the popover had just opened): they rest
    // on the first row, where Qt's list puts them when it takes the keys with rows in it.
    if (m_listView->hasFocus() && !m_listView->currentIndex().isValid() && m_model->rowCount() > 0)
        m_listView->selectionModel()->setCurrentIndex(m_model->index(0), QItemSelectionModel::NoUpdate);
    m_isReloadingTable = false;
    bool indeterminate = false;
    for (const auto &info : std::as_const(m_visibleOperations))
        indeterminate = indeterminate || (info->isArchiveOperation && !info->progress->isCancelled());
    if (indeterminate)
        m_busyTimer->start();
    else
        m_busyTimer->stop();
    if (m_focusedResultID)
        focusResult(*m_focusedResultID);
    placeCancelKeyButton();
    emit tableReloaded();
}

ProgressPopoverViewController::ListPlace ProgressPopoverViewController::listPlace() const
{
    const QModelIndexList selected = m_listView->selectionModel()->selectedRows();
    const int currentRow = m_listView->currentIndex().row();
    return {selected.isEmpty() ? std::nullopt : m_model->keyOf(selected.first().row()), m_model->keyOf(currentRow),
            currentRow};
}

void ProgressPopoverViewController::restoreListPlace(const ListPlace &place)
{
    const int selectedRow = place.selected ? m_model->rowOf(*place.selected) : -1;
    if (selectedRow >= 0) {
        setListCurrent(selectedRow, QItemSelectionModel::ClearAndSelect, place.current);
        return;
    }
    if (!place.current || m_model->rowCount() == 0)
        return;
    // The entry the keys were on went: they stay on its result, else on the row in its place,
    // current but not selected, so the list shows where they are and nothing acts unasked.
    int row = m_model->rowOf(*place.current);
    if (row < 0)
        row = m_model->rowOfResult(place.current->id);
    if (row < 0)
        row = std::min(place.currentRow, m_model->rowCount() - 1);
    setListCurrent(row, QItemSelectionModel::NoUpdate, place.current);
}

void ProgressPopoverViewController::setListCurrent(int row, QItemSelectionModel::SelectionFlags flags,
                                                   const std::optional<ProgressPopoverModel::RowKey> &before)
{
    QItemSelectionModel *selection = m_listView->selectionModel();
    const std::optional<ProgressPopoverModel::RowKey> entry = m_model->keyOf(row);
    const bool same = entry && before && entry->kind == before->kind && entry->id == before->id;
    // Qt's list tells a screen reader of a focus move at every change of its current row, and the
    // reset has just left it none: the same entry found again is no move, and is not read out
    // again each time the list is rebuilt (a job elsewhere ends, an old result is dropped).
    std::optional<QSignalBlocker> quiet;
    if (same)
        quiet.emplace(selection);
    selection->setCurrentIndex(m_model->index(row), flags);
    if (same)
        m_listView->viewport()->update();
}

void ProgressPopoverViewController::clearErrors()
{
    m_focusedResultID.reset();
    m_focusedFailureID.reset();
    m_displayingUnavailableResult = false;
    m_relatedTargetUnavailable.reset();
    setDetailsText({});
    m_relatedTargetsButton->hide();
    m_listView->clearSelection();
    updateLayoutAnimated();
    m_services.tracker->clearErrors();
}

void ProgressPopoverViewController::retryFailedFile(const QUuid &failureID)
{
    if (m_retryingIDs.contains(failureID))
        return;
    const QList<FailedFileInfo> &failures = m_services.tracker->failedFiles().value();
    const auto found = std::find_if(failures.cbegin(), failures.cend(),
                                    [&](const FailedFileInfo &failure) { return failure.id == failureID; });
    if (found == failures.cend() || !m_services.retry)
        return;
    const FailedFileInfo failure = *found;
    m_retryingIDs.insert(failureID);
    scheduleTableReload();
    QPointer<ProgressPopoverViewController> self(this);
    m_services.retry(failure, [self, failureID](bool) {
        if (!self)
            return;
        self->m_retryingIDs.remove(failureID);
        self->refreshContent();
    });
}

const FileOperationResult *ProgressPopoverViewController::visibleResult(const QUuid &id) const
{
    for (const FileOperationResult &result : m_visibleResults)
        if (result.id == id)
            return &result;
    return nullptr;
}

QModelIndex ProgressPopoverViewController::keyRow() const
{
    // The row the keys act on: the selected one, else the one the list frames as current. With one
    // running job the arrows cannot make its row selected, and its ⓧ must still be reachable.
    const QModelIndexList selected = m_listView->selectionModel()->selectedRows();
    return selected.isEmpty() ? m_listView->currentIndex() : selected.first();
}

void ProgressPopoverViewController::placeCancelKeyButton()
{
    const QModelIndex row = keyRow();
    const FileOperationInfo *info = row.isValid() ? m_model->operationAt(row.row()) : nullptr;
    if (info && info->progress->isCancellable() && !info->progress->isCancelled() && !m_model->isCancelling(info->id)) {
        m_cancelKeyButton->placeAround(ProgressRowDelegate::cancelButtonRect(m_listView->visualRect(row)));
        m_cancelKeyButton->show();
        return;
    }
    // The keys go back to the list when the button they were on goes, before it hides: hidden
    // with the keys, it would pass them along the popover's chain first (a screen reader would
    // hear Clear Errors, then the list).
    if (m_cancelKeyButton->hasFocus())
        m_listView->setFocus(Qt::OtherFocusReason);
    m_cancelKeyButton->hide();
}

void ProgressPopoverViewController::cancelSelectedOperation()
{
    const QModelIndex row = keyRow();
    if (const FileOperationInfo *info = row.isValid() ? m_model->operationAt(row.row()) : nullptr) {
        const QUuid id = info->id;
        m_services.tracker->cancelOperation(id);
        m_model->markCancelling(id);
    }
    placeCancelKeyButton();
}

void ProgressPopoverViewController::selectionChanged()
{
    placeCancelKeyButton();
    if (m_isReloadingTable)
        return;
    const QModelIndexList selected = m_listView->selectionModel()->selectedRows();
    const int row = selected.isEmpty() ? -1 : selected.first().row();
    if (!m_model->hasRow(row) || m_model->kind(row) == ProgressPopoverModel::RowKind::operation) {
        if (m_displayingUnavailableResult)
            return;
        clearDetails();
        return;
    }
    m_displayingUnavailableResult = false;
    if (const FileOperationResult *result = m_model->resultAt(row)) {
        const QUuid id = result->id;
        if (m_focusedResultID != id)
            m_relatedTargetUnavailable.reset();
        m_focusedFailureID.reset();
        m_focusedResultID = id;
        showResultDetails(id);
        return;
    }
    const FailedFileInfo failure = *m_model->failureAt(row);
    if (m_focusedFailureID != failure.id)
        m_relatedTargetUnavailable.reset();
    m_focusedResultID.reset();
    m_focusedFailureID = failure.id;
    showFailureDetails(failure);
}

void ProgressPopoverViewController::clearDetails()
{
    m_focusedResultID.reset();
    m_focusedFailureID.reset();
    m_relatedTargetUnavailable.reset();
    setDetailsText({});
    m_relatedTargetsButton->hide();
    updateLayoutAnimated();
}

void ProgressPopoverViewController::showFailureDetails(const FailedFileInfo &failure)
{
    setDetailsText(failureDetailText(failure));
    configureRelatedTargets(FileOperationProgressTracker::makeRelatedTargets({}, {}, {failure}));
    appendFolderUnavailableNotice();
    updateLayoutAnimated();
}

void ProgressPopoverViewController::focusResult(const QUuid &resultID)
{
    if (m_focusedResultID != resultID)
        m_relatedTargetUnavailable.reset();
    m_displayingUnavailableResult = false;
    m_focusedFailureID.reset();
    m_focusedResultID = resultID;
    if (!visibleResult(resultID)) {
        showResultUnavailable();
        return;
    }
    // The list may not show the result yet; the coming reload focuses it again.
    const int row = m_model->rowOfResult(resultID);
    if (row >= 0) {
        const QModelIndex index = m_model->index(row);
        m_listView->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        m_listView->scrollTo(index);
    }
    showResultDetails(resultID);
}

void ProgressPopoverViewController::showResultUnavailable()
{
    m_focusedResultID.reset();
    m_focusedFailureID.reset();
    m_displayingUnavailableResult = true;
    m_relatedTargetUnavailable.reset();
    m_listView->clearSelection();
    setDetailsText(L10n::text(QStringLiteral("operation.notification.resultUnavailable")));
    m_relatedTargetsButton->hide();
    updateLayoutAnimated();
}

void ProgressPopoverViewController::showResultDetails(const QUuid &resultID)
{
    const FileOperationResult *result = visibleResult(resultID);
    if (!result) {
        setDetailsText({});
        m_relatedTargetsButton->hide();
        updateLayoutAnimated();
        return;
    }
    const double seconds = double(result->startTime.msecsTo(result->endTime)) / 1000.0;
    QStringList paragraphs = {
        result->localizedSummary(),
        L10n::format(QStringLiteral("operation.result.elapsedFormat"), {QLocale().toString(seconds, 'f', 1)}),
    };
    for (const QUrl &url : result->sourceURLs.urls())
        paragraphs.append(displayPath(url));
    for (const FailedFileInfo &failure : std::as_const(m_visibleFailedFiles))
        if (failure.operationID == resultID)
            paragraphs.append(failureDetailText(failure));
    QString text = paragraphs.join(paragraphBreak);
    configureRelatedTargets(result->relatedTargets);
    if (!(result->relatedTargets.size() == 1 && result->relatedTargets.first().isAvailable()))
        text += paragraphBreak + L10n::text(QStringLiteral("operation.notification.chooseRelatedExplanation"));
    setDetailsText(text);
    appendFolderUnavailableNotice();
    updateLayoutAnimated();
}

void ProgressPopoverViewController::configureRelatedTargets(const QList<OperationRelatedTarget> &targets)
{
    m_relatedMenu->clear();
    m_relatedTargets = targets;
    m_relatedTargetsButton->setText(L10n::text(QStringLiteral("operation.notification.chooseRelatedFolder")));
    for (int i = 0; i < targets.size(); ++i) {
        QAction *action = m_relatedMenu->addAction(menuText(displayPath(targets[i].folderURL)));
        QStringList items;
        for (const QUrl &item : targets[i].itemURLs)
            items.append(displayPath(item));
        action->setToolTip(items.join(QLatin1Char('\n')));
        connect(action, &QAction::triggered, this, [this, i] { relatedTargetChosen(i); });
    }
    m_relatedMenu->setToolTipsVisible(true);
    m_relatedTargetsButton->setVisible(!targets.isEmpty());
}

void ProgressPopoverViewController::relatedTargetChosen(int index)
{
    if (index < 0 || index >= m_relatedTargets.size())
        return;
    const OperationRelatedTarget target = m_relatedTargets[index];
    if (openRelatedTarget && openRelatedTarget(target))
        return;
    m_relatedTargetUnavailable = target;
    appendFolderUnavailableNotice();
    updateLayoutAnimated();
}

void ProgressPopoverViewController::setRelatedTargetUnavailable(const std::optional<OperationRelatedTarget> &target)
{
    m_relatedTargetUnavailable = target;
}

void ProgressPopoverViewController::appendFolderUnavailableNotice()
{
    if (!m_relatedTargetUnavailable)
        return;
    const QString notice = L10n::format(QStringLiteral("operation.notification.folderUnavailable"),
                                        {displayPath(m_relatedTargetUnavailable->folderURL)});
    const QString text = detailsText();
    if (text.contains(notice))
        return;
    setDetailsText(text + paragraphBreak + notice);
}

QString ProgressPopoverViewController::detailsText() const
{
    return m_detailsText;
}

void ProgressPopoverViewController::setDetailsText(const QString &text)
{
    // Thousands of failure paragraphs: never read the document back, never lay it out twice.
    if (text == m_detailsText)
        return;
    m_detailsText = text;
    m_detailsView->setPlainText(text);
}

bool ProgressPopoverViewController::isLayoutAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void ProgressPopoverViewController::updateLayoutAnimated()
{
    const bool hasDetails = !detailsText().isEmpty();
    const bool showRelated = hasDetails && !m_relatedMenu->actions().isEmpty() && !m_relatedTargetsButton->isHidden();
    if (!hasDetails && !m_detailsExpanded && !m_relatedExpanded)
        return;
    if (hasDetails && m_detailsExpanded && showRelated == m_relatedExpanded)
        return;
    m_detailsExpanded = hasDetails;
    m_relatedExpanded = showRelated;
    const qint64 generation = ++m_layoutGeneration;
    if (hasDetails)
        m_detailsView->show();

    LayoutValues target;
    if (hasDetails) {
        target.details = detailsHeight;
        target.tableBottom = -8;
        target.height = collapsedHeight + detailsHeight + 8;
    }
    if (showRelated) {
        target.related = relatedHeight;
        target.relatedBottom = -8;
        target.height += relatedHeight + 8;
    }
    const LayoutValues start = m_layout;
    const auto finish = [this, generation] {
        if (generation != m_layoutGeneration)
            return;
        m_detailsView->setVisible(m_detailsExpanded);
        emit layoutSettled();
    };
    m_animation->stop();
    m_animation->disconnect(this);
    const bool immediate = m_services.reduceMotion && m_services.reduceMotion();
    if (immediate) {
        applyLayout(target);
        MainQueue::async(this, finish);
        return;
    }
    m_animation->setDuration(180);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this, start, target](const QVariant &value) {
        const double t = value.toDouble();
        const auto mix = [t](double a, double b) { return a + (b - a) * t; };
        applyLayout({mix(start.details, target.details), mix(start.tableBottom, target.tableBottom),
                     mix(start.related, target.related), mix(start.relatedBottom, target.relatedBottom),
                     mix(start.height, target.height)});
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this, target, finish] {
        applyLayout(target);
        finish();
    });
    m_animation->start();
}

void ProgressPopoverViewController::applyLayout(const LayoutValues &values)
{
    m_layout = values;
    const QSize size(popoverWidth, qRound(values.height));
    if (size != m_preferredSize) {
        m_preferredSize = size;
        updateGeometry();
        resize(size);
    }
    placeViews();
}

void ProgressPopoverViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeViews();
}

void ProgressPopoverViewController::placeViews()
{
    const int w = this->width();
    const int h = this->height();
    const QSize headerSize = m_headerLabel->sizeHint();
    const QSize buttonSize = m_clearErrorsButton->sizeHint();
    const int headerCentre = 12 + headerSize.height() / 2;
    m_clearErrorsButton->setGeometry(w - 12 - buttonSize.width(), headerCentre - buttonSize.height() / 2,
                                     buttonSize.width(), buttonSize.height());
    const int headerRight = m_clearErrorsButton->isHidden() ? w - 12 : m_clearErrorsButton->x() - 8;
    m_headerLabel->setGeometry(12, 12, qMin(headerSize.width(), headerRight - 12), headerSize.height());

    const int detailsBottom = h - 8;
    const int detailsTop = detailsBottom - qRound(m_layout.details);
    m_detailsView->setGeometry(8, detailsTop, w - 16, qRound(m_layout.details));
    const int relatedBottom = detailsTop + qRound(m_layout.relatedBottom);
    const int relatedTop = relatedBottom - qRound(m_layout.related);
    m_relatedTargetsButton->setGeometry(8, relatedTop, w - 16, qRound(m_layout.related));
    const int tableTop = 12 + headerSize.height() + 8;
    const int tableBottom = relatedTop + qRound(m_layout.tableBottom);
    m_listView->setGeometry(8, tableTop, w - 16, qMax(0, tableBottom - tableTop));
    placeCancelKeyButton();

    const QSize emptySize = m_emptyLabel->sizeHint();
    m_emptyLabel->setGeometry((w - emptySize.width()) / 2, (h - emptySize.height()) / 2, emptySize.width(),
                              emptySize.height());
}
