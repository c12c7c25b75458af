#include "model/ui/ApplicationAppearance.h"
#include "platform/L10n.h"
#include "platform/ui/FocusMark.h"
#include "progress/OperationRowText.h"
#include "progress/ProgressPopoverModel.h"
#include "progress/ui/ProgressCancelKeyButton.h"
#include "progress/ui/ProgressPopoverViewController.h"
#include "progress/ui/ProgressRowDelegate.h"
#include "support/EventLoop.h"
#include "support/TempTree.h"
#include "../TrackerFixture.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <functional>

namespace {

class ProgressPopoverTest : public TrackerFixture
{
protected:
    // The popover on the fixture's tracker; retries wait for the test to finish them.
    std::unique_ptr<ProgressPopoverViewController> makePopover(bool reduceMotion = true)
    {
        ProgressPopoverViewController::Services services{
            tracker.get(),
            [this](const FailedFileInfo &failure, std::function<void(bool)> completion) {
                retried.append(failure.id);
                retryCompletions.append(std::move(completion));
            },
            &time, [reduceMotion] { return reduceMotion; }};
        auto popover = std::make_unique<ProgressPopoverViewController>(services);
        drainEvents();
        return popover;
    }

    // The popover shown as the active window, where the keys reach it.
    std::unique_ptr<ProgressPopoverViewController> activePopover()
    {
        auto popover = makePopover();
        popover->show();
        QApplication::setActiveWindow(popover.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(popover.get()));
        return popover;
    }

    // A finished operation with the given failures and related folders.
    QUuid finished(int failures, const QList<QUrl> &items = {}, const QList<QUrl> &folders = {})
    {
        const FileOperationInfoPtr info = start();
        for (int i = 0; i < failures; ++i)
            tracker->appendFailure(failure(info->id, tree.path(QStringLiteral("dest/f%1").arg(i))));
        time.advance(2500);
        complete(info->id, failures ? 0 : 1, false, items, folders);
        return info->id;
    }

    static QString details(const ProgressPopoverViewController &popover)
    {
        return popover.detailsView()->toPlainText();
    }

    static void select(ProgressPopoverViewController &popover, int row)
    {
        popover.listView()->selectionModel()->select(popover.model()->index(row), QItemSelectionModel::ClearAndSelect);
    }

    // Clicks a painted button of a row.
    static void clickButton(ProgressPopoverViewController &popover, int row, QRect (*button)(const QRect &))
    {
        QListView *list = popover.listView();
        const QRect rect = list->visualRect(popover.model()->index(row));
        const QPoint point = button(rect).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
    }

    // Whether the keyboard's cancel button sits around the ⓧ painted on row.
    static bool isAroundPaintedCancel(const ProgressPopoverViewController &popover, int row)
    {
        const QRect painted =
            ProgressRowDelegate::cancelButtonRect(popover.listView()->visualRect(popover.model()->index(row)));
        const QRect button = popover.cancelKeyButton()->geometry();
        return button.center() == painted.center() && button.contains(painted);
    }

