#include "fileops/DropImportFinish.h"

#include "fileops/DropImportAlertPresenter.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"

#include <atomic>

namespace DropImportResolver {

namespace {

QString mainLine(const QString &reason, qsizetype count, const char *mode)
{
    return QStringLiteral("resolveURLs.finish.main reason=%1 count=%2 mode=%3")
        .arg(reason)
        .arg(count)
        .arg(QLatin1String(mode));
}

} // namespace

void finish(const QList<QUrl> &urls, bool staged, const Cleanup &cleanup, const QString &reason,
            const ImportContextPtr &context)
{
    const bool onMain = MainQueue::isMainThread();
    Log::write(QStringLiteral("DropDebug"), QStringLiteral("resolveURLs.finish reason=%1 count=%2 mainThread=%3")
                                                .arg(reason)
                                                .arg(urls.size())
                                                .arg(onMain ? QLatin1String("true") : QLatin1String("false")));
    if (onMain) {
        Log::write(QStringLiteral("DropDebug"), mainLine(reason, urls.size(), "direct"));
        deliver(urls, staged, cleanup, context);
        return;
    }
    MainQueue::async(nullptr, [urls, staged, cleanup, reason, context] {
        Log::write(QStringLiteral("DropDebug"), mainLine(reason, urls.size(), "async"));
        deliver(urls, staged, cleanup, context);
    });
}

void deliver(const QList<QUrl> &urls, bool staged, const Cleanup &cleanup, const ImportContextPtr &context)
{
    if (context->completion)
        context->completion(urls, staged, cleanup);
    if (!urls.isEmpty())
        return;
    // After the completion has returned and the drop's own event handling is over.
    if (DropImportAlertPresenter *presenter = context->services.alertPresenter)
        MainQueue::async(nullptr, [presenter] { presenter->showImportFailedAlert(); });
}

Cleanup runOnce(std::function<void()> action)
{
    if (!action)
        return {};
    auto done = std::make_shared<std::atomic_bool>(false);
    return [done, action = std::move(action)] {
        if (!done->exchange(true))
            action();
    };
}

} // namespace DropImportResolver
