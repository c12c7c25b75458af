#include "platform/FileNameValidator.h"

#include "platform/L10n.h"

QString FileNameValidator::problem(const QString &name)
{
    if (name.isEmpty())
        return L10n::text(QStringLiteral("fileName.error.empty"));
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return L10n::text(QStringLiteral("fileName.error.invalidCharacter"));
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return L10n::format(QStringLiteral("fileName.error.reservedName"), {name});
    return {};
}
