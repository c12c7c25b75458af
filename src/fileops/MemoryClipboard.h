#pragma once

#include "fileops/ClipboardAccess.h"

// A clipboard inside the process, for runs without a desktop (headless tools and tests).
class MemoryClipboard final : public ClipboardAccess
{
public:
    void writeURLs(const QList<QUrl> &urls, bool cut) override
    {
        m_urls = urls;
        m_cut = cut;
        m_own = true;
        changed();
    }
    QList<QUrl> readURLs() const override { return m_urls; }
    bool holdsOwnContents() const override { return m_own; }
    void setChangeHandler(std::function<void()> handler) override { m_changeHandler = std::move(handler); }
    bool isCut() const { return m_cut; }
    // What another application does when it puts something else there.
    void replaceContents(const QList<QUrl> &urls)
    {
        m_urls = urls;
        m_cut = false;
        m_own = false;
        changed();
    }

private:
    void changed()
    {
        if (m_changeHandler)
            m_changeHandler();
    }

    QList<QUrl> m_urls;
    bool m_cut = false;
    bool m_own = false;
    std::function<void()> m_changeHandler;
};
