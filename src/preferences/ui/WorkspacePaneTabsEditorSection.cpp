#include "preferences/ui/WorkspacePaneTabsEditorSection.h"

#include "platform/L10n.h"
#include "preferences/PreferencesStore.h"
#include "preferences/ui/WorkspacePaneTabRow.h"

#include <QDrag>
#include <QHBoxLayout>
#include <QLocale>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

WorkspacePaneTabsEditorSection::WorkspacePaneTabsEditorSection(QWidget *parent)
    : QWidget(parent),
      m_addRow(new QWidget(this)),
      m_addSpacer(new QWidget(m_addRow)),
      m_add(new QPushButton(QStringLiteral("+"), m_addRow))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (qsizetype i = 0; i < WorkspaceSnapshot::paneTabLimit; ++i) {
        auto *row = new WorkspacePaneTabRow(this);
        row->hide();
        layout->addWidget(row);
        m_rows.append(row);
    }
    auto *addLayout = new QHBoxLayout(m_addRow);
    addLayout->setContentsMargins(0, 0, 0, 0);
    addLayout->setSpacing(8);
    addLayout->addWidget(m_addSpacer);
    addLayout->addWidget(m_add);
    addLayout->addStretch(1);
    m_add->setFixedWidth(36);
    m_add->setToolTip(L10n::text(QStringLiteral("paneTab.add")));
    layout->addWidget(m_addRow);
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (const std::function<void()> add = m_configuration.onAdd)
            add();
    });
    runDrag = [](QWidget *source, const QString &tabID) {
        auto *drag = new QDrag(source);
        auto *data = new QMimeData;
        data->setText(tabID);
        drag->setMimeData(data);
        drag->setPixmap(source->grab());
        drag->exec(Qt::MoveAction, Qt::MoveAction);
    };
}

QString WorkspacePaneTabsEditorSection::rowLabel(int index) const
{
    const QString paneTitle = title(m_configuration.pane);
    if (m_configuration.tabs.size() < 2)
        return paneTitle;
    return L10n::format(QStringLiteral("workspaceEditor.paneIndexed.format"), {paneTitle, QLocale().toString(index + 1)});
}

void WorkspacePaneTabsEditorSection::apply(Configuration configuration)
{
    m_configuration = std::move(configuration);
    const Configuration &c = m_configuration;
    setEnabled(c.isEnabled);
    QStringList ids;
    for (const WorkspacePaneTabSnapshot &tab : c.tabs)
        ids.append(tab.id);
    QPointer<WorkspacePaneTabsEditorSection> self(this);
    for (int i = 0; i < m_rows.size(); ++i) {
        WorkspacePaneTabRow *row = m_rows.at(i);
        if (i >= c.tabs.size()) {
            row->hide();
            continue;
        }
        const WorkspacePaneTabSnapshot &tab = c.tabs.at(i);
        const QString tabID = tab.id;
        WorkspacePaneTabRow::Configuration r;
        r.pane.title = rowLabel(i);
        r.pane.titleWidth = c.labelWidth;
        r.pane.mode = PreferencesStore::paneMode(tab.pane);
        r.pane.directoryPath = tab.pane.directoryPath;
        r.pane.canSelectDropZone = c.canSelectDropZone;
        r.pane.isEnabled = true;
        if (c.onModeChange)
            r.pane.onModeChange = [change = c.onModeChange, tabID](InitialPaneMode mode) { change(tabID, mode); };
        if (c.onBrowse)
            r.pane.onBrowse = [browse = c.onBrowse, tabID] { browse(tabID); };
        r.canRemove = c.tabs.size() >= 2;
        if (c.onRemove)
            r.onRemove = [remove = c.onRemove, tabID] { remove(tabID); };
        r.onDragStarted = [self, tabID] {
            if (self)
                self->dragTab(tabID);
        };
        r.drop = {tabID, ids, &m_draggingTabID, c.onMove};
        row->apply(std::move(r));
        row->show();
    }
    m_addSpacer->setFixedWidth(c.labelWidth);
    m_addRow->setVisible(c.showAddButton);
    m_add->setEnabled(c.tabs.size() < WorkspaceSnapshot::paneTabLimit);
}

QList<WorkspacePaneTabRow *> WorkspacePaneTabsEditorSection::rows() const
{
    return m_rows.mid(0, std::min<qsizetype>(m_configuration.tabs.size(), m_rows.size()));
}

void WorkspacePaneTabsEditorSection::dragTab(const QString &tabID)
{
    const auto row = std::find_if(m_rows.begin(), m_rows.end(), [&](auto *r) { return r->tabID() == tabID; });
    if (row == m_rows.end())
        return;
    m_draggingTabID = tabID;
    QPointer<WorkspacePaneTabsEditorSection> self(this);
    runDrag(*row, tabID);
    // A drag that ended outside the rows leaves no dragged id behind for a later drag.
    if (self)
        self->m_draggingTabID.reset();
}
