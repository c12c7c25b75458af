#include "dropzone/ui/DropZoneWarningPopoverViewController.h"

#include "dropzone/DropZoneManager.h"
#include "dropzone/ui/OrphanRowDelegate.h"
#include "platform/L10n.h"

#include <QLabel>
#include <QListView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QFont sized(QFont font, int pixels, QFont::Weight weight = QFont::Normal)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QStringList sortedNames(const QSet<QString> &names)
{
    QStringList sorted(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

} // namespace

DropZoneWarningPopoverViewController::DropZoneWarningPopoverViewController(
    DropZoneManager &dropZone, const QList<OrphanedFileInfo> &orphanedFiles, OriginalLocationChooser::Chooser chooser,
    QWidget *parent)
    : QWidget(parent), m_dropZone(dropZone), m_chooser(std::move(chooser))
{
    setFixedSize(320, 220);
    m_model = new OrphanListModel(this);
    m_delegate = new OrphanRowDelegate(this);

    m_headerLabel = new QLabel(this);
    m_headerLabel->setFont(sized(font(), 12, QFont::DemiBold));
    m_descriptionLabel = new QLabel(L10n::text(QStringLiteral("dropzone.warning.description")), this);
    m_descriptionLabel->setWordWrap(true);
    m_descriptionLabel->setFont(sized(font(), 11));
    m_descriptionLabel->setForegroundRole(QPalette::PlaceholderText);
    for (QLabel *label : {m_headerLabel, m_descriptionLabel})
        label->setContentsMargins(4, 0, 4, 0); // 12 px from the edges, the list 8 px

    m_tableView = new QListView(this);
    m_tableView->setModel(m_model);
    m_tableView->setItemDelegate(m_delegate);
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setUniformItemSizes(true);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_tableView->setFrameShape(QFrame::StyledPanel);
    connect(m_delegate, &OrphanRowDelegate::respecifyClicked, this,
            [this](int row) { respecifyOriginalLocation(row); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 12, 8, 8);
    layout->setSpacing(0);
    layout->addWidget(m_headerLabel);
    layout->addSpacing(4);
    layout->addWidget(m_descriptionLabel);
    layout->addSpacing(8);
    layout->addWidget(m_tableView, 1);

    updateOrphanedFiles(orphanedFiles);
}

const QList<OrphanedFileInfo> &DropZoneWarningPopoverViewController::orphanedFiles() const
{
    return m_model->orphanedFiles();
}

void DropZoneWarningPopoverViewController::updateOrphanedFiles(const QList<OrphanedFileInfo> &orphanedFiles)
{
    m_model->setOrphanedFiles(orphanedFiles);
    updateHeaderLabel();
}

void DropZoneWarningPopoverViewController::updateHeaderLabel()
{
    if (m_headerLabel)
        m_headerLabel->setText(L10n::format(QStringLiteral("dropzone.warning.headerFormat"),
                                            {QString::number(orphanedFiles().size())}));
}

void DropZoneWarningPopoverViewController::respecifyOriginalLocation(int row)
{
    if (row < 0 || row >= orphanedFiles().size())
        return;
    const QString name = orphanedFiles().at(row).filename;
    // The chooser belongs to the window below the popover: the popover may close while the
    // chooser is open (a click outside it), and with it this controller.
    const QWidget *popover = window();
    QWidget *dialogParent = popover != this && popover->parentWidget() ? popover->parentWidget()->window() : nullptr;
    QPointer<DropZoneWarningPopoverViewController> self(this);
    const std::function<void()> respecified = onRespecify;
    if (!OriginalLocationChooser::respecify(dialogParent, m_dropZone, name,
                                            QStringLiteral("dropzone.warning.selectOriginal.messageFormat"), m_chooser))
        return;
    if (self)
        self->reloadOrphanedFiles();
    if (respecified)
        respecified();
}

void DropZoneWarningPopoverViewController::reloadOrphanedFiles()
{
    updateOrphanedFiles(OrphanListModel::rowsFor(m_dropZone, sortedNames(m_dropZone.cachedOrphanedFiles())));
    const int generation = ++m_reloadGeneration;
    QPointer<DropZoneWarningPopoverViewController> self(this);
    m_dropZone.findOrphanedFileNames(this, [self, generation](const QStringList &names) {
        if (!self || generation != self->m_reloadGeneration)
            return;
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end());
        self->updateOrphanedFiles(OrphanListModel::rowsFor(self->m_dropZone, sorted));
    });
}
