#include "pane/SearchFilterBarView.h"

#include "pane/PaneChromeColors.h"
#include "pane/SearchFilterBarViewDelegate.h"
#include "platform/L10n.h"
#include "platform/SymbolIcon.h"
#include "platform/ui/BusyIndicator.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr int kFontPixels = 11;

// The attribute each toggle stands for, by the toggle's tag.
SearchAttribute attributeForTag(int tag)
{
    switch (tag) {
    case SearchFilterBarView::nameTag:
        return SearchAttribute::name;
    case SearchFilterBarView::contentTag:
        return SearchAttribute::content;
    case SearchFilterBarView::tagTag:
        return SearchAttribute::tags;
    default:
        return SearchAttribute();
    }
}

SearchAttribute without(SearchAttribute set, SearchAttribute bit)
{
    return SearchAttribute(set.rawValue() & ~bit.rawValue());
}

void setSmallFont(QWidget *widget)
{
    QFont font = widget->font();
    font.setPixelSize(kFontPixels);
    widget->setFont(font);
}

} // namespace

SearchFilterBarView::SearchFilterBarView(QWidget *parent) : QWidget(parent)
{
    setupControls();
}

void SearchFilterBarView::setDelegate(SearchFilterBarViewDelegate *delegate, QObject *lifetime)
{
    m_delegate = delegate;
    m_delegateLifetime = lifetime;
}

SearchFilterBarViewDelegate *SearchFilterBarView::delegate() const
{
    return m_delegateLifetime ? m_delegate : nullptr;
}

void SearchFilterBarView::setupControls()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 1, 8, 0); // the top pixel is the border line
    layout->setSpacing(0);

    // The choices keep their own sizes in a narrow pane: they sit in a row as wide as they need,
    // and the bar cuts that row before its trailing controls instead of squeezing every button.
    m_leadingClip = new QWidget(this);
    m_leadingClip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_leadingClip->installEventFilter(this);
    m_leadingRow = new QWidget(m_leadingClip);
    auto *row = new QHBoxLayout(m_leadingRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    layout->addWidget(m_leadingClip, 1);

    m_folderScopeButton = new QToolButton(m_leadingRow);
    m_computerScopeButton = new QToolButton(m_leadingRow);
    m_scopeGroup = new QButtonGroup(this);
    m_scopeGroup->setExclusive(true);
    int index = 0;
    for (QToolButton *button : {m_folderScopeButton, m_computerScopeButton}) {
        button->setCheckable(true);
        // Tab reaches the buttons (they draw a focus mark); a click leaves the keys in the view.
        button->setFocusPolicy(Qt::TabFocus);
        setSmallFont(button);
        m_scopeGroup->addButton(button, index++);
    }
    m_folderScopeButton->setText(L10n::text(QStringLiteral("search.scope.currentFolder")));
    m_computerScopeButton->setText(L10n::text(QStringLiteral("search.scope.thisMac")));
    m_folderScopeButton->setChecked(true);
    connect(m_scopeGroup, &QButtonGroup::idClicked, this, &SearchFilterBarView::scopeChanged);
    row->addWidget(m_folderScopeButton, 0, Qt::AlignVCenter);
    row->addWidget(m_computerScopeButton, 0, Qt::AlignVCenter);

    row->addSpacing(10);
    m_separatorView = makeSeparator();
    row->addWidget(m_separatorView, 0, Qt::AlignVCenter);
    row->addSpacing(10);

    m_nameButton = makeAttributeButton(L10n::text(QStringLiteral("search.attribute.name")), nameTag);
    m_contentButton = makeAttributeButton(L10n::text(QStringLiteral("search.attribute.content")), contentTag);
    m_tagButton = makeAttributeButton(L10n::text(QStringLiteral("search.attribute.tag")), tagTag);
    auto *stack = new QHBoxLayout;
    stack->setSpacing(2);
    for (QToolButton *button : {m_nameButton, m_contentButton, m_tagButton})
        stack->addWidget(button, 0, Qt::AlignVCenter);
    row->addLayout(stack);

    row->addSpacing(10);
    m_sequentialSeparator = makeSeparator();
    row->addWidget(m_sequentialSeparator, 0, Qt::AlignVCenter);
    row->addSpacing(10);
    m_sequentialButton = makeAttributeButton(L10n::text(QStringLiteral("search.sequential")), sequentialTag);
    m_sequentialButton->setChecked(true);
    row->addWidget(m_sequentialButton, 0, Qt::AlignVCenter);

    layout->addSpacing(6);
    m_progressIndicator = new BusyIndicator(this);
    m_progressIndicator->setFixedSize(16, 16);
    layout->addWidget(m_progressIndicator, 0, Qt::AlignVCenter);
    layout->addSpacing(6);

    m_closeButton = new QToolButton(this);
    m_closeButton->setAutoRaise(true);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setFixedSize(24, 20);
    m_closeButton->setIconSize(QSize(12, 12));
    m_closeButton->setToolTip(L10n::text(QStringLiteral("search.close")));
    m_closeButton->setAccessibleName(L10n::text(QStringLiteral("search.close")));
    connect(m_closeButton, &QToolButton::clicked, this, &SearchFilterBarView::closeClicked);
    layout->addWidget(m_closeButton, 0, Qt::AlignVCenter);

    applyColors();
    updateAttributeButtons();
    updateSequentialVisibility();
}

