#include "preferences/ui/PaneConfigRow.h"

#include "platform/L10n.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

PaneConfigRow::PaneConfigRow(QWidget *parent)
    : QWidget(parent),
      m_title(new QLabel(this)),
      m_modePicker(new QComboBox(this)),
      m_folderField(new QLineEdit(this)),
      m_browseButton(new QPushButton(L10n::text(QStringLiteral("common.browse")), this)),
      m_resetButton(new QPushButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_title->setTextFormat(Qt::PlainText);
    layout->addWidget(m_title);
    m_modePicker->setFixedWidth(160);
    for (InitialPaneMode mode : allInitialPaneModes())
        m_modePicker->addItem(title(mode), rawValue(mode));
    layout->addWidget(m_modePicker);
    // The folder changes only through the buttons.
    m_folderField->setReadOnly(true);
    m_folderField->setEnabled(false);
    layout->addWidget(m_folderField, 1);
    layout->addWidget(m_browseButton);
    layout->addWidget(m_resetButton);
    layout->addStretch(0);

    connect(m_modePicker, &QComboBox::activated, this, &PaneConfigRow::modeActivated);
    // The callbacks are copied before they run: what they change comes back through apply(),
    // which replaces the configuration holding them.
    connect(m_browseButton, &QPushButton::clicked, this, [this] {
        if (const std::function<void()> browse = m_configuration.onBrowse)
            browse();
    });
    connect(m_resetButton, &QPushButton::clicked, this, [this] {
        if (const std::function<void()> reset = m_configuration.onReset)
            reset();
    });
}

void PaneConfigRow::apply(Configuration configuration)
{
    m_configuration = std::move(configuration);
    const Configuration &c = m_configuration;
    m_title->setFixedWidth(c.titleWidth);
    m_title->setText(m_title->fontMetrics().elidedText(c.title, Qt::ElideRight, c.titleWidth));
    m_title->setToolTip(c.title);

    m_modePicker->setCurrentIndex(m_modePicker->findData(rawValue(c.mode)));
    if (auto *items = qobject_cast<QStandardItemModel *>(m_modePicker->model())) {
        QStandardItem *dropZone = items->item(m_modePicker->findData(rawValue(InitialPaneMode::dropZone)));
        dropZone->setEnabled(c.canSelectDropZone);
    }
    m_modePicker->setEnabled(c.isEnabled);

    const bool showsFolder = c.mode != InitialPaneMode::dropZone;
    m_folderField->setVisible(showsFolder);
    m_folderField->setText(c.directoryPath);
    m_folderField->setCursorPosition(0);
    m_browseButton->setVisible(showsFolder);
    m_browseButton->setEnabled(c.isEnabled);
    const bool hasReset = c.resetButtonTitle.has_value() && bool(c.onReset);
    m_resetButton->setVisible(showsFolder && hasReset);
    m_resetButton->setText(c.resetButtonTitle.value_or(QString()));
    m_resetButton->setEnabled(c.isEnabled);
}

void PaneConfigRow::modeActivated(int index)
{
    const auto mode = initialPaneModeFromRawValue(m_modePicker->itemData(index).toInt());
    // Whatever the owner decides comes back through apply(); until then the picker keeps the
    // mode it was given, so a refused choice never stays on screen.
    const InitialPaneMode shown = m_configuration.mode;
    m_modePicker->setCurrentIndex(m_modePicker->findData(rawValue(shown)));
    if (const std::function<void(InitialPaneMode)> change = m_configuration.onModeChange; mode && change)
        change(*mode);
}
