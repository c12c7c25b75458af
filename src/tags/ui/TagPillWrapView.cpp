#include "tags/ui/TagPillWrapView.h"

#include "tags/TagChipColors.h"
#include "tags/ui/TagPillChipView.h"

#include <QPointer>
#include <cmath>

TagPillWrapView::TagPillWrapView(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QFont TagPillWrapView::chipFont()
{
    QFont font;
    font.setPixelSize(10);
    return font;
}

void TagPillWrapView::setTagNames(const QStringList &names)
{
    m_tagNames = names;
    rebuildChipViews();
}

void TagPillWrapView::setLineAlignment(LineAlignment alignment)
{
    m_lineAlignment = alignment;
    layoutChips();
}

void TagPillWrapView::setPreferredMaxLayoutWidth(qreal width)
{
    m_preferredMaxLayoutWidth = width;
    updateGeometry();
}

void TagPillWrapView::rebuildChipViews()
{
    // A pill may be rebuilt away from inside its own click (a suggestion taken); it goes once
    // that click has been delivered.
    for (TagPillChipView *chip : std::as_const(m_chipViews)) {
        chip->hide();
        chip->deleteLater();
    }
    m_chipViews.clear();
    for (const QString &name : std::as_const(m_tagNames)) {
        const TagChipColors colors = TagChipColors::forName(name);
        auto *chip = new TagPillChipView(name, colors.background, colors.text, chipFont(), this);
        if (onTagClicked) {
            chip->onClick = [view = QPointer<TagPillWrapView>(this), name] {
                if (view && view->onTagClicked)
                    view->onTagClicked(name);
            };
        }
        chip->show();
        m_chipViews.append(chip);
    }
    layoutChips();
    updateGeometry();
}

qreal TagPillWrapView::availableWidth(qreal width) const
{
    return width > 1 ? width : m_preferredMaxLayoutWidth;
}

qreal TagPillWrapView::ownWidth() const
{
    // A widget that was never laid out still carries Qt's default size, which is no width.
    return m_hasOwnWidth ? width() : 0;
}

QList<QSizeF> TagPillWrapView::labelSizes() const
{
    QList<QSizeF> sizes;
    sizes.reserve(m_chipViews.size());
    for (const TagPillChipView *chip : m_chipViews)
        sizes.append(chip->labelSize());
    return sizes;
}

void TagPillWrapView::layoutChips()
{
    const auto result = TagPillLayout::layout(labelSizes(), availableWidth(ownWidth()), m_lineAlignment);
    for (qsizetype i = 0; i < m_chipViews.size(); ++i)
        m_chipViews[i]->setGeometry(result.frames[i].toRect());
    if (std::abs(result.height - m_cachedIntrinsicHeight) > 0.5) {
        m_cachedIntrinsicHeight = result.height;
        updateGeometry();
    }
}

QSize TagPillWrapView::sizeHint() const
{
    return QSize(int(std::ceil(m_preferredMaxLayoutWidth)), int(std::ceil(std::max(m_cachedIntrinsicHeight, qreal(0)))));
}

int TagPillWrapView::heightForWidth(int width) const
{
    return int(std::ceil(TagPillLayout::layout(labelSizes(), availableWidth(width), m_lineAlignment).height));
}

void TagPillWrapView::resizeEvent(QResizeEvent *)
{
    m_hasOwnWidth = true;
    layoutChips();
}
