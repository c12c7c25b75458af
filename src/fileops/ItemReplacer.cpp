#include "fileops/ItemReplacer.h"

#include "fileops/ItemMover.h"
#include "fileops/ItemRemover.h"
#include "fileops/NameConflicts.h"
#include "fileops/RecoverableRemoval.h"
#include "platform/FilePath.h"
#include "platform/Log.h"
#include "platform/TemporaryName.h"

#include <fcntl.h>
#include <stdio.h>

ItemReplacer::ItemReplacer(DataCopier::CancelCheck isCancelled) : m_isCancelled(std::move(isCancelled)) {}

QByteArray ItemReplacer::temporaryPathFor(const QByteArray &destination)
{
    return FilePath::join(FilePath::parent(FilePath::absolute(destination)), TemporaryName::forStagedItem());
}

void ItemReplacer::keepRefusals(const std::vector<DataCopier::Refusal> &refused, const QByteArray &temporary,
                                const QByteArray &destination)
{
    for (const DataCopier::Refusal &refusal : refused) {
        const QByteArray target = destination + refusal.target.mid(temporary.size());
        m_refused.push_back({refusal.source, target, refusal.error.relocated(temporary, destination)});
    }
}

FileError ItemReplacer::replaceWithCopy(const QByteArray &source, const QByteArray &destination)
{
    m_putAwayPath.clear();
    m_refused.clear();
    const QByteArray temporary = temporaryPathFor(destination);
    DataCopier copier({m_isCancelled, false});
    if (FileError error = copier.copy(source, temporary)) {
        if (copier.createdDestination())
            ItemRemover::removeTree(temporary);
        return error.relocated(temporary, destination);
    }
    if (FileError error = swapIn(temporary, destination)) {
        ItemRemover::removeTree(temporary); // our copy; the old item is untouched
        return error.relocated(temporary, destination);
    }
    keepRefusals(copier.refused(), temporary, destination);
    return {};
}

FileError ItemReplacer::replaceWithMove(const QByteArray &source, const QByteArray &destination)
{
    m_putAwayPath.clear();
    m_refused.clear();
    const QByteArray temporary = temporaryPathFor(destination);
    ItemMover mover(m_isCancelled);
    if (FileError error = mover.move(source, temporary)) {
        if (mover.destinationComplete()) {
            // The item is complete at the temporary name and partly still at the source:
            // give it a visible name beside the old item rather than hiding it.
            const QByteArray visible = FilePath::fromUrl(NameConflicts::uniqueDestinationURL(FilePath::toUrl(destination)));
            if (!ItemMover().move(temporary, visible))
                keepRefusals(mover.refused(), temporary, visible);
        }
        return error.relocated(temporary, destination);
    }
    if (FileError error = swapIn(temporary, destination)) {
        // Put the item back where it came from; should even that fail, it stays under the
        // temporary name, complete.
        if (ItemMover().move(temporary, source))
            Log::write(QStringLiteral("FileOperationManager"), QStringLiteral("replace: item left under its temporary name"),
                       {{QStringLiteral("path"), FilePath::displayText(temporary)}});
        return error.relocated(temporary, destination);
    }
    keepRefusals(mover.refused(), temporary, destination);
    return {};
}

// Exchanges the complete new item at temporary with the old item at destination, then puts
// the old one (now at temporary) away.
FileError ItemReplacer::swapIn(const QByteArray &temporary, const QByteArray &destination)
{
    const QByteArray &from = temporary;
    const QByteArray &to = destination;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        if (FileError error = RecoverableRemoval::putAway(temporary, &m_putAwayPath, destination)) {
            // The replacement is done; the old item must not stay hidden: it keeps a free,
            // visible name beside the new one.
            const QByteArray visible = FilePath::fromUrl(NameConflicts::uniqueDestinationURL(FilePath::toUrl(destination)));
            if (!ItemMover().move(temporary, visible))
                m_putAwayPath = visible;
            Log::warning(QStringLiteral("FileOperationManager"), QStringLiteral("replace: old item could not be put away"),
                       {{QStringLiteral("error"), error.description()}});
        }
        return {};
    }
    if (errno == ENOENT) {
        // The old item went away meanwhile: nothing to put away.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return {};
        return FileError::system(errno, destination);
    }
    if (errno != EINVAL && errno != ENOTSUP && errno != EOPNOTSUPP)
        return FileError::system(errno, destination);
    // No atomic exchange on this file system: put the old item away first (it stays
    // recoverable), then rename the new one in without replacing anything.
    if (FileError error = RecoverableRemoval::putAway(destination, &m_putAwayPath))
        return error;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0)
        return FileError::system(errno, destination);
    return {};
}
