#include "dropzone/ui/DropZonePopover.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int kAnchorGap = 4;
}

DropZonePopover::DropZonePopover(QWidget *content, QWidget *parent)
    : QFrame(parent, Qt::Popup), m_content(content)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(content);
}

void DropZonePopover::showAbove(QWidget *anchor)
{
    adjustSize();
    const QRect anchorRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    QRect frame(QPoint(0, 0), size());
    frame.moveBottomLeft(QPoint(anchorRect.center().x() - width() / 2, anchorRect.top() - kAnchorGap));
    if (const QScreen *screen = anchor->screen()) {
        const QRect available = screen->availableGeometry();
        if (frame.top() < available.top())
            frame.moveTop(anchorRect.bottom() + 1 + kAnchorGap);
        frame.moveLeft(std::clamp(frame.left(), available.left(),
                                  std::max(available.left(), available.right() + 1 - frame.width())));
    }
    move(frame.topLeft());
    show();
}
