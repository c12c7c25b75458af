#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>
#include <functional>

class PathBarViewDelegate;
class QHBoxLayout;
class QMenu;
class QScrollArea;
class QToolButton;

// The breadcrumb along a pane's bottom edge: one button per folder from the root ("/" shown as
// the computer symbol) down to the shown folder, with "›" between them. A click shows that folder
// (the last button, the shown folder itself, does nothing); every button has the folder menu,
// which the delegate makes when the button is made.
// A path wider than the bar is scrolled so that its end shows.
class PathBarView : public QWidget
{
    Q_OBJECT
public:
    explicit PathBarView(QWidget *parent = nullptr);

    void setDelegate(PathBarViewDelegate *delegate) { m_delegate = delegate; }
    void setCurrentURL(const QUrl &url) { m_currentURL = url; }
    const QUrl &currentURL() const { return m_currentURL; }
    // Rebuilds the buttons from currentURL.
    void updatePathComponents();

    // Shows a button's menu (blocking); replaced in tests.
    std::function<void(QMenu &, const QPoint &globalPos)> menuRunner;

    // The buttons from the root down, and the folder each stands for.
    QList<QToolButton *> pathButtons() const;
    static QUrl folderOf(const QToolButton *button);
    // The button's folder menu, made with the button and kept as long as it (none without one).
    static QMenu *menuOf(const QToolButton *button);
    int separatorCount() const;
    QScrollArea *scrollArea() const { return m_scrollArea; }
    QColor backgroundColor() const;
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Component
    {
        QString title;
        QUrl url;
    };

    static QList<Component> components(const QUrl &url);
    QToolButton *makePathButton(const Component &component, bool isLast);
    void scrollToEnd();
    void showMenu(QToolButton *button, const QPoint &globalPos);

    PathBarViewDelegate *m_delegate = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_row = nullptr;
    QHBoxLayout *m_layout = nullptr;
    QUrl m_currentURL;
};
