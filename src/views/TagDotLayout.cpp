#include "views/TagDotLayout.h"

TagDotLayout TagDotLayout::make(const TagColorList &colors, bool hasAdditionalTagNames)
{
    TagDotLayout layout;
    TagColorList shown;
    for (auto it = colors.crbegin(); it != colors.crend(); ++it) {
        if (*it != TagColor::None)
            shown.append(*it);
    }
    const int n = int(shown.size());
    const qreal dotsWidth = n > 0 ? (n - 1) * kDotStep + kDotSide : 0;
    layout.width = dotsWidth;
    if (hasAdditionalTagNames) {
        layout.width += kMarkSide + (n > 0 ? 3 : 0);
        layout.showsMark = true;
        layout.markFrame = QRectF(n > 0 ? dotsWidth + 3 : 0, -3.5, kMarkSide, kMarkSide);
    }
    for (int i = 0; i < n; ++i)
        layout.dots.append({shown[i], QRectF(i * kDotStep, 0, kDotSide, kDotSide), n - i});
    return layout;
}
