#include "platform/TemporaryName.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <algorithm>

namespace {

constexpr char prefix[] = ".vellumarch-";
constexpr char partialSuffix[] = ".tmp";
constexpr char stagedSuffix[] = ".new";
constexpr int digitCount = 16;

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

} // namespace

QByteArray TemporaryName::make(const QByteArray &digits, const char *suffix)
{
    return QByteArray(prefix) + digits + suffix;
}

QByteArray TemporaryName::randomDigits()
{
    const quint64 value = QRandomGenerator::system()->generate64();
    return QByteArray::number(value, 16).rightJustified(digitCount, '0');
}

QByteArray TemporaryName::forFile(const QByteArray &finalName)
{
    return make(QCryptographicHash::hash(finalName, QCryptographicHash::Sha256).left(digitCount / 2).toHex(),
                partialSuffix);
}

QByteArray TemporaryName::unique()
{
    return make(randomDigits(), partialSuffix);
}

QByteArray TemporaryName::forStagedItem()
{
    return make(randomDigits(), stagedSuffix);
}

bool TemporaryName::isTemporary(const QByteArray &name)
{
    if (name.size() != length || !name.startsWith(prefix)
        || !(name.endsWith(partialSuffix) || name.endsWith(stagedSuffix)))
        return false;
    const QByteArray digits = name.mid(int(sizeof prefix) - 1, digitCount);
    return std::all_of(digits.begin(), digits.end(), isHexDigit);
}

bool TemporaryName::isPartialFile(const QByteArray &name)
{
    return isTemporary(name) && name.endsWith(partialSuffix);
}
