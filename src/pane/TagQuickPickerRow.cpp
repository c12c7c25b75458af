#include "pane/TagQuickPickerRow.h"

#include "pane/TagQuickPickerHoverButton.h"
#include "platform/L10n.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

namespace {

// The keys with which a menu's active item is chosen.
bool isChoosingKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

// The direction a key moved through the menu: up, or else down (Down, Tab, Home, Page Up).
bool movesUp(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Backtab || key == Qt::Key_End || key == Qt::Key_PageDown;
}

} // namespace

TagQuickPickerRow::TagQuickPickerRow(const QList<QUrl> &urls, const TagColorSummary &summary, QObject *parent)
    : QWidgetAction(parent), m_summary(summary)
{
    QVariantList list;
    for (const QUrl &url : urls)
        list.append(url);
    setData(list);
}

QList<QUrl> TagQuickPickerRow::urls() const
{
    QList<QUrl> result;
    for (const QVariant &value : data().toList())
        result.append(value.toUrl());
    return result;
}

QWidget *TagQuickPickerRow::createWidget(QWidget *parent)
{
    if (auto *menu = qobject_cast<QMenu *>(parent))
        menu->installEventFilter(this);
    auto *row = new QWidget(parent);
    row->setFixedSize(rowWidth, rowHeight);
    const qreal ratio = row->devicePixelRatioF();
    const QColor accent = row->palette().color(QPalette::Highlight);
    int position = 0;
    for (TagColor color : TagColorSummary::dotRowOrder()) {
        const TagDotImage::State state = m_summary.state(color);
        const QColor display = TagColors::displayColor(color);
        const QIcon normal(QPixmap::fromImage(TagDotImage::makeTagDotImage(dotDiameter, display, state, false, accent, ratio)));
        const QIcon hover(QPixmap::fromImage(TagDotImage::makeTagDotImage(dotDiameter, display, state, true, accent, ratio)));
        auto *dot = new TagQuickPickerHoverButton(row);
        dot->setGeometry(40 + 19 * position++, 4, dotDiameter, dotDiameter);
        dot->setIcon(normal);
        dot->setIconSize(QSize(dotDiameter, dotDiameter));
        dot->setAutoRaise(true);
        dot->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; background: transparent; }"));
        dot->setFocusPolicy(Qt::NoFocus);
        dot->setToolTip(TagColors::localizedName(color));
        dot->setAccessibleName(TagColors::localizedName(color));
        dot->setProperty("tag", TagColors::rawValue(color));
        QPointer<TagQuickPickerHoverButton> weak(dot);
        dot->hoverChanged = [weak, normal, hover](bool inside) {
            if (weak)
                weak->setIcon(inside ? hover : normal);
        };
        // A dot acts on the press, as a menu item acts on the release: the menu closes at once.
        connect(dot, &QAbstractButton::pressed, this, [this, weak] {
            if (weak && dotPressed)
                dotPressed(this, weak);
            if (weak)
                closeMenusOf(weak);
        });
    }
    return row;
}

bool TagQuickPickerRow::eventFilter(QObject *watched, QEvent *event)
{
    auto *menu = qobject_cast<QMenu *>(watched);
    if (!menu || event->type() != QEvent::KeyPress || m_passingKey)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (menu->activeAction() == this && isChoosingKey(key->key())) {
        // A row without a drawn mark has nothing a key could choose: the menu stays as it is.
        key->accept();
        return true;
    }
    passOverRow(*menu, *key);
    return true;
}

void TagQuickPickerRow::passOverRow(QMenu &menu, QKeyEvent &key)
{
    // The key may close the menu, and an action it chose may delete it, the row with it.
    const QPointer<TagQuickPickerRow> self(this);
    const QPointer<QMenu> shown(&menu);
    const QAction *before = menu.activeAction();
    m_passingKey = true;
    // The menu tells the accessibility bridge of every item it makes active, and the row has no
    // name to tell: the menu never makes it active by a key. While the menu handles the key the
    // row counts as disabled, which the menu's steps pass over as its own rule for such items
    // has it: the active item goes straight to the item beyond the row, wrapping at the ends as
    // the menu does, and without opening that item's submenu.
    const bool passedOver = before != this && isEnabled();
    if (passedOver)
        setEnabled(false);
    QCoreApplication::sendEvent(&menu, &key);
    if (!self)
        return;
    if (passedOver)
        setEnabled(true);
    // A style that lets disabled items be active still stops on the row: one more step.
    if (shown && before != this && menu.activeAction() == this) {
        QKeyEvent step(QEvent::KeyPress, movesUp(key.key()) ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(&menu, &step);
        if (!self)
            return;
    }
    m_passingKey = false;
}

TagQuickPickerHoverButton *TagQuickPickerRow::dotOf(QWidget *rowWidget, TagColor color)
{
    if (!rowWidget)
        return nullptr;
    for (auto *dot : rowWidget->findChildren<TagQuickPickerHoverButton *>())
        if (dot->property("tag").toInt() == TagColors::rawValue(color))
            return dot;
    return nullptr;
}

void TagQuickPickerRow::closeMenusOf(QWidget *dot)
{
    for (QWidget *widget = dot; widget; widget = widget->parentWidget()) {
        if (auto *menu = qobject_cast<QMenu *>(widget)) {
            menu->close();
            break;
        }
    }
}
