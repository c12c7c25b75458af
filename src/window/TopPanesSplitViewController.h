#pragma once

#include <QSplitter>
#include <QUrl>
#include <optional>

class WindowPane;
class WindowPaneOwner;

// The upper row of a workspace tab: the left and the right pane side by side. Stored widths
// wait as pending widths until the row has a real width, and are then applied once as a
// proportion of it, so a divider the user dragged later stays where it is.
class TopPanesSplitViewController : public QSplitter
{
    Q_OBJECT
public:
    static constexpr int minimumPaneWidth = 250;

    TopPanesSplitViewController(const QUrl &leftURL, const QUrl &rightURL, QWidget *parent = nullptr);

    WindowPane *leftPaneContainer() const { return m_left; }
    WindowPane *rightPaneContainer() const { return m_right; }
    void setPaneDelegate(WindowPaneOwner *owner, QObject *guard);

    std::optional<double> pendingLeftPaneWidth;
    std::optional<double> pendingRightPaneWidth;
    // Puts the divider where the pending widths say once the row has a width; then forgets them.
    void applyPendingPaneWidths();
    // 450 until the row has been laid out.
    double currentLeftPaneWidth() const;
    double currentRightPaneWidth() const;
    // Clears the active look of both panes; a pane that was active ends its rename and tag editing.
    void deactivatePanes();

    bool hasLayout() const { return m_hasLayout; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    WindowPane *m_left;
    WindowPane *m_right;
    bool m_hasLayout = false;
};

// Clears one pane's active look (flag, indicator, header); a pane that was active cancels its
// inline rename and closes its inline tag editor without saving.
void deactivatePane(WindowPane *pane);
