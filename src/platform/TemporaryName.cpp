#include "platform/TemporaryName.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <algorithm>

namespace {

constexpr char temporaryPrefix[] = ".vellumarch-";
constexpr char partialSuffix[] = ".tmp";
constexpr char stagedSuffix[] = ".new";
constexpr int digitCount = 32;
constexpr qsizetype temporaryPrefixLength = qsizetype(sizeof temporaryPrefix) - 1;

bool isLowerHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

} // namespace

QByteArray TemporaryName::make(const QByteArray &digits, const char *suffix)
{
    return QByteArray(temporaryPrefix) + digits + suffix;
}

QByteArray TemporaryName::randomDigits(int count)
{
    QByteArray bytes(count / 2, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes.toHex();
}

const QByteArray &TemporaryName::processToken()
{
    static const QByteArray token = randomDigits(tokenLength);
    return token;
}

QByteArray TemporaryName::forFile(const QByteArray &finalName)
{
    const int hashLength = digitCount - tokenLength;
    return make(processToken()
                    + QCryptographicHash::hash(finalName, QCryptographicHash::Sha256).left(hashLength / 2).toHex(),
                partialSuffix);
}

QByteArray TemporaryName::unique()
{
    return make(processToken() + randomDigits(digitCount - tokenLength), partialSuffix);
}

QByteArray TemporaryName::forStagedItem()
{
    return make(randomDigits(digitCount), stagedSuffix);
}

bool TemporaryName::isTemporary(const QByteArray &name)
{
    if (name.size() != length || !name.startsWith(temporaryPrefix)
        || !(name.endsWith(partialSuffix) || name.endsWith(stagedSuffix)))
        return false;
    const QByteArray digits = name.mid(temporaryPrefixLength, digitCount);
    return std::all_of(digits.begin(), digits.end(), isLowerHexDigit);
}

bool TemporaryName::isPartialFile(const QByteArray &name)
{
    return isTemporary(name) && name.endsWith(partialSuffix);
}

QByteArray TemporaryName::tokenOf(const QByteArray &partialFileName)
{
    return partialFileName.mid(temporaryPrefixLength, tokenLength);
}
