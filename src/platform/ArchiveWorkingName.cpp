#include "platform/ArchiveWorkingName.h"

#include <QUuid>

namespace {

constexpr char extractionPrefix[] = ".Vellumarch-extract-";
constexpr char scratchPrefix[] = ".Vellumarch-scratch-";
constexpr char partialPrefix[] = ".Vellumarch-";
constexpr char partialSuffix[] = ".zip.partial";

QByteArray newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
}

bool isUuidText(const QByteArray &text)
{
    return !QUuid::fromString(QLatin1String(text)).isNull() && text.size() == 36 && text.toUpper() == text;
}

} // namespace

QByteArray ArchiveWorkingName::forExtraction()
{
    return extractionPrefix + newUuid();
}

QByteArray ArchiveWorkingName::forScratchFolder()
{
    return scratchPrefix + newUuid();
}

QByteArray ArchiveWorkingName::forPartialArchive()
{
    return partialPrefix + newUuid() + partialSuffix;
}

bool ArchiveWorkingName::isWorkingFolder(const QByteArray &name)
{
    if (name.startsWith(extractionPrefix))
        return isUuidText(name.mid(int(sizeof extractionPrefix) - 1));
    if (name.startsWith(scratchPrefix))
        return isUuidText(name.mid(int(sizeof scratchPrefix) - 1));
    return false;
}

bool ArchiveWorkingName::isPartialArchive(const QByteArray &name)
{
    if (!name.startsWith(partialPrefix) || !name.endsWith(partialSuffix))
        return false;
    const qsizetype prefixLength = qsizetype(sizeof partialPrefix) - 1;
    return isUuidText(name.mid(prefixLength, name.size() - prefixLength - qsizetype(sizeof partialSuffix) + 1));
}
