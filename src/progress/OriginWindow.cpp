#include "progress/OriginWindow.h"

#include <QObject>
#include <QVariant>

void OriginWindow::mark(QObject *mainWindow, const QUuid &id)
{
    mainWindow->setProperty(propertyName, id);
}

std::optional<QUuid> OriginWindow::of(const QObject *object)
{
    for (const QObject *at = object; at; at = at->parent()) {
        const QVariant id = at->property(propertyName);
        if (id.isValid())
            return id.value<QUuid>();
    }
    return std::nullopt;
}
