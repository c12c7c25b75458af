#pragma once

#include <QSplitter>
#include <functional>
#include <QUrl>
#include <optional>

class QVariantAnimation;
class TopPanesSplitViewController;
class WindowPane;
class WindowPaneOwner;

// The pane layout of one workspace tab: the top panes over the bottom pane. The bottom row is
// shown only in three-pane mode; leaving it only hides the row, so the bottom pane keeps its
// folder, tabs and selection.
class ContentSplitViewController : public QSplitter
{
    Q_OBJECT
public:
    static constexpr double defaultBottomPaneHeight = 280;
    static constexpr int minimumTopPanesHeight = 200;
    static constexpr int minimumBottomPaneHeight = 150;

    ContentSplitViewController(const QUrl &leftURL, const QUrl &rightURL, const QUrl &bottomURL,
                               QWidget *parent = nullptr);
    // Both top panes at url, the bottom pane at the home folder.
    static ContentSplitViewController *makeWithURL(const QUrl &url);

    TopPanesSplitViewController *topPanesController() const { return m_top; }
    WindowPane *bottomPaneContainer() const { return m_bottom; }
    void setPaneDelegate(WindowPaneOwner *owner, QObject *guard);

    // Written by the owner, then applied with applyThreePaneMode. In a shown window the bottom
    // row slides open or shut over rowAnimationMs (at once when the desktop asks for reduced
    // motion); elsewhere it changes at once.
    bool isThreePaneMode = false;
    void applyThreePaneMode();
    bool isBottomRowCollapsed() const;
    static constexpr int rowAnimationMs = 250;
    bool isAnimatingBottomRow() const;

    void applyPaneSizes(double topPanesHeight, double bottomPaneHeight, double leftPaneWidth, double rightPaneWidth);
    // 400 and 250 until the tab has been laid out.
    double currentTopPanesHeight() const;
    double currentBottomPaneHeight() const;
    double resolvedTopPanesHeight(std::optional<double> preferredTop, std::optional<double> preferredBottom) const;

    std::optional<double> pendingTopPanesHeightAfterBottomExpand;
    std::optional<double> pendingBottomPaneHeightAfterBottomExpand;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyPendingBottomExpandHeights();
    void placeDivider(double position);
    bool shouldAnimateBottomRow() const;
    // Slides the bottom row between the two heights, then runs done; an animation still running
    // is brought to its end first.
    void animateBottomRow(int fromHeight, int toHeight, std::function<void()> done);
    void finishBottomRowAnimation();

    TopPanesSplitViewController *m_top;
    WindowPane *m_bottom;
    bool m_hasLayout = false;
    // Heights given before the tab had a height wait for its first layout.
    bool m_expandAtFirstLayout = false;
    QVariantAnimation *m_rowAnimation;
    std::function<void()> m_rowAnimationDone;
};