    TempTree tree;
    QList<QUuid> retried;
    QList<std::function<void(bool)>> retryCompletions;
};

TEST_F(ProgressPopoverTest, HeaderCountsRunningAndFailed)
{
    struct Case
    {
        int running;
        int failed;
        int results;
        QString header;
    };
    const Case cases[] = {
        {0, 0, 0, L10n::text("progress.popover.header.title")},
        {2, 0, 0, L10n::format("progress.popover.header.activeFormat", {"2"})},
        {1, 3, 0, L10n::format("progress.popover.header.activeAndErrorsFormat", {"1", "3"})},
        {0, 1, 0, L10n::format("progress.popover.header.errorsFormat", {"1"})},
        {0, 0, 2, L10n::text("progress.popover.header.title")},
    };
    for (const Case &c : cases) {
        tracker = std::make_unique<FileOperationProgressTracker>(time, time);
        for (int i = 0; i < c.results; ++i)
            finished(0);
        const FileOperationInfoPtr holder = c.failed ? start() : nullptr;
        for (int i = 0; i < c.failed; ++i)
            tracker->appendFailure(failure(holder->id));
        if (holder)
            complete(holder->id, 0);
        for (int i = 0; i < c.running; ++i)
            start();
        auto popover = makePopover();
        popover->show();
        EXPECT_EQ(popover->headerLabel()->text(), c.header);
        EXPECT_EQ(popover->clearErrorsButton()->isVisible(), c.failed > 0) << c.header.toStdString();
        const bool empty = c.running + c.failed + c.results == 0;
        EXPECT_EQ(popover->emptyLabel()->isVisible(), empty);
        EXPECT_EQ(popover->listView()->isVisible(), !empty);
        const int rows = c.running + c.failed + c.results + (c.failed ? 1 : 0);
        ASSERT_EQ(popover->model()->rowCount(), rows);
        for (int row = 0; row < rows; ++row)
            EXPECT_EQ(popover->listView()->visualRect(popover->model()->index(row)).height(),
                      row < c.running ? 64 : 48);
    }
}

TEST_F(ProgressPopoverTest, BurstOfChangesReloadsOnceAndTheModelHoldsUp)
{
    auto popover = makePopover();
    QAbstractItemModelTester tester(popover->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(popover->model(), &QAbstractItemModel::modelReset);
    const FileOperationInfoPtr info = start();
    tracker->appendFailure(failure(info->id));
    complete(info->id, 0);
    EXPECT_EQ(popover->headerLabel()->text(), L10n::format("progress.popover.header.errorsFormat", {"1"}))
        << "the header does not wait for the reload";
    EXPECT_EQ(popover->model()->rowCount(), 0) << "the list changes only in the reload";
    drainEvents();
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(popover->model()->rowCount(), 2);
    EXPECT_EQ(popover->model()->kind(0), ProgressPopoverModel::RowKind::result);
    EXPECT_EQ(popover->model()->kind(1), ProgressPopoverModel::RowKind::failure);
    EXPECT_EQ(popover->model()->data(popover->model()->index(0), Qt::DisplayRole), resultOf(info->id)->localizedSummary());
}

TEST_F(ProgressPopoverTest, ProgressRepaintsOnlyRunningRows)
{
    finished(0);
    const FileOperationInfoPtr a = start(1, 100);
    const FileOperationInfoPtr b = start(1, 100);
    auto popover = makePopover();
    QSignalSpy changes(popover->model(), &QAbstractItemModel::dataChanged);
    a->progress->setCompletedUnitCount(50);
    ASSERT_TRUE(waitUntil([&] { return !changes.isEmpty(); }));
    for (const QList<QVariant> &change : changes) {
        EXPECT_EQ(change[0].toModelIndex().row(), 0);
        EXPECT_EQ(change[1].toModelIndex().row(), 1);
    }
}

TEST_F(ProgressPopoverTest, RowButtonsCancelRetryAndDismiss)
{
    const QUuid failedOperation = finished(2);
    const FileOperationInfoPtr running = start(1, 100);
    auto popover = makePopover();
    popover->show();
    ASSERT_EQ(popover->model()->rowCount(), 4); // running, result, two failures

    const auto describe = [&](int row, QRect (*button)(const QRect &)) {
        const QRect rect = popover->listView()->visualRect(popover->model()->index(row));
        return popover->rowDelegate()->buttonDescription(button(rect).center(), rect, row);
    };
    EXPECT_EQ(describe(0, &ProgressRowDelegate::cancelButtonRect), L10n::text("progress.cancel"));
    EXPECT_EQ(describe(2, &ProgressRowDelegate::retryButtonRect), L10n::text("progress.retry"));
    EXPECT_EQ(describe(2, &ProgressRowDelegate::dismissButtonRect), L10n::text("common.delete"));
    EXPECT_EQ(describe(1, &ProgressRowDelegate::dismissButtonRect), "") << "result rows have no buttons";

    clickButton(*popover, 0, &ProgressRowDelegate::cancelButtonRect);
    EXPECT_TRUE(running->progress->isCancelled());
    EXPECT_EQ(describe(0, &ProgressRowDelegate::cancelButtonRect), "") << "a cancelled operation offers no cancel";

    const FailedFileInfo first = tracker->failedFiles().value().at(0);
    clickButton(*popover, 2, &ProgressRowDelegate::retryButtonRect);
    clickButton(*popover, 2, &ProgressRowDelegate::retryButtonRect);
    popover->retryFailedFile(first.id);
    EXPECT_EQ(retried, QList<QUuid>{first.id}) << "one retry while it runs";
    drainEvents();
    EXPECT_TRUE(popover->model()->isRetrying(first.id)) << "its button is disabled after the reload";
    retryCompletions.takeFirst()(false);
    drainEvents();
    EXPECT_FALSE(popover->model()->isRetrying(first.id));
    popover->retryFailedFile(QUuid::createUuid());
    EXPECT_EQ(retried.size(), 1) << "an unknown failure is not retried";

    clickButton(*popover, 2, &ProgressRowDelegate::dismissButtonRect);
    ASSERT_EQ(tracker->failedFiles().value().size(), 1);
    EXPECT_NE(tracker->failedFiles().value().first().id, first.id);
    EXPECT_TRUE(resultOf(failedOperation));
}

// Screen readers find the rows and the buttons each row paints, and press them as a click does.
TEST_F(ProgressPopoverTest, RowsAndTheirPaintedButtonsAreThereForScreenReaders)
{
    finished(1);
    const FileOperationInfoPtr running = start(1, 100);
    auto popover = makePopover();
    popover->show();
    ASSERT_EQ(popover->model()->rowCount(), 3); // running, result, failure
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(popover->listView());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 3);

    const auto buttonNames = [&](int row) {
        QStringList names;
        QAccessibleInterface *item = list->child(row);
        for (int i = 0; i < item->childCount(); ++i)
            names << item->child(i)->text(QAccessible::Name);
        return names;
    };
    for (int row = 0; row < 3; ++row) {
        QAccessibleInterface *item = list->child(row);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(list->indexOfChild(item), row);
    }
    // Each row is read as the text it shows: the running one by its description and detail line,
    // not by its operation's bare type.
    const OperationRowText shown = OperationRowText::make(*running, tracker->operationProgress(running->id),
                                                          time.now(), false);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), shown.description + QLatin1Char('\n') + shown.detail);
    for (int row = 1; row < 3; ++row)
        EXPECT_EQ(list->child(row)->text(QAccessible::Name),
                  popover->model()->index(row).data(Qt::AccessibleTextRole).toString());
    EXPECT_EQ(buttonNames(0), QStringList{L10n::text("progress.cancel")});
    EXPECT_EQ(buttonNames(1), QStringList()) << "result rows have no buttons";
    EXPECT_EQ(buttonNames(2), QStringList({L10n::text("progress.retry"), L10n::text("common.delete")}));

    // Each button sits where it is painted.
    QAccessibleInterface *cancel = list->child(0)->child(0);
    const QRect row0 = popover->listView()->visualRect(popover->model()->index(0));
    const QRect painted = ProgressRowDelegate::cancelButtonRect(row0);
    EXPECT_EQ(cancel->role(), QAccessible::PushButton);
    EXPECT_EQ(cancel->rect(), QRect(popover->listView()->viewport()->mapToGlobal(painted.topLeft()), painted.size()));
    EXPECT_EQ(cancel->parent(), list->child(0));

    // Pressing works as the clicks do: the operation is cancelled, its button goes; the failure's
    // Delete removes it.
    cancel->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(running->progress->isCancelled());
    EXPECT_EQ(buttonNames(0), QStringList()) << "a cancelled operation offers no cancel";
    list->child(2)->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(tracker->failedFiles().value().isEmpty());
}

