#include "platform/ArchiveWorkingName.h"

#include <QUuid>
#include <algorithm>

namespace {

constexpr char extractionPrefix[] = ".Vellumarch-extract-";
constexpr char scratchPrefix[] = ".Vellumarch-scratch-";
constexpr char partialPrefix[] = ".Vellumarch-";
constexpr char partialSuffix[] = ".zip.partial";
constexpr int scratchSuffixLength = 6; // mkdtemp's "XXXXXX"

QByteArray newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
}

bool isUuidText(const QByteArray &text)
{
    return !QUuid::fromString(QLatin1String(text)).isNull() && text.size() == 36 && text.toUpper() == text;
}

bool isAlphanumeric(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

QByteArray ArchiveWorkingName::forExtraction()
{
    return extractionPrefix + newUuid();
}

QByteArray ArchiveWorkingName::scratchFolderTemplate()
{
    return QByteArray(scratchPrefix) + QByteArray(scratchSuffixLength, 'X');
}

QByteArray ArchiveWorkingName::forPartialArchive()
{
    return partialPrefix + newUuid() + partialSuffix;
}

bool ArchiveWorkingName::isWorkingFolder(const QByteArray &name)
{
    if (name.startsWith(extractionPrefix))
        return isUuidText(name.mid(int(sizeof extractionPrefix) - 1));
    if (name.startsWith(scratchPrefix)) {
        const QByteArray suffix = name.mid(int(sizeof scratchPrefix) - 1);
        return suffix.size() == scratchSuffixLength && std::all_of(suffix.begin(), suffix.end(), isAlphanumeric);
    }
    return false;
}

bool ArchiveWorkingName::isPartialArchive(const QByteArray &name)
{
    if (!name.startsWith(partialPrefix) || !name.endsWith(partialSuffix))
        return false;
    const qsizetype prefixLength = qsizetype(sizeof partialPrefix) - 1;
    return isUuidText(name.mid(prefixLength, name.size() - prefixLength - qsizetype(sizeof partialSuffix) + 1));
}
