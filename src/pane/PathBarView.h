#pragma once

#include <QUrl>
#include <QWidget>

// The strip along a pane's bottom edge. Until the breadcrumb exists it is an empty strip that
// keeps the folder the pane shows in it.
class PathBarView : public QWidget
{
    Q_OBJECT
public:
    explicit PathBarView(QWidget *parent = nullptr);

    void setCurrentURL(const QUrl &url) { m_currentURL = url; }
    const QUrl &currentURL() const { return m_currentURL; }
    // Rebuilds the components from currentURL.
    void updatePathComponents() { ++m_componentUpdates; }
    int componentUpdateCount() const { return m_componentUpdates; }

private:
    QUrl m_currentURL;
    int m_componentUpdates = 0;
};
