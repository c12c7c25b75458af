#pragma once

#include "fileops/FileOperationManager.h"
#include "fileops/MemoryClipboard.h"
#include "model/AppNotification.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemSound.h"
#include "progress/FileOperationProgressTracker.h"

#include "SharedStateReset.h"

#include "support/EventLoop.h"
#include "support/TempTree.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

// Answers conflict questions from a script and remembers what it was asked.
class ScriptedPrompter final : public ConflictPrompter
{
public:
    QList<Answer> answers;
    QList<std::pair<ConflictInfo, int>> asked;

    Answer promptConflictResolution(const ConflictInfo &conflict, int remainingCount) override
    {
        asked.append({conflict, remainingCount});
        return answers.isEmpty() ? Answer{} : answers.takeFirst();
    }
};

// A manager of its own with a scripted prompter, an in-process clipboard and recorded sounds.
class ManagerFixture : public testing::Test
{
protected:
    struct Completion
    {
        bool called = false;
        bool success = false;
        QList<QUrl> urls;
    };

    ManagerFixture()
    {
        forgetTrashStashAndProgress();
        manager.setConflictPrompter(prompter);
        manager.setClipboard(clipboard);
        SystemSound::setPlayer([this](const QString &name) { sounds << name; });
        NotificationCenter::shared().addObserver(AppNotification::fileOperationResultRecorded, &observerContext,
                                                 [this](const Notification &) { ++recordedResults; });
    }
    // A case may end once its files show the change, before its operations report back; those
    // finish here, so that their results and trashed items do not land in the next case.
    ~ManagerFixture() override
    {
        waitUntil([] { return FileOperationProgressTracker::shared().activeOperations().value().isEmpty(); });
        drainEvents();
        SystemSound::setPlayer({});
        forgetTrashStashAndProgress();
    }

    QUrl url(const QString &relative) const { return QUrl::fromLocalFile(tree.path(relative)); }
    QList<QUrl> urls(const QStringList &relatives) const
    {
        QList<QUrl> list;
        for (const QString &relative : relatives)
            list << url(relative);
        return list;
    }

    TransferCompletion recorder(Completion &into)
    {
        return [&into](bool success, const QList<QUrl> &urls) {
            into.called = true;
            into.success = success;
            into.urls = urls;
        };
    }

    Completion copy(const QStringList &sources, const QString &folder)
    {
        Completion done;
        manager.copyItems(urls(sources), url(folder), recorder(done));
        EXPECT_TRUE(waitUntil([&] { return done.called; }, 20000));
        return done;
    }

    Completion move(const QStringList &sources, const QString &folder)
    {
        Completion done;
        manager.moveItems(urls(sources), url(folder), recorder(done));
        EXPECT_TRUE(waitUntil([&] { return done.called; }, 20000));
        return done;
    }

    FileOperationProgressTracker &tracker() { return FileOperationProgressTracker::shared(); }
    FileOperationResult lastResult() { return tracker().results().value().value(0); }
    // Undo or redo, whose work finishes later on the queue: wait for its result.
    void undoAndSettle()
    {
        const int before = recordedResults;
        manager.undoManager().undo();
        EXPECT_TRUE(waitUntil([&] { return recordedResults > before; }));
    }
    void redoAndSettle()
    {
        const int before = recordedResults;
        manager.undoManager().redo();
        EXPECT_TRUE(waitUntil([&] { return recordedResults > before; }));
    }

    // Cancels the running operations as soon as path is in flight: its item is then being put
    // in place, part way through the operation.
    void cancelWhenInFlight(const QString &path)
    {
        NotificationCenter::shared().addObserver(AppNotification::transferStateChanged, &observerContext,
                                                 [this, path = QFile::encodeName(path)](const Notification &) {
                                                     if (!tracker().activeDestinations()->destinations().contains(path))
                                                         return;
                                                     for (const FileOperationInfoPtr &info : tracker().activeOperations().value())
                                                         info->progress->cancel();
                                                 });
    }

    TempTree tree;
    std::shared_ptr<ScriptedPrompter> prompter = std::make_shared<ScriptedPrompter>();
    std::shared_ptr<MemoryClipboard> clipboard = std::make_shared<MemoryClipboard>();
    FileOperationManager manager;
    QStringList sounds;
    QObject observerContext;
    int recordedResults = 0;
};
