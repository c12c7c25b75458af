#pragma once

#include "browser/ThumbnailService.h"

#include <QUrl>
#include <functional>

// The thumbnail of one cell: at most one request at a time, numbered. A result is applied only
// while it is the cell's current request and the cell still shows the same URL; a new request,
// clear() or the slot's end withdraws the previous wait, so a reused or scrolled-off cell never
// receives a late picture of another item. Main thread.
class ThumbnailSlot
{
public:
    using Apply = std::function<void(const QImage &)>;
    // Issues a request with the given completion and returns its ticket.
    using Requester = std::function<ThumbnailService::Ticket(ThumbnailService::Completion)>;

    explicit ThumbnailSlot(ThumbnailService &service = ThumbnailService::shared());
    ~ThumbnailSlot();
    ThumbnailSlot(const ThumbnailSlot &) = delete;
    ThumbnailSlot &operator=(const ThumbnailSlot &) = delete;

    void request(const QUrl &url, const Requester &requester, Apply apply);
    void clear();

    quint64 generation() const { return m_generation; }
    const QUrl &url() const { return m_url; }

private:
    ThumbnailService &m_service;
    quint64 m_generation = 0;
    QUrl m_url;
    ThumbnailService::Ticket m_ticket = 0;
};
