#pragma once

#include "tags/TagPillLayout.h"

#include <QFont>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class TagPillChipView;

// A read-only row of tag pills that wraps at the available width, left-aligned or centred; a
// click on a pill reports its name. The view owns its pills and answers heightForWidth. Until it
// has a width of its own, lines break at preferredMaxLayoutWidth.
class TagPillWrapView : public QWidget
{
    Q_OBJECT
public:
    using LineAlignment = TagPillLayout::LineAlignment;

    explicit TagPillWrapView(QWidget *parent = nullptr);

    QStringList tagNames() const { return m_tagNames; }
    // Rebuilds the pills, also for an equal list.
    void setTagNames(const QStringList &names);

    LineAlignment lineAlignment() const { return m_lineAlignment; }
    void setLineAlignment(LineAlignment alignment);

    qreal preferredMaxLayoutWidth() const { return m_preferredMaxLayoutWidth; }
    void setPreferredMaxLayoutWidth(qreal width);

    // Taken by the pills when they are built: set it before the names.
    std::function<void(const QString &name)> onTagClicked;

    const QList<TagPillChipView *> &chipViews() const { return m_chipViews; }
    // The height of the last layout.
    qreal cachedIntrinsicHeight() const { return m_cachedIntrinsicHeight; }

    static QFont chipFont();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildChipViews();
    void layoutChips();
    qreal availableWidth(qreal width) const;
    qreal ownWidth() const;
    QList<QSizeF> labelSizes() const;

    QStringList m_tagNames;
    LineAlignment m_lineAlignment = LineAlignment::leading;
    qreal m_preferredMaxLayoutWidth = 220;
    QList<TagPillChipView *> m_chipViews;
    qreal m_cachedIntrinsicHeight = 0;
    bool m_hasOwnWidth = false;
};
