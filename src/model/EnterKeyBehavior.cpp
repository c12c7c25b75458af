#include "model/EnterKeyBehavior.h"

#include "platform/L10n.h"

std::optional<EnterKeyBehavior> enterKeyBehaviorFromRawValue(long long value)
{
    if (value < 0 || value > 3)
        return std::nullopt;
    return EnterKeyBehavior(value);
}

QList<EnterKeyBehavior> allEnterKeyBehaviors()
{
    return {EnterKeyBehavior::rename, EnterKeyBehavior::open, EnterKeyBehavior::nextRow, EnterKeyBehavior::none};
}

QString title(EnterKeyBehavior behavior)
{
    switch (behavior) {
    case EnterKeyBehavior::rename:
        return L10n::text(QStringLiteral("enterKey.rename"));
    case EnterKeyBehavior::open:
        return L10n::text(QStringLiteral("enterKey.open"));
    case EnterKeyBehavior::nextRow:
        return L10n::text(QStringLiteral("enterKey.nextRow"));
    case EnterKeyBehavior::none:
        return L10n::text(QStringLiteral("enterKey.none"));
    }
    return {};
}
