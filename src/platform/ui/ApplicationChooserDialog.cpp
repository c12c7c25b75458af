#include "platform/ui/ApplicationChooserDialog.h"

#include "platform/ApplicationCatalog.h"
#include "platform/L10n.h"
#include "platform/NaturalTextOrder.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

ApplicationChooserDialog::ApplicationChooserDialog(ApplicationCatalog &catalog, const QString &message, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(L10n::text(QStringLiteral("menu.openWithApplication")));
    resize(420, 480);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(message, this);
    label->setWordWrap(true);
    layout->addWidget(label);

    struct Entry { QUrl url; QString name; };
    QList<Entry> entries;
    for (const QUrl &url : catalog.allApplications())
        entries.append({url, catalog.displayName(url)});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return NaturalTextOrder::compare(a.name, b.name) < 0; });
    m_list = new QListWidget(this);
    m_list->setIconSize(QSize(24, 24));
    for (const Entry &entry : entries) {
        auto *row = new QListWidgetItem(catalog.icon(entry.url), entry.name, m_list);
        row->setData(Qt::UserRole, entry.url);
    }
    layout->addWidget(m_list, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    QPushButton *open = buttons->button(QDialogButtonBox::Open);
    open->setText(L10n::text(QStringLiteral("common.open")));
    open->setEnabled(false);
    buttons->button(QDialogButtonBox::Cancel)->setText(L10n::text(QStringLiteral("common.cancel")));
    connect(m_list, &QListWidget::currentItemChanged, open, [open](QListWidgetItem *current) { open->setEnabled(current); });
    connect(m_list, &QListWidget::itemActivated, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

std::optional<QUrl> ApplicationChooserDialog::chosenApplication() const
{
    const QListWidgetItem *row = m_list->currentItem();
    if (!row)
        return std::nullopt;
    return row->data(Qt::UserRole).toUrl();
}

ApplicationChooserDialog *ApplicationChooserDialog::choose(ApplicationCatalog &catalog, const QString &message,
                                                           QWidget *parent, Completion completion)
{
    auto *dialog = new ApplicationChooserDialog(catalog, message, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::finished, dialog, [dialog, completion](int result) {
        if (completion)
            completion(result == QDialog::Accepted ? dialog->chosenApplication() : std::nullopt);
    });
    dialog->open();
    return dialog;
}
