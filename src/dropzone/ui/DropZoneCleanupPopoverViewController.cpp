#include "dropzone/ui/DropZoneCleanupPopoverViewController.h"

#include "model/Settings.h"
#include "platform/L10n.h"

#include <QComboBox>
#include <QLabel>

DropZoneCleanupPopoverViewController::DropZoneCleanupPopoverViewController(QWidget *parent) : QWidget(parent)
{
    setFixedSize(260, 80);
    m_label = new QLabel(L10n::text(QStringLiteral("dropzone.cleanup.onQuit")), this);
    QFont font = m_label->font();
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    m_label->setFont(font);
    m_label->adjustSize();
    m_label->move(16, 16);

    m_popUp = new QComboBox(this);
    // The index is the stored value of the choice.
    for (const char *key : {"prefs.dropzone.keep", "prefs.dropzone.safePutBack", "prefs.dropzone.trash"})
        m_popUp->addItem(L10n::text(QString::fromLatin1(key)));
    m_popUp->setCurrentIndex(rawValue(Settings::shared().dropZoneCleanupMode()));
    m_popUp->setGeometry(16, m_label->geometry().bottom() + 1 + 8, width() - 32, m_popUp->sizeHint().height());
    // activated, not currentIndexChanged: choosing the shown item stores it again.
    connect(m_popUp, &QComboBox::activated, this, &DropZoneCleanupPopoverViewController::modeChanged);
}

void DropZoneCleanupPopoverViewController::modeChanged(int index)
{
    const std::optional<DropZoneCleanupMode> mode = dropZoneCleanupModeFromRawValue(index);
    if (!mode)
        return;
    Settings::shared().setDropZoneCleanupMode(*mode);
}