TEST_F(ProgressPopoverTest, FailureDetailsGoWhenTheFailureLeaves)
{
    finished(1);
    auto popover = makePopover();
    select(*popover, 1);
    const FailedFileInfo failure = tracker->failedFiles().value().first();
    EXPECT_EQ(details(*popover), failureDetailText(failure));
    EXPECT_EQ(popover->focusedFailureID(), failure.id);
    EXPECT_TRUE(popover->relatedTargetsButton()->isVisibleTo(popover.get()));
    const QList<QAction *> folders = popover->relatedTargetsButton()->menu()->actions();
    ASSERT_EQ(folders.size(), 1);
    EXPECT_EQ(folders.first()->text(), tree.path("dest"));
    EXPECT_FALSE(folders.first()->toolTip().contains("f0")) << "the destination does not exist: no item listed";

    tracker->removeFailures(failure.id);
    EXPECT_EQ(details(*popover), "");
    EXPECT_FALSE(popover->focusedFailureID());
    EXPECT_FALSE(popover->relatedTargetsButton()->isVisibleTo(popover.get()));
}

TEST_F(ProgressPopoverTest, ClearErrorsKeepsOnlySuccessfulResults)
{
    finished(2);
    const QUuid success = finished(0);
    auto popover = makePopover();
    popover->show();
    select(*popover, 1);
    ASSERT_FALSE(details(*popover).isEmpty());
    QTest::mouseClick(popover->clearErrorsButton(), Qt::LeftButton);
    drainEvents();
    ASSERT_EQ(popover->model()->rowCount(), 1);
    EXPECT_EQ(popover->model()->resultAt(0)->id, success);
    EXPECT_EQ(popover->headerLabel()->text(), L10n::text("progress.popover.header.title"));
    EXPECT_FALSE(popover->clearErrorsButton()->isVisible());
    EXPECT_TRUE(popover->listView()->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(details(*popover), "");
}

TEST_F(ProgressPopoverTest, ResultDetailsAndTheSizesTheyNeed)
{
    const QString folder = tree.folder("out");
    const QUrl item = QUrl::fromLocalFile(tree.file("out/a.txt"));
    const QUuid oneTarget = finished(0, {item});
    const QUuid noTarget = finished(0);
    const QUuid withFailure = finished(1);
    auto popover = makePopover();
    const QString explanation = L10n::text("operation.notification.chooseRelatedExplanation");
    EXPECT_EQ(popover->preferredSize(), QSize(400, 210));

    popover->focusResult(oneTarget);
    const FileOperationResult &result = *resultOf(oneTarget);
    EXPECT_EQ(details(*popover), result.localizedSummary() + "\n\n"
                                     + L10n::format("operation.result.elapsedFormat", {QLocale().toString(2.5, 'f', 1)})
                                     + "\n\n/src/item0");
    EXPECT_EQ(popover->preferredSize(), QSize(400, 360));
    EXPECT_EQ(popover->relatedTargetsButton()->menu()->actions().first()->toolTip(), tree.path("out/a.txt"));
    EXPECT_EQ(popover->listView()->selectionModel()->selectedRows().value(0).row(),
              popover->model()->rowOfResult(oneTarget));

    popover->focusResult(noTarget);
    EXPECT_TRUE(details(*popover).endsWith(explanation));
    EXPECT_FALSE(popover->relatedTargetsButton()->isVisibleTo(popover.get()));
    EXPECT_EQ(popover->preferredSize(), QSize(400, 328));

    popover->focusResult(withFailure);
    const FailedFileInfo failure = tracker->failedFiles().value().first();
    EXPECT_TRUE(details(*popover).endsWith("\n\n" + failureDetailText(failure) + "\n\n" + explanation))
        << "its failures, then the explanation (the destination folder does not exist)";

    // The one folder disappears: the explanation comes back.
    QFile::remove(tree.path("out/a.txt"));
    popover->focusResult(oneTarget);
    EXPECT_TRUE(details(*popover).endsWith(explanation));

    // Selecting nothing closes the details again.
    popover->listView()->clearSelection();
    EXPECT_EQ(details(*popover), "");
    EXPECT_EQ(popover->preferredSize(), QSize(400, 210));
    EXPECT_FALSE(popover->focusedResultID());
}

TEST_F(ProgressPopoverTest, UnavailableResultAndFolderNotices)
{
    const QUuid id = finished(0, {}, {QUrl::fromLocalFile(tree.path("gone"))});
    auto popover = makePopover();
    popover->focusResult(QUuid::createUuid());
    const QString unavailable = L10n::text("operation.notification.resultUnavailable");
    EXPECT_EQ(details(*popover), unavailable);
    EXPECT_TRUE(popover->listView()->selectionModel()->selectedRows().isEmpty());
    const FileOperationInfoPtr running = start();
    drainEvents();
    select(*popover, 0); // a running operation: the notice stays
    EXPECT_EQ(details(*popover), unavailable);

    // The window reports the result's folder missing; it may say so twice.
    const OperationRelatedTarget target = resultOf(id)->relatedTargets.first();
    popover->focusResult(id);
    popover->setRelatedTargetUnavailable(target);
    popover->appendFolderUnavailableNotice();
    popover->appendFolderUnavailableNotice();
    const QString notice = L10n::format("operation.notification.folderUnavailable", {tree.path("gone")});
    EXPECT_EQ(details(*popover).count(notice), 1);
    // A reload focuses the result again: still one notice, after the rebuilt text.
    complete(running->id, 1);
    drainEvents();
    EXPECT_EQ(details(*popover).count(notice), 1);
    EXPECT_TRUE(details(*popover).endsWith(notice));

    // Choosing a folder that opens leaves the details; one that does not adds its notice.
    popover->setRelatedTargetUnavailable(std::nullopt);
    popover->focusResult(id);
    const QString before = details(*popover);
    popover->openRelatedTarget = [](const OperationRelatedTarget &) { return true; };
    popover->relatedTargetsButton()->menu()->actions().first()->trigger();
    EXPECT_EQ(details(*popover), before);
    popover->openRelatedTarget = [](const OperationRelatedTarget &) { return false; };
    popover->relatedTargetsButton()->menu()->actions().first()->trigger();
    EXPECT_EQ(details(*popover), before + "\n\n" + notice);
}

TEST_F(ProgressPopoverTest, OnlyTheLatestLayoutChangeDecidesAfterItsAnimation)
{
    const QUuid id = finished(0);
    auto popover = makePopover(false);
    popover->show();
    QSignalSpy settled(popover.get(), &ProgressPopoverViewController::layoutSettled);
    popover->focusResult(id);
    ASSERT_TRUE(settled.wait(5000));
    EXPECT_EQ(popover->preferredSize(), QSize(400, 328));

    popover->listView()->clearSelection(); // collapse starts...
    EXPECT_TRUE(popover->isLayoutAnimating());
    popover->focusResult(id); // ...and is overtaken by a reopening
    ASSERT_TRUE(settled.wait(5000));
    drainEvents();
    EXPECT_EQ(settled.size(), 2) << "the superseded collapse never finishes";
    EXPECT_TRUE(popover->detailsView()->isVisible());
    EXPECT_EQ(popover->preferredSize(), QSize(400, 328));
}

TEST_F(ProgressPopoverTest, ARowPastTheListPaintsNothing)
{
    finished(1);
    auto popover = makePopover();
    // The tracker dropped the failure; the list still has its row until the reload.
    tracker->clearErrors();
    const QModelIndex stale = popover->model()->index(1);
    ASSERT_TRUE(stale.isValid());
    QImage image(400, 48, QImage::Format_ARGB32);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 400, 48);
    popover->rowDelegate()->paint(&painter, option, stale); // must not read past the lists
    drainEvents();
    EXPECT_EQ(popover->model()->rowCount(), 0);
}

