#include "rename/SmartRenameRules.h"

#include <algorithm>

namespace {

QString placed(const QString &part, const QString &addition, SmartRenameRules::Position position)
{
    return position == SmartRenameRules::Position::before ? addition + part : part + addition;
}

} // namespace

QString SmartRenameRules::apply(const QString &part, int index) const
{
    QString result = part;
    if (replace.enabled && !replace.find.isEmpty())
        result.replace(replace.find, replace.replacement, replace.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    if (addText.enabled)
        result = placed(result, addText.text, addText.position);
    if (number.enabled) {
        const int digits = std::clamp(number.digits, 1, Number::maximumDigits);
        const qint64 value = qint64(number.start) + index;
        const QString text = QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
        result = placed(result, text, number.position);
    }
    return result;
}

SmartRenameRules::NameParts SmartRenameRules::split(const QString &name, bool isDirectory)
{
    if (isDirectory)
        return {name, {}};
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1)
        return {name, {}};
    return {name.left(dot), name.mid(dot)};
}