bool SearchFilterBarView::eventFilter(QObject *watched, QEvent *event)
{
    // The row is placed again when the space for it changes and when it asks for a new size (a
    // new label, the reading toggle shown or hidden).
    if (watched == m_leadingClip && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        placeLeadingRow();
    return QWidget::eventFilter(watched, event);
}

void SearchFilterBarView::placeLeadingRow()
{
    const QSize size = m_leadingRow->sizeHint();
    m_leadingRow->setGeometry(0, (m_leadingClip->height() - size.height()) / 2, size.width(), size.height());
}

QToolButton *SearchFilterBarView::makeAttributeButton(const QString &title, int tag)
{
    auto *button = new QToolButton(m_leadingRow);
    button->setText(title);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setProperty("tag", tag);
    setSmallFont(button);
    connect(button, &QToolButton::clicked, this, [this, button] { attributeClicked(button); });
    return button;
}

QWidget *SearchFilterBarView::makeSeparator()
{
    auto *line = new QWidget(m_leadingRow);
    line->setFixedSize(1, 16);
    line->setAutoFillBackground(true);
    return line;
}

QList<QWidget *> SearchFilterBarView::keyboardControls() const
{
    return {m_folderScopeButton, m_computerScopeButton, m_nameButton, m_contentButton, m_tagButton, m_sequentialButton};
}

QToolButton *SearchFilterBarView::scopeButton(SearchScope scope) const
{
    return scope == SearchScope::currentFolder ? m_folderScopeButton : m_computerScopeButton;
}

QColor SearchFilterBarView::backgroundColor() const
{
    return PaneChromeColors::controlBackground(palette());
}

QColor SearchFilterBarView::separatorColor() const
{
    return PaneChromeColors::separatorLine(palette());
}

void SearchFilterBarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor());
    painter.fillRect(QRect(0, 0, width(), 1), separatorColor());
}

void SearchFilterBarView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void SearchFilterBarView::applyColors()
{
    // Separators and the close symbol are fixed colours: resolved again for every palette.
    for (QWidget *line : {m_separatorView, m_sequentialSeparator}) {
        QPalette linePalette = line->palette();
        linePalette.setColor(QPalette::Window, separatorColor());
        line->setPalette(linePalette);
    }
    m_closeButton->setIcon(QIcon(SymbolIcon::tinted(QStringLiteral("xmark.circle.fill"), 12,
                                                    PaneChromeColors::secondaryLabel(palette()), devicePixelRatioF())));
    update();
}

void SearchFilterBarView::showChoices(SearchScope scope, SearchAttribute attributes, bool sequential)
{
    m_currentScope = scope;
    m_currentAttributes = attributes.isEmpty() ? SearchAttribute::name : attributes;
    m_isSequentialSearchEnabled = sequential;
    scopeButton(scope)->setChecked(true);
    m_sequentialButton->setChecked(sequential);
    updateAttributeButtons();
    updateSequentialVisibility();
}

void SearchFilterBarView::scopeChanged(int index)
{
    m_currentScope = index != 0 ? SearchScope::thisMac : SearchScope::currentFolder;
    updateSequentialVisibility();
    if (SearchFilterBarViewDelegate *owner = delegate())
        owner->searchFilterBarDidChangeScope(m_currentScope);
}

void SearchFilterBarView::attributeClicked(QAbstractButton *sender)
{
    const int tag = sender->property("tag").toInt();
    if (tag == sequentialTag) {
        m_isSequentialSearchEnabled = sender->isChecked();
        if (SearchFilterBarViewDelegate *owner = delegate())
            owner->searchFilterBarDidChangeSequentialSearch(m_isSequentialSearchEnabled);
        return;
    }
    const SearchAttribute bit = attributeForTag(tag);
    if (bit.isEmpty())
        return;
    if (sender->isChecked()) {
        m_currentAttributes = m_currentAttributes | bit;
    } else {
        m_currentAttributes = without(m_currentAttributes, bit);
        if (m_currentAttributes.isEmpty())
            m_currentAttributes = bit; // the last attribute stays on
    }
    updateAttributeButtons();
    updateSequentialVisibility();
    if (SearchFilterBarViewDelegate *owner = delegate())
        owner->searchFilterBarDidChangeAttributes(m_currentAttributes);
}

void SearchFilterBarView::closeClicked()
{
    if (SearchFilterBarViewDelegate *owner = delegate())
        owner->searchFilterBarDidRequestClose();
}

void SearchFilterBarView::updateScopeLabel()
{
    m_folderScopeButton->setText(
        currentFolderName.isEmpty()
            ? L10n::text(QStringLiteral("search.scope.currentFolder"))
            : L10n::format(QStringLiteral("search.scope.currentFolder.namedFormat"), {currentFolderName}));
    placeLeadingRow();
}

void SearchFilterBarView::updateAttributeButtons()
{
    m_nameButton->setChecked(m_currentAttributes.contains(SearchAttribute::name));
    m_contentButton->setChecked(m_currentAttributes.contains(SearchAttribute::content));
    m_tagButton->setChecked(m_currentAttributes.contains(SearchAttribute::tags));
}

void SearchFilterBarView::updateSequentialVisibility()
{
    const bool shown =
        m_currentAttributes.contains(SearchAttribute::content) && m_currentScope == SearchScope::currentFolder;
    m_sequentialButton->setVisible(shown);
    m_sequentialSeparator->setVisible(shown);
    placeLeadingRow();
}
