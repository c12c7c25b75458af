#pragma once

#include <QUrl>
#include <QWidget>
#include <optional>

class PreviewView;

// Shows the preview of one file inside a view (the icon view's hover preview, the column
// view's preview pane). Asking again for the file already shown reads it again only when it
// changed since it was read (its modification time, size or file number), so callers may repeat
// the request freely without restarting a movie. The host never hides or shows itself.
class InlineQuickLookPreviewHostView : public QWidget
{
    Q_OBJECT
public:
    explicit InlineQuickLookPreviewHostView(QWidget *parent = nullptr);

    // The embedded preview, pinned to the host's edges; owners may switch its automatic start.
    PreviewView *previewView() const { return m_previewView; }
    // The URL last shown, as it was given.
    const std::optional<QUrl> &currentURL() const { return m_currentURL; }

    void showPreview(const QUrl &url);
    // The file shown, read again when it changed since it was read.
    void reloadIfChanged();
    void clearPreview();

private:
    PreviewView *m_previewView = nullptr;
    std::optional<QUrl> m_currentURL;
};
