#include "views/InlineQuickLookPreviewHostView.h"

#include "platform/FilePath.h"
#include "platform/ui/PreviewView.h"

#include <QVBoxLayout>

InlineQuickLookPreviewHostView::InlineQuickLookPreviewHostView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_previewView = new PreviewView(this);
    // A movie or sound waits for the user.
    m_previewView->setAutostarts(false);
    layout->addWidget(m_previewView);
}

void InlineQuickLookPreviewHostView::showPreview(const QUrl &url)
{
    const QUrl standardized = FilePath::standardizedUrl(url);
    if (m_currentURL && FilePath::standardizedUrl(*m_currentURL) == standardized) {
        reloadIfChanged();
        return;
    }
    m_previewView->resetDisplayState();
    m_previewView->setPreviewItem(FilePath::fromUrl(url));
    m_currentURL = url;
}

void InlineQuickLookPreviewHostView::reloadIfChanged()
{
    if (m_currentURL)
        m_previewView->reloadIfChanged();
}

void InlineQuickLookPreviewHostView::clearPreview()
{
    m_previewView->resetDisplayState();
    m_previewView->setPreviewItem(std::nullopt);
    m_currentURL.reset();
}
