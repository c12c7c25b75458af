#include "pane/PathBarView.h"

#include "browser/FileSystemRoot.h"
#include "browser/UrlHelpers.h"
#include "pane/PaneChromeColors.h"
#include "pane/PathBarViewDelegate.h"
#include "platform/FileIconProvider.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/MainQueue.h"
#include "platform/SymbolIcon.h"
#include "platform/Trash.h"

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace {

const char *urlProperty = "pathBarURL";
const char *menuProperty = "pathBarMenu";
constexpr int iconSide = 14;

} // namespace

PathBarView::PathBarView(QWidget *parent)
    : QWidget(parent)
    , menuRunner([](QMenu &menu, const QPoint &pos) { menu.exec(pos); })
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 1, 8, 0);
    outer->setSpacing(0);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // It draws no focus mark: a click on the path keeps the keys in the view that had them.
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setWidgetResizable(false);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_row = new QWidget;
    m_row->setAutoFillBackground(false);
    m_layout = new QHBoxLayout(m_row);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    m_scrollArea->setWidget(m_row);
    m_row->setAutoFillBackground(false); // setWidget turned it on; the bar paints
    outer->addWidget(m_scrollArea);
}

QColor PathBarView::backgroundColor() const
{
    return PaneChromeColors::controlBackground(palette());
}

QColor PathBarView::borderColor() const
{
    return PaneChromeColors::separatorLine(palette());
}

void PathBarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor());
    painter.fillRect(QRect(0, 0, width(), 1), borderColor());
}

void PathBarView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // The buttons' tint and the separators follow the palette: rebuild them.
        updatePathComponents();
        update();
    }
}

QList<PathBarView::Component> PathBarView::components(const QUrl &url)
{
    QList<Component> result;
    QByteArray path = FilePath::standardized(FilePath::fromUrl(url));
    const QByteArray trashFiles = FilePath::standardized(QFile::encodeName(Trash::homeFilesFolder()));
    while (!path.isEmpty()) {
        if (path == fileSystemRootPath()) {
            result.prepend({QStringLiteral("/"), fileSystemRootURL()});
            break;
        }
        // The Trash is one place to the user, named as the header and the title name it, not the
        // hidden folders it lives in.
        if (path == trashFiles) {
            result.prepend({urlDisplayName(FilePath::toUrl(path)), FilePath::toUrl(path)});
            break;
        }
        QString title = FilePath::displayText(FilePath::lastComponent(path));
        if (title.isEmpty())
            title = FilePath::displayText(path);
        result.prepend({title, FilePath::toUrl(path)});
        // A relative path ends at ".", its own parent, as the root does.
        QByteArray parent = FilePath::parent(path);
        if (parent == path)
            break;
        path = std::move(parent);
    }
    return result;
}

void PathBarView::updatePathComponents()
{
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (m_currentURL.isEmpty())
        return;
    const QList<Component> parts = components(m_currentURL);
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            auto *separator = new QLabel(QStringLiteral("\u203A"), m_row);
            QFont font = separator->font();
            font.setPixelSize(11);
            separator->setFont(font);
            QPalette palette = separator->palette();
            palette.setColor(QPalette::WindowText, PaneChromeColors::secondaryLabel(this->palette()));
            separator->setPalette(palette);
            separator->setObjectName(QStringLiteral("pathSeparator"));
            m_layout->addWidget(separator, 0, Qt::AlignVCenter);
        }
        m_layout->addWidget(makePathButton(parts[i], i == parts.size() - 1), 0, Qt::AlignVCenter);
    }
    m_row->adjustSize();
    MainQueue::async(this, [this] { scrollToEnd(); });
}

QToolButton *PathBarView::makePathButton(const Component &component, bool isLast)
{
    auto *button = new QToolButton(m_row);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setProperty(urlProperty, component.url);
    button->setObjectName(FilePath::displayText(FilePath::fromUrl(component.url)));
    QFont font = button->font();
    font.setPixelSize(12);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, PaneChromeColors::secondaryLabel(this->palette()));
    button->setPalette(palette);
    button->setIconSize(QSize(iconSide, iconSide));
    if (component.title == QLatin1String("/")) {
        button->setIcon(QIcon(SymbolIcon::tinted(QStringLiteral("desktopcomputer"), iconSide,
                                                  PaneChromeColors::secondaryLabel(this->palette()), devicePixelRatioF())));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAccessibleName(L10n::text(QStringLiteral("menu.go.computer")));
        button->setToolTip(L10n::text(QStringLiteral("menu.go.computer")));
    } else {
        button->setText(component.title);
        button->setIcon(FileIconProvider::iconForPath(FilePath::fromUrl(component.url)));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    if (!isLast) {
        const QUrl url = component.url;
        connect(button, &QToolButton::clicked, this, [this, url] {
            if (m_delegate)
                m_delegate->pathBarDidSelectURL(url);
        });
    }
    // The menu's entries are decided now, with the pane as it is when the row is built.
    if (m_delegate) {
        if (QMenu *menu = m_delegate->makePathBarFolderMenu(component.url)) {
            menu->setParent(button, menu->windowFlags());
            button->setProperty(menuProperty, QVariant::fromValue(static_cast<QObject *>(menu)));
        }
    }
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(button, &QWidget::customContextMenuRequested, this,
            [this, button](const QPoint &pos) { showMenu(button, button->mapToGlobal(pos)); });
    return button;
}

void PathBarView::showMenu(QToolButton *button, const QPoint &globalPos)
{
    if (QMenu *menu = menuOf(button))
        menuRunner(*menu, globalPos);
}

QMenu *PathBarView::menuOf(const QToolButton *button)
{
    return qobject_cast<QMenu *>(button->property(menuProperty).value<QObject *>());
}

void PathBarView::scrollToEnd()
{
    const int fitting = m_row->sizeHint().width();
    const int visible = m_scrollArea->viewport()->width();
    if (fitting > visible)
        m_scrollArea->horizontalScrollBar()->setValue(fitting - visible);
}

QList<QToolButton *> PathBarView::pathButtons() const
{
    QList<QToolButton *> result;
    for (int i = 0; i < m_layout->count(); ++i)
        if (auto *button = qobject_cast<QToolButton *>(m_layout->itemAt(i)->widget()))
            result.append(button);
    return result;
}

QUrl PathBarView::folderOf(const QToolButton *button)
{
    return button->property(urlProperty).toUrl();
}

int PathBarView::separatorCount() const
{
    int count = 0;
    for (int i = 0; i < m_layout->count(); ++i)
        if (qobject_cast<QLabel *>(m_layout->itemAt(i)->widget()))
            ++count;
    return count;
}
