#include "browser/ThumbnailSlot.h"

ThumbnailSlot::ThumbnailSlot(ThumbnailService &service)
    : m_service(service)
{
}

ThumbnailSlot::~ThumbnailSlot()
{
    clear();
}

void ThumbnailSlot::request(const QUrl &url, const Requester &requester, Apply apply)
{
    clear();
    m_url = url;
    const quint64 generation = m_generation;
    m_ticket = requester([this, generation, url, apply = std::move(apply)](const QImage &image) {
        if (generation != m_generation || url != m_url)
            return;
        m_ticket = 0;
        apply(image);
    });
}

void ThumbnailSlot::clear()
{
    ++m_generation;
    if (m_ticket != 0)
        m_service.cancel(m_ticket);
    m_ticket = 0;
    m_url.clear();
}
