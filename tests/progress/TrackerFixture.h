#pragma once

#include "model/AppNotification.h"
#include "platform/NotificationCenter.h"
#include "progress/FileOperationProgressTracker.h"

#include "support/FakeTime.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// A tracker on fake time, with the tracker's notifications recorded by name.
class TrackerFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const QString &name : {AppNotification::fileOperationStarted,
                                    AppNotification::fileOperationResultRecorded,
                                    AppNotification::allFileOperationsCompleted,
                                    AppNotification::transferStateChanged}) {
            NotificationCenter::shared().addObserver(name, &observer, [this](const Notification &n) {
                posted << n.name;
                lastObject = n.object;
            });
        }
    }

    FileOperationInfoPtr start(int sourceCount = 1, qint64 totalUnits = 1,
                               Progress::Unit unit = Progress::Unit::Items, bool isArchive = false)
    {
        QList<QUrl> sources;
        QStringList names;
        for (int i = 0; i < sourceCount; ++i) {
            sources << QUrl::fromLocalFile(QStringLiteral("/src/item%1").arg(i));
            names << QStringLiteral("item%1").arg(i);
        }
        auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
            QUuid::createUuid(), QStringLiteral("Copy"), isArchive, Progress::create(totalUnits, unit),
            sources, names, QStringLiteral("dest"), time.now(), std::nullopt, std::nullopt});
        tracker->registerOperation(info);
        return info;
    }

    FailedFileInfo failure(const QUuid &operationID, const QString &destination = QStringLiteral("/nowhere/x"))
    {
        return {QUuid::createUuid(), operationID, QUrl::fromLocalFile("/src/x"),
                QUrl::fromLocalFile(destination), QStringLiteral("Copy"), QStringLiteral("failed"),
                true, time.now()};
    }

    void complete(const QUuid &id, qint64 succeeded, bool cancelled = false,
                  const QList<QUrl> &items = {}, const QList<QUrl> &folders = {})
    {
        tracker->completeOperation(id, succeeded, cancelled, time.now(), items, folders);
    }

    const FileOperationResult *resultOf(const QUuid &id) const
    {
        for (const FileOperationResult &result : tracker->results().value())
            if (result.id == id)
                return &result;
        return nullptr;
    }

    FakeTime time;
    std::unique_ptr<FileOperationProgressTracker> tracker =
        std::make_unique<FileOperationProgressTracker>(time, time);
    QObject observer;
    QStringList posted;
    QVariant lastObject;
};
