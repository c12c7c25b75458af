#pragma once

// Fakes for the drop-import strategies that have no producer on this platform (file promises,
// mail applications, older-style promises), plus a recording completion and alert.
#include "fileops/BackgroundRunner.h"
#include "fileops/DraggingInfo.h"
#include "fileops/DropImportAlertPresenter.h"
#include "fileops/DropImportFinish.h"
#include "fileops/DropImportSerialQueue.h"
#include "fileops/DropImportServices.h"
#include "fileops/FilePromiseReader.h"
#include "fileops/MailMessageSource.h"
#include "support/FakeTime.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSemaphore>
#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <mutex>

// Runs the work and its follow-up in place, so polls follow the fake clock exactly.
class InlineRunner final : public BackgroundRunner
{
public:
    void run(std::function<void()> work, std::function<void()> done) override
    {
        work();
        done();
    }
};

class CountingAlert final : public DropImportAlertPresenter
{
public:
    void showImportFailedAlert() override { ++shown; }
    int shown = 0;
};

// Records every call of the drop target's completion.
struct Delivery
{
    QList<QUrl> urls;
    bool staged = false;
    DropImportResolver::Cleanup cleanup;
    bool onMainThread = false;
};

class RecordingCompletion
{
public:
    DropImportResolver::Completion completion()
    {
        return [this](const QList<QUrl> &urls, bool staged, const DropImportResolver::Cleanup &cleanup) {
            deliveries.append({urls, staged, cleanup, QThread::currentThread() == QCoreApplication::instance()->thread()});
        };
    }
    QList<Delivery> deliveries;
};

// A file promise whose answers the test gives.
class FakePromiseReceiver final : public FilePromiseReceiver
{
public:
    void receivePromisedFiles(const QString &destination, std::shared_ptr<DropImportSerialQueue> queue,
                              Reader reader) override
    {
        m_destination = destination;
        m_queue = std::move(queue);
        m_reader = std::move(reader);
    }

    QString destination() const { return m_destination; }

    // Writes name into the destination (unless write is false) and reports it.
    void answer(const QString &name, bool write = true)
    {
        const QString path = m_destination + QLatin1Char('/') + name;
        if (write) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("promised");
        }
        report(QUrl::fromLocalFile(path), std::nullopt);
    }
    void answerError() { report({}, FilePromiseError{QStringLiteral("TestDomain"), 7, QStringLiteral("nope")}); }
    void report(const QUrl &url, const std::optional<FilePromiseError> &error)
    {
        m_queue->async([reader = m_reader, url, error] { reader(url, error); });
    }

private:
    QString m_destination;
    std::shared_ptr<DropImportSerialQueue> m_queue;
    Reader m_reader;
};

class FakePromiseReader final : public FilePromiseReader
{
public:
    QList<std::shared_ptr<FilePromiseReceiver>> receivers(const QMimeData &) const override { return list; }
    QList<std::shared_ptr<FilePromiseReceiver>> list;
};

// An older-style dragging source: answers with names, and may write some files at once.
class FakeLegacyDraggingInfo final : public DraggingInfo
{
public:
    std::optional<QStringList> namesOfPromisedFilesDroppedAtDestination(const QString &folder) override
    {
        destination = folder;
        ++requests;
        if (writeAtOnce)
            writeAtOnce(folder);
        return names;
    }
    std::optional<QStringList> names;
    std::function<void(const QString &)> writeAtOnce;
    QString destination;
    int requests = 0;
};

// A mail application that answers from a table, optionally only once the test opens its gate.
class FakeMailSource final : public MailMessageSource
{
public:
    std::optional<QString> selectedMessageSource() override
    {
        waitForGate();
        std::lock_guard lock(mutex);
        return selected;
    }
    Answer messageSource(const QString &messageId) override
    {
        std::lock_guard lock(mutex);
        askedIds.append(messageId);
        return byId.value(messageId);
    }
    void closeGate() { gated = true; }
    void openGate() { gate.release(1000); }

    std::mutex mutex;
    std::optional<QString> selected;
    QHash<QString, Answer> byId;
    QStringList askedIds;

private:
    void waitForGate()
    {
        if (gated)
            gate.acquire();
    }
    std::atomic_bool gated = false;
    QSemaphore gate;
};

// Services on a fake clock and scheduler, staging below a private test folder.
inline DropImportServices testServices(FakeTime &time, BackgroundRunner &runner, DropImportAlertPresenter *alert,
                                       const QString &stagingBase)
{
    DropImportServices services = DropImportServices::standard(alert);
    services.scheduler = &time;
    services.wallClock = &time;
    services.steadyClock = &time;
    services.runner = &runner;
    services.staging = DropStagingArea(stagingBase);
    return services;
}

inline QStringList stagingFolders(const QString &base)
{
    return QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}
