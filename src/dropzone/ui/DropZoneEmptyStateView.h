#pragma once

#include <QWidget>
#include <functional>

class QLabel;

// What a pane that shows the drop zone shows while it holds nothing: a large tray symbol, the
// drop zone's name and a one-line hint, centred over the content area.
class DropZoneEmptyStateView : public QWidget
{
    Q_OBJECT
public:
    explicit DropZoneEmptyStateView(QWidget *parent = nullptr);

    // Runs on every press on the view.
    std::function<void()> onClick;

    QLabel *iconView() const { return m_iconView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *subtitleLabel() const { return m_subtitleLabel; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyColors();
    void placeContents();

    QLabel *m_iconView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_subtitleLabel = nullptr;
};