// Below the last row the view has no row: Qt asks the delegate about row -1 there (a tool tip for
// the pointer resting on the empty area, the buttons of an item whose index a reset left invalid).
TEST_F(ProgressPopoverTest, TheEmptyAreaBelowTheRowsHasNoRowToDescribe)
{
    finished(0);
    finished(1);
    auto popover = makePopover();
    popover->show();
    ASSERT_TRUE(waitUntil([&] { return popover->model()->rowCount() == 3; })); // two results, one failure
    QListView *list = popover->listView();
    const QRect last = list->visualRect(popover->model()->index(2));
    const QPoint below(last.center().x(), last.bottom() + 12);
    ASSERT_TRUE(list->viewport()->rect().contains(below));
    ASSERT_FALSE(list->indexAt(below).isValid());

    // The tool tip the pointer asks for, through the view as Qt delivers it.
    QHelpEvent toolTip(QEvent::ToolTip, below, list->viewport()->mapToGlobal(below));
    QApplication::sendEvent(list->viewport(), &toolTip);
    EXPECT_FALSE(QToolTip::isVisible() && !QToolTip::text().isEmpty()) << QToolTip::text().toStdString();

    const ProgressPopoverModel &model = *popover->model();
    const QRect row(0, 0, list->viewport()->width(), 48);
    for (const int outside : {-1, 3}) {
        EXPECT_FALSE(model.hasRow(outside)) << outside;
        EXPECT_FALSE(model.kind(outside).has_value()) << outside;
        EXPECT_EQ(model.operationAt(outside), nullptr) << outside;
        EXPECT_EQ(model.resultAt(outside), nullptr) << outside;
        EXPECT_EQ(model.failureAt(outside), nullptr) << outside;
        for (QRect (*button)(const QRect &) : {&ProgressRowDelegate::cancelButtonRect, &ProgressRowDelegate::retryButtonRect})
            EXPECT_EQ(popover->rowDelegate()->buttonDescription(button(row).center(), row, outside), "") << outside;
        EXPECT_TRUE(popover->rowDelegate()->buttons(row, outside).isEmpty()) << outside;
    }
    // A row of one kind is none of the others.
    EXPECT_NE(model.resultAt(0), nullptr);
    EXPECT_EQ(model.operationAt(0), nullptr);
    EXPECT_EQ(model.failureAt(0), nullptr);
    EXPECT_NE(model.failureAt(2), nullptr);
    EXPECT_EQ(model.resultAt(2), nullptr);

    QImage image(400, 48, QImage::Format_ARGB32);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = row;
    popover->rowDelegate()->paint(&painter, option, QModelIndex()); // paints nothing, reads nothing
    EXPECT_EQ(popover->rowDelegate()->sizeHint(option, QModelIndex()).height(), ProgressRowDelegate::otherRowHeight);
}


