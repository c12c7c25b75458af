#include "support/FreshStoredDefaults.h"

#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

#include <QFile>

void FreshStoredDefaults::forget()
{
    UserDefaults &defaults = UserDefaults::shared();
    defaults.flush();
    QFile file(defaults.path());
    if (!file.open(QIODevice::ReadOnly))
        return; // nothing stored yet
    const std::optional<QVariant> stored = PropertyList::parse(file.readAll());
    if (!stored)
        return;
    for (const QString &key : stored->toMap().keys())
        defaults.remove(key);
    defaults.flush();
}
