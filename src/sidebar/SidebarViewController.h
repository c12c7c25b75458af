#pragma once

#include <QUrl>
#include <QWidget>

// The window's sidebar. For now an empty panel that remembers which folder it would show
// selected; its sections and rows come with the sidebar itself.
class SidebarViewController : public QWidget
{
    Q_OBJECT
public:
    explicit SidebarViewController(QWidget *parent = nullptr);

    // Selects the row of url; an invalid url clears the selection.
    void selectItemMatchingURL(const QUrl &url) { m_selectedURL = url; }
    QUrl selectedURL() const { return m_selectedURL; }

private:
    QUrl m_selectedURL;
};