// A screen reader's bridge as far as these cases need it: every event's interface is looked up
// and read through, up to the list and down to the buttons, as the bridge does.
void readLikeABridge(QAccessibleEvent *event)
{
    QAccessibleInterface *iface = event->accessibleInterface();
    if (!iface || !iface->isValid())
        return;
    (void)iface->text(QAccessible::Name);
    (void)iface->state();
    if (QAccessibleInterface *parent = iface->parent())
        (void)parent->indexOfChild(iface);
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface *child = iface->child(i))
            (void)child->parent();
}

// A row's interface, kept by its id past its job's end, is let go when the list is rebuilt: the id
// finds nothing, never a row that is gone, and the rows then listed have interfaces of their own.
TEST_F(ProgressPopoverTest, ARowsInterfaceKeptPastItsJobsEndIsLetGoWithTheOldRows)
{
    const FileOperationInfoPtr running = start(1, 100);
    auto popover = makePopover();
    popover->show();
    ASSERT_EQ(popover->model()->rowCount(), 1);
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(popover->listView());
    ASSERT_NE(list, nullptr);
    const QAccessible::Id row = QAccessible::uniqueId(list->child(0));
    const QAccessible::Id cancel = QAccessible::uniqueId(list->child(0)->child(0));

    time.advance(2500);
    complete(running->id, 1, false);
    drainEvents();
    ASSERT_EQ(popover->model()->rowCount(), 1); // the result
    EXPECT_EQ(QAccessible::accessibleInterface(row), nullptr);
    EXPECT_EQ(QAccessible::accessibleInterface(cancel), nullptr);
    QAccessibleInterface *result = list->child(0);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isValid());
    EXPECT_EQ(result->childCount(), 0);
    EXPECT_EQ(list->indexOfChild(result), 0);
}

// A job ends while its row is the selected, current row of the list that has the keys, with a
// screen reader reading every change: the list is rebuilt under the reader without a row
// interface going while it is read.
TEST_F(ProgressPopoverTest, AJobEndingWhileItsRowIsSelectedAndTheListHasTheKeys)
{
    const FileOperationInfoPtr first = start(1, 100);
    const FileOperationInfoPtr second = start(1, 100);
    auto popover = makePopover();
    popover->show();
    QApplication::setActiveWindow(popover.get());
    ASSERT_EQ(popover->model()->rowCount(), 2);
    QAccessible::setActive(true);
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(readLikeABridge);
    const auto restore = qScopeGuard([before] {
        QAccessible::installUpdateHandler(before);
        QAccessible::setActive(false);
    });
    QListView *view = popover->listView();
    view->setFocus(Qt::TabFocusReason);
    view->setCurrentIndex(popover->model()->index(1));
    drainEvents();
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(view);
    for (int row = 0; row < list->childCount(); ++row)
        for (int i = 0; i < list->child(row)->childCount(); ++i)
            (void)list->child(row)->child(i)->text(QAccessible::Name);

    for (const FileOperationInfoPtr &job : {second, first}) {
        time.advance(2500);
        complete(job->id, 1, false);
        drainEvents();
        for (int row = 0; row < list->childCount(); ++row) {
            QAccessibleInterface *item = list->child(row);
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(item->isValid());
            EXPECT_EQ(list->indexOfChild(item), row);
        }
    }
    EXPECT_EQ(popover->model()->rowCount(), 2); // two results
}

} // namespace

