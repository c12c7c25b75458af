#pragma once

#include "window/StatusLookups.h"

#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QSlider;

// The thin bar along the bottom of a main window: one centred grey line with the item counts of
// the shown folder and the free space of its volume, and a separator line along its top. The
// free space is looked up on a worker: the line keeps its last capacity until the answer for the
// newest request arrives, and older answers are dropped, so a hung volume never freezes the
// window. It also carries an icon-size slider of its own that the window keeps hidden and in
// step.
class StatusBarView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int barHeight = 24;
    static constexpr int labelLeadingInset = 16;

    // lookup: the capacity of a path's volume (none: StatusLookups::availableCapacity).
    explicit StatusBarView(QWidget *parent = nullptr, StatusLookups::CapacityLookup lookup = {});
    ~StatusBarView() override;

    void updateItemCounts(qint64 selectedCount, qint64 totalCount);
    // Looks up the free capacity of url's volume (the home folder's without a URL).
    void updateCapacity(const std::optional<QUrl> &url);
    void updateCenterLabel();

    QString itemStatusText() const { return m_itemStatusText; }
    QString capacityStatusText() const { return m_capacityStatusText; }
    // The whole line, before it is shortened to fit.
    QString centerText() const { return m_centerText; }
    QLabel *centerLabel() const { return m_centerLabel; }
    QSlider *iconSizeSlider() const { return m_iconSizeSlider; }
    // The space kept free at the right of the text, as a negative offset from the right edge
    // (-16 at first; the window sets -24 or -134).
    int labelTrailingConstant() const { return m_labelTrailingConstant; }
    void setLabelTrailingConstant(int constant);
    // True while a capacity answer is awaited.
    bool isCapacityLookupPending() const { return m_pendingCapacityRequests > 0; }

    bool isUpdatingIconSizeSliderProgrammatically = false;
    std::function<void(double)> onIconSizeSliderChanged;
    // Sets the slider without reporting the change.
    void setIconSizeSliderValue(double value);

signals:
    // A capacity answer was applied.
    void capacityUpdated();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void handleIconSizeSliderChanged();
    void placeLabel();

    StatusLookups::CapacityLookup m_lookup;
    QLabel *m_centerLabel;
    QSlider *m_iconSizeSlider;
    int m_labelTrailingConstant = -16;
    QString m_itemStatusText;
    QString m_capacityStatusText;
    QString m_centerText;
    quint64 m_capacityGeneration = 0;
    int m_pendingCapacityRequests = 0;
};
