#include "window/ToolbarCustomizationDialog.h"

#include "platform/L10n.h"
#include "window/MainToolbarItems.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
int openDialogs = 0;

QListWidgetItem *makeItem(const QString &identifier)
{
    auto *item = new QListWidgetItem(MainToolbarItems::paletteLabel(identifier));
    item->setData(Qt::UserRole, identifier);
    return item;
}
} // namespace

ToolbarCustomizationDialog::ToolbarCustomizationDialog(const QStringList &current, QWidget *parent)
    : QDialog(parent)
    , m_available(new QListWidget(this))
    , m_shown(new QListWidget(this))
{
    setWindowTitle(L10n::text(QStringLiteral("toolbar.customize.title")));
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(L10n::text(QStringLiteral("toolbar.customize.available")), this), 0, 0);
    grid->addWidget(new QLabel(L10n::text(QStringLiteral("toolbar.customize.shown")), this), 0, 2);
    grid->addWidget(m_available, 1, 0);
    grid->addWidget(m_shown, 1, 2);
    auto *buttons = new QVBoxLayout;
    const auto addButton = [&](const QString &key, auto slot) {
        auto *button = new QPushButton(L10n::text(key), this);
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
    };
    addButton(QStringLiteral("toolbar.customize.add"), [this] { addSelected(); });
    addButton(QStringLiteral("toolbar.customize.remove"), [this] { removeSelected(); });
    addButton(QStringLiteral("toolbar.customize.moveUp"), [this] { moveSelected(-1); });
    addButton(QStringLiteral("toolbar.customize.moveDown"), [this] { moveSelected(1); });
    buttons->addStretch();
    addButton(QStringLiteral("toolbar.customize.defaultSet"), [this] { restoreDefaults(); });
    grid->addLayout(buttons, 1, 1);

    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(box);
    connect(m_available, &QListWidget::itemDoubleClicked, this, [this] { addSelected(); });
    connect(m_shown, &QListWidget::itemDoubleClicked, this, [this] { removeSelected(); });
    setShown(current);

    ++openDialogs;
    connect(this, &QObject::destroyed, [] { --openDialogs; });
}

bool ToolbarCustomizationDialog::isAnyOpen()
{
    return openDialogs > 0;
}

QStringList ToolbarCustomizationDialog::itemIdentifiers() const
{
    QStringList identifiers;
    for (int row = 0; row < m_shown->count(); ++row)
        identifiers.append(m_shown->item(row)->data(Qt::UserRole).toString());
    return identifiers;
}

void ToolbarCustomizationDialog::setShown(const QStringList &identifiers)
{
    m_shown->clear();
    for (const QString &identifier : identifiers)
        m_shown->addItem(makeItem(identifier));
    refreshAvailable();
}

void ToolbarCustomizationDialog::refreshAvailable()
{
    const QStringList shown = itemIdentifiers();
    m_available->clear();
    for (const QString &identifier : MainToolbarItems::allowedItemIdentifiers()) {
        if (MainToolbarItems::isSpace(identifier) || !shown.contains(identifier))
            m_available->addItem(makeItem(identifier));
    }
}

void ToolbarCustomizationDialog::addSelected()
{
    QListWidgetItem *chosen = m_available->currentItem();
    if (!chosen)
        return;
    const int row = m_shown->currentRow() < 0 ? m_shown->count() : m_shown->currentRow() + 1;
    m_shown->insertItem(row, makeItem(chosen->data(Qt::UserRole).toString()));
    m_shown->setCurrentRow(row);
    refreshAvailable();
}

void ToolbarCustomizationDialog::removeSelected()
{
    const int row = m_shown->currentRow();
    if (row < 0)
        return;
    delete m_shown->takeItem(row);
    refreshAvailable();
}

void ToolbarCustomizationDialog::moveSelected(int step)
{
    const int row = m_shown->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= m_shown->count())
        return;
    m_shown->insertItem(target, m_shown->takeItem(row));
    m_shown->setCurrentRow(target);
}

void ToolbarCustomizationDialog::restoreDefaults()
{
    setShown(MainToolbarItems::defaultItemIdentifiers());
}