namespace {

// The ⓧ of a running operation is reached by the keys: Tab from the list, with the selected row
// running, goes to it and draws its focus mark around the painted ⓧ, where it stands out from the
// selected row; Space or Return cancels.
TEST_F(ProgressPopoverTest, TabFromTheListReachesTheSelectedRunningRowsCancel)
{
    for (const int key : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(key);
        const FileOperationInfoPtr running = start(1, 100);
        auto popover = activePopover();
        ASSERT_NE(popover->model()->operationAt(0), nullptr); // running rows come first
        QListView *view = popover->listView();
        view->setFocus(Qt::TabFocusReason);
        select(*popover, 0);
        QTest::keyClick(view, Qt::Key_Tab);
        QWidget *cancel = popover->cancelKeyButton();
        ASSERT_TRUE(cancel->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        EXPECT_TRUE(isAroundPaintedCancel(*popover, 0));
        // Its mark, left of the ⓧ, stands out from the selected row right of it.
        const QImage shown = view->viewport()->grab().toImage();
        const QRect button = cancel->geometry();
        const QColor row = shown.pixelColor(button.right() + 2, button.center().y());
        double mark = 1;
        for (int x = button.left(); x < button.left() + 3; ++x)
            mark = std::max(mark, FocusMark::contrast(shown.pixelColor(x, button.center().y()), row));
        EXPECT_GE(mark, 3.0);
        EXPECT_FALSE(running->progress->isCancelled());

        QTest::keyClick(cancel, Qt::Key(key));
        EXPECT_TRUE(running->progress->isCancelled());
        EXPECT_FALSE(cancel->isVisible()) << "a cancelled operation offers no cancel";
        EXPECT_TRUE(view->hasFocus()) << "the keys go back to the list";
        complete(running->id, 0, true);
        drainEvents();
    }
}

// Tab from a selected result reaches its details, whose text scrolls by keys: there the keys are
// shown by a mark around the text that stands out from the text's background, and it goes when
// they leave.
TEST_F(ProgressPopoverTest, TheDetailsDrawAFocusMarkWhileTheyHoldTheKeys)
{
    const QUuid result = finished(1);
    auto popover = activePopover();
    popover->focusResult(result);
    QListView *view = popover->listView();
    view->setFocus(Qt::TabFocusReason);
    QPlainTextEdit *details = popover->detailsView();
    ASSERT_TRUE(waitUntil([&] { return details->isVisible(); }));
    const auto markContrast = [&] {
        const QImage shown = details->viewport()->grab().toImage();
        const QColor base = details->palette().color(QPalette::Active, QPalette::Base);
        const int y = shown.height() / 2;
        double mark = 1;
        for (int x = 0; x < 3; ++x)
            mark = std::max(mark, FocusMark::contrast(shown.pixelColor(x, y), base));
        return mark;
    };
    EXPECT_LT(markContrast(), 3.0) << "no mark while the list holds the keys";

    QTest::keyClick(view, Qt::Key_Tab);
    ASSERT_TRUE(details->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    EXPECT_GE(markContrast(), 3.0);

    view->setFocus(Qt::BacktabFocusReason);
    EXPECT_LT(markContrast(), 3.0) << "the mark goes with the keys";
}

// The details are read by a screen reader by their name, and their focus mark stays whole while
// their text scrolls by Page Down: on the screen its pixels are at the border only (the scrolled
// pixels carried the mark into the text).
TEST_F(ProgressPopoverTest, TheDetailsHaveANameAndTheirMarkStaysAtTheBorderAsTheyScroll)
{
    const QUuid result = finished(1);
    auto popover = activePopover();
    popover->focusResult(result);
    QListView *view = popover->listView();
    view->setFocus(Qt::TabFocusReason);
    QPlainTextEdit *details = popover->detailsView();
    ASSERT_TRUE(waitUntil([&] { return details->isVisible(); }));
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(details);
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->text(QAccessible::Name).isEmpty());

    QStringList lines;
    for (int line = 0; line < 200; ++line)
        lines << QStringLiteral("line %1").arg(line);
    details->setPlainText(lines.join(u'\n'));
    QTest::keyClick(view, Qt::Key_Tab);
    ASSERT_TRUE(details->hasFocus());
    drainEvents();
    const int before = details->verticalScrollBar()->value();
    QTest::keyClick(details, Qt::Key_PageDown);
    ASSERT_TRUE(waitUntil([&] { return details->verticalScrollBar()->value() > before; }));
    drainEvents();

    // What the screen shows, not the viewport painted anew.
    QWidget *window = details->window();
    const QPoint origin = details->viewport()->mapTo(window, QPoint());
    const QSize size = details->viewport()->size();
    const QImage shown = window->screen()->grabWindow(window->winId(), origin.x(), origin.y(), size.width(), size.height()).toImage();
    ASSERT_FALSE(shown.isNull());
    const QRgb mark = FocusMark::colour(details->palette(), QPalette::Active, false).rgb();
    const int border = 4;
    int atBorder = 0;
    int inside = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != mark)
                continue;
            const bool nearEdge = x < border || y < border || x >= shown.width() - border || y >= shown.height() - border;
            ++(nearEdge ? atBorder : inside);
        }
    }
    EXPECT_GT(atBorder, 0) << "the mark is shown";
    EXPECT_EQ(inside, 0) << "pixels of the mark inside the text";
}

