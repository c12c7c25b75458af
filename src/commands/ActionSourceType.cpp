#include "commands/ActionSourceType.h"

#include <QHash>

const std::array<ActionSourceType, 4> &ActionSourceTypes::all()
{
    static const std::array<ActionSourceType, 4> cases{ActionSourceType::automator, ActionSourceType::shortcuts,
                                                       ActionSourceType::script, ActionSourceType::builtin};
    return cases;
}

QString ActionSourceTypes::rawValue(ActionSourceType type)
{
    switch (type) {
    case ActionSourceType::automator:
        return QStringLiteral("automator");
    case ActionSourceType::shortcuts:
        return QStringLiteral("shortcuts");
    case ActionSourceType::script:
        return QStringLiteral("script");
    case ActionSourceType::builtin:
        return QStringLiteral("builtin");
    }
    return {};
}

std::optional<ActionSourceType> ActionSourceTypes::fromRawValue(const QString &raw)
{
    for (ActionSourceType type : all())
        if (rawValue(type) == raw)
            return type;
    return std::nullopt;
}

size_t qHash(ActionSourceType type, size_t seed) noexcept
{
    return qHash(ActionSourceTypes::rawValue(type), seed);
}