// Jobs come and go while the keys are on the ⓧ of a selected running row: the selection stays
// on that job, found again by the job and not by its row number (the rows move up, and Space on
// the ⓧ must not cancel another job), and the ⓧ keeps the keys. When that job ends, the list
// takes the keys with a current row (its result), where it draws its focus mark.
TEST_F(ProgressPopoverTest, TheKeysStayOnTheSelectedJobWhileTheListChanges)
{
    const FileOperationInfoPtr first = start(1, 100);
    const FileOperationInfoPtr second = start(1, 100);
    auto popover = activePopover();
    const ProgressPopoverModel &model = *popover->model();
    using RowKind = ProgressPopoverModel::RowKind;
    ASSERT_EQ(model.rowOf({RowKind::operation, second->id}), 1);
    QListView *view = popover->listView();
    view->setFocus(Qt::TabFocusReason);
    view->setCurrentIndex(model.index(1));
    QTest::keyClick(view, Qt::Key_Tab);
    QWidget *cancel = popover->cancelKeyButton();
    ASSERT_TRUE(cancel->hasFocus());

    time.advance(2500);
    complete(first->id, 1);
    drainEvents();
    const QModelIndexList selected = view->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), model.rowOf({RowKind::operation, second->id}));
    EXPECT_EQ(selected.first().row(), 0) << "the job's row moved up";
    EXPECT_TRUE(cancel->hasFocus()) << "the ⓧ keeps the keys";
    EXPECT_TRUE(isAroundPaintedCancel(*popover, selected.first().row()));

    complete(second->id, 1);
    drainEvents();
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_TRUE(view->hasFocus()) << "the list takes the keys";
    EXPECT_TRUE(view->selectionModel()->selectedRows().isEmpty()) << "nothing is selected unasked";
    ASSERT_TRUE(view->currentIndex().isValid());
    EXPECT_EQ(view->currentIndex().row(), model.rowOfResult(second->id));
    const QImage withKeys = view->viewport()->grab().toImage();
    view->clearFocus();
    EXPECT_NE(view->viewport()->grab().toImage(), withKeys) << "the current row draws the focus mark";
}

// A selected row stays readable on the selection's colour, in either appearance, drawn emphasised
// (the list has the keys) or not (the keys are on a button of the row). A running row: the pixels
// its bar fills and those of its grey detail line and ⓧ; a failure row: those of its title and its
// red error line, beside its retry button (found where the unselected row paints them in exactly
// those colours); they stand out at least 3:1 from the highlight.
TEST_F(ProgressPopoverTest, ASelectedRowIsReadableOnTheHighlight)
{
    const FileOperationInfoPtr running = start(1, 100);
    running->progress->setCompletedUnitCount(50);
    ASSERT_TRUE(waitUntil([&] { return tracker->operationProgress(running->id) == 0.5; }));
    const FileOperationInfoPtr failing = start();
    FailedFileInfo failed = failure(failing->id);
    failed.errorMessage = QStringLiteral("The item could not be written, as the disk holding its folder is full");
    tracker->appendFailure(failed);
    complete(failing->id, 0);
    auto popover = makePopover();
    const auto rowWhere = [&](auto isKind) {
        for (int row = 0; row < popover->model()->rowCount(); ++row)
            if (isKind(row))
                return row;
        return -1;
    };
    struct Ink
    {
        const char *what;
        std::function<QColor(const QPalette &)> colour;
    };
    struct Row
    {
        const char *kind;
        int row;
        int height;
        QList<Ink> inks;
    };
    const QList<Row> rows = {
        {"running",
         rowWhere([&](int row) { return popover->model()->operationAt(row) != nullptr; }),
         ProgressRowDelegate::operationRowHeight,
         {{"bar", [](const QPalette &palette) { return palette.color(QPalette::Highlight); }},
          {"detail and ⓧ", [](const QPalette &palette) { return palette.color(QPalette::PlaceholderText); }}}},
        {"failure",
         rowWhere([&](int row) { return popover->model()->failureAt(row) != nullptr; }),
         ProgressRowDelegate::otherRowHeight,
         {{"title", [](const QPalette &palette) { return palette.color(QPalette::Text); }},
          {"error", [](const QPalette &) { return QColor(255, 59, 48); }}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.kind);
        ASSERT_GE(row.row, 0);
        const QModelIndex index = popover->model()->index(row.row);
        const QRect retry = ProgressRowDelegate::retryButtonRect(QRect(0, 0, 380, row.height));
        const auto paintRow = [&](const QPalette &palette, QStyle::State state) {
            QStyleOptionViewItem option;
            option.initFrom(popover->listView());
            option.palette = palette;
            option.rect = QRect(0, 0, 380, row.height);
            option.state = QStyle::State_Enabled | state;
            QImage image(option.rect.size(), QImage::Format_RGB32);
            image.fill(palette.color(QPalette::Base));
            QPainter painter(&image);
            popover->rowDelegate()->paint(&painter, option, index);
            return image;
        };
        for (const bool dark : {false, true}) {
            const QPalette palette = dark ? ApplicationAppearance::darkPalette() : ApplicationAppearance::lightPalette();
            const QImage plain = paintRow(palette, QStyle::State_Active);
            for (const bool emphasised : {true, false}) {
                SCOPED_TRACE(std::string(dark ? "dark" : "light") + (emphasised ? ", emphasised" : ", unemphasised"));
                const QImage selected =
                    paintRow(palette, QStyle::State_Selected | (emphasised ? QStyle::State_Active : QStyle::State_None));
                const QColor highlight =
                    palette.color(emphasised ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
                for (const Ink &ink : row.inks) {
                    SCOPED_TRACE(ink.what);
                    const QRgb inkColour = ink.colour(palette).rgb();
                    int inked = 0;
                    int readable = 0;
                    for (int y = 0; y < plain.height(); ++y) {
                        for (int x = 0; x < plain.width(); ++x) {
                            // The retry button draws on its own face, not on the row's colour.
                            if (plain.pixel(x, y) != inkColour || retry.contains(x, y))
                                continue;
                            ++inked;
                            readable += FocusMark::contrast(selected.pixelColor(x, y), highlight) >= 3 ? 1 : 0;
                        }
                    }
                    ASSERT_GT(inked, 20);
                    EXPECT_GE(readable, inked * 9 / 10) << readable << " of " << inked;
                }
            }
        }
    }
}

} // namespace

namespace {

// With nothing selected the ⓧ key stop follows the row the list frames as current: with one
// running job the arrows cannot make its row selected, and Tab still reaches its ⓧ. Space there
// cancels that row's job only.
TEST_F(ProgressPopoverTest, TheCancelKeyFollowsTheCurrentRowWhenNothingIsSelected)
{
    struct Case
    {
        int jobs;
        int currentRow;
    };
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{2, 0}}) {
        SCOPED_TRACE(testing::Message() << c.jobs << " jobs, row " << c.currentRow);
        QList<FileOperationInfoPtr> jobs;
        for (int i = 0; i < c.jobs; ++i)
            jobs.append(start(1, 100));
        auto popover = activePopover();
        QListView *view = popover->listView();
        view->setFocus(Qt::TabFocusReason);
        view->selectionModel()->setCurrentIndex(popover->model()->index(c.currentRow), QItemSelectionModel::NoUpdate);
        ASSERT_TRUE(view->selectionModel()->selectedRows().isEmpty());
        QTest::keyClick(view, Qt::Key_Tab);
        QWidget *cancel = popover->cancelKeyButton();
        ASSERT_TRUE(cancel->hasFocus());
        EXPECT_TRUE(isAroundPaintedCancel(*popover, c.currentRow));

        QTest::keyClick(cancel, Qt::Key_Space);
        const FileOperationInfo *cancelled = nullptr;
        for (const FileOperationInfoPtr &job : std::as_const(jobs))
            if (job->progress->isCancelled()) {
                EXPECT_EQ(cancelled, nullptr) << "more than one job was cancelled";
                cancelled = job.get();
            }
        ASSERT_NE(cancelled, nullptr);
        EXPECT_EQ(popover->model()->rowOf({ProgressPopoverModel::RowKind::operation, cancelled->id}), c.currentRow);
        EXPECT_TRUE(view->hasFocus()) << "the keys go back to the list";
        for (const FileOperationInfoPtr &job : std::as_const(jobs))
            complete(job->id, 0, true);
        drainEvents();
    }
}

// What a screen reader hears of the popover's keys: a rebuild of the list that keeps the same
// current row says nothing (an idle open popover re-read its row whenever an old result was
// dropped); the keys going from the ⓧ of a job that ends go straight to the list, which has a
// name, without passing through Clear Errors. Qt's list announces a focus move at each change of
// its current row, and only to a running bridge, which the test platform has none of: the case
// watches the changes themselves.
TEST_F(ProgressPopoverTest, AScreenReaderHearsOnlyRealMovesOfTheKeys)
{
    finished(1); // a failed item: Clear Errors shows
    const QUuid done = finished(0);
    const FileOperationInfoPtr running = start(1, 100);
    auto popover = activePopover();
    QListView *view = popover->listView();
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name).isEmpty())
        << "the list is named";
    QSignalSpy currentRows(view->selectionModel(), &QItemSelectionModel::currentChanged);
    QList<QWidget *> reached;
    const QMetaObject::Connection watch = QObject::connect(
        qApp, &QApplication::focusChanged, [&](QWidget *, QWidget *now) { reached.append(now); });
    const auto unwatch = qScopeGuard([&] { QObject::disconnect(watch); });

    // The keys on the result's row, current and not selected; another job starts and ends, and
    // the list is rebuilt each time around that row.
    view->setFocus(Qt::TabFocusReason);
    view->selectionModel()->setCurrentIndex(popover->model()->index(popover->model()->rowOfResult(done)),
                                            QItemSelectionModel::NoUpdate);
    drainEvents();
    currentRows.clear();
    const FileOperationInfoPtr other = start(1, 100);
    drainEvents();
    time.advance(2500);
    complete(other->id, 1);
    drainEvents();
    EXPECT_EQ(currentRows.count(), 0) << "a rebuild around the same current row was told as a move";
    EXPECT_EQ(view->currentIndex().row(), popover->model()->rowOfResult(done));
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(currentRows.count(), 1) << "a move of the keys is told";

    // The keys on the running job's ⓧ; the job ends.
    select(*popover, popover->model()->rowOf({ProgressPopoverModel::RowKind::operation, running->id}));
    QTest::keyClick(view, Qt::Key_Tab);
    ASSERT_TRUE(popover->cancelKeyButton()->hasFocus());
    ASSERT_TRUE(popover->clearErrorsButton()->isVisible());
    reached.clear();
    time.advance(2500);
    complete(running->id, 1);
    drainEvents();
    EXPECT_TRUE(view->hasFocus());
    EXPECT_EQ(reached, QList<QWidget *>{view}) << "the keys went elsewhere on their way to the list";
}

} // namespace
