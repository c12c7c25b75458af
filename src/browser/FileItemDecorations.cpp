#include "browser/FileItemDecorations.h"

#include "browser/AliasIconEngine.h"
#include "browser/FileItem.h"
#include "platform/FileIconProvider.h"
#include "platform/FilePath.h"
#include "platform/SymbolIcon.h"
#include "tags/TagIcon.h"
#include "tags/TagManager.h"

#include <QMimeDatabase>

namespace {

constexpr double kTagCacheLifetimeSeconds = 1.0;

// The path as text, for matching a MIME type by name only (never to open the file).
QString localPath(const QUrl &url)
{
    return FilePath::displayText(FilePath::fromUrl(url));
}


bool isAliasToFolder(const FileItem &item)
{
    return item.isAlias() && item.resolvedTargetIsDirectory() && !item.resolvedTargetIsPackage();
}

} // namespace

double FileItemDecorations::secondsOf(const Clock &clock)
{
    return clock.now().toMSecsSinceEpoch() / 1000.0;
}

QIcon FileItemDecorations::makeIcon(const FileItem &item, int side, bool aliasFirst)
{
    auto folderSymbol = [] { return SymbolIcon::named(QStringLiteral("folder.fill")); };
    auto aliasIcon = [&] {
        const QUrl target = item.resolvedURL().value_or(item.url());
        // The target's type comes from its name; the alias already knows it is a folder or not.
        return AliasIconEngine::compose(
            FileIconProvider::iconForType(item.resolvedTargetIsDirectory(),
                                          QMimeDatabase().mimeTypeForFile(localPath(target), QMimeDatabase::MatchExtension).name()),
            side);
    };
    if (aliasFirst && isAliasToFolder(item))
        return aliasIcon();
    // Whether a folder is gone is learnt by a worker (setKnownGone): icons never stat.
    if (item.isDirectory() && (item.isInProgress() || item.decorations().isKnownGone()))
        return folderSymbol();
    if (!aliasFirst && isAliasToFolder(item))
        return aliasIcon();
    return FileIconProvider::iconForType(item.isDirectory(), item.fileType());
}

QIcon FileItemDecorations::icon(const FileItem &item)
{
    if (!m_icon)
        m_icon = makeIcon(item, kSmallIconSide, false);
    return *m_icon;
}

QIcon FileItemDecorations::largeIcon(const FileItem &item)
{
    if (!m_largeIcon)
        m_largeIcon = makeIcon(item, kLargeIconSide, true);
    return *m_largeIcon;
}

void FileItemDecorations::forgetTints()
{
    m_tintedIconCache.reset();
    m_tintedIconCacheGeneration = kNoGeneration;
    m_tintedLargeIconCache.reset();
    m_tintedLargeIconCacheGeneration = kNoGeneration;
}

TagColorList FileItemDecorations::tagColors(const FileItem &item, const Clock &clock)
{
    TagManager &tags = TagManager::shared();
    const quint64 generation = tags.tagCacheGeneration();
    const double now = secondsOf(clock);
    if (m_tagColorsCache && m_tagColorsCacheGeneration == generation
        && now - m_tagColorsCacheTimestamp < kTagCacheLifetimeSeconds)
        return *m_tagColorsCache;
    if (m_tagColorsCacheGeneration != generation) {
        forgetTints();
        m_hasAdditionalTagNamesCache.reset();
        m_hasAdditionalTagNamesCacheGeneration = kNoGeneration;
        m_hasAdditionalTagNamesCacheTimestamp = 0;
    }
    const TagColorList colors = tags.tagColors(item.url());
    if (!m_tagColorsCache || *m_tagColorsCache != colors)
        forgetTints();
    m_tagColorsCache = colors;
    m_tagColorsCacheGeneration = generation;
    m_tagColorsCacheTimestamp = now;
    return colors;
}

bool FileItemDecorations::hasAdditionalTagNames(const FileItem &item, const Clock &clock)
{
    TagManager &tags = TagManager::shared();
    const quint64 generation = tags.tagCacheGeneration();
    const double now = secondsOf(clock);
    if (m_hasAdditionalTagNamesCache && m_hasAdditionalTagNamesCacheGeneration == generation
        && now - m_hasAdditionalTagNamesCacheTimestamp < kTagCacheLifetimeSeconds)
        return *m_hasAdditionalTagNamesCache;
    const bool answer = !tags.additionalTagNames(item.url()).isEmpty();
    m_hasAdditionalTagNamesCache = answer;
    m_hasAdditionalTagNamesCacheGeneration = generation;
    m_hasAdditionalTagNamesCacheTimestamp = now;
    return answer;
}

QIcon FileItemDecorations::tinted(const FileItem &item, const Clock &clock, bool large)
{
    const TagColorList colors = tagColors(item, clock);
    const QIcon base = large ? largeIcon(item) : icon(item);
    if (colors.isEmpty())
        return base;
    std::optional<QIcon> &cache = large ? m_tintedLargeIconCache : m_tintedIconCache;
    quint64 &cacheGeneration = large ? m_tintedLargeIconCacheGeneration : m_tintedIconCacheGeneration;
    if (cache && cacheGeneration == m_tagColorsCacheGeneration)
        return *cache;
    cache = iconTintedForTagColors(base, colors);
    cacheGeneration = m_tagColorsCacheGeneration;
    return *cache;
}

QIcon FileItemDecorations::tintedIcon(const FileItem &item, const Clock &clock)
{
    return tinted(item, clock, false);
}

QIcon FileItemDecorations::tintedLargeIcon(const FileItem &item, const Clock &clock)
{
    return tinted(item, clock, true);
}

std::optional<FileItemDecorations::TagAnswer> FileItemDecorations::cachedTagAnswer() const
{
    if (!m_tagColorsCache || !m_hasAdditionalTagNamesCache)
        return std::nullopt;
    return TagAnswer{*m_tagColorsCache, *m_hasAdditionalTagNamesCache};
}

bool FileItemDecorations::isTagAnswerFresh(const Clock &clock) const
{
    const quint64 generation = TagManager::shared().tagCacheGeneration();
    const double now = secondsOf(clock);
    return m_tagColorsCache && m_hasAdditionalTagNamesCache && m_tagColorsCacheGeneration == generation
           && m_hasAdditionalTagNamesCacheGeneration == generation
           && now - m_tagColorsCacheTimestamp < kTagCacheLifetimeSeconds
           && now - m_hasAdditionalTagNamesCacheTimestamp < kTagCacheLifetimeSeconds;
}

bool FileItemDecorations::storeTagAnswer(const TagAnswer &answer, quint64 generation, const Clock &clock)
{
    const std::optional<TagAnswer> before = cachedTagAnswer();
    if (!m_tagColorsCache || *m_tagColorsCache != answer.colors || m_tagColorsCacheGeneration != generation)
        forgetTints();
    const double now = secondsOf(clock);
    m_tagColorsCache = answer.colors;
    m_tagColorsCacheGeneration = generation;
    m_tagColorsCacheTimestamp = now;
    m_hasAdditionalTagNamesCache = answer.hasAdditionalTagNames;
    m_hasAdditionalTagNamesCacheGeneration = generation;
    m_hasAdditionalTagNamesCacheTimestamp = now;
    return !before || !(*before == answer);
}

QIcon FileItemDecorations::cachedTintedIcon(const FileItem &item)
{
    const QIcon base = icon(item);
    if (!m_tagColorsCache || m_tagColorsCache->isEmpty())
        return base;
    if (!m_tintedIconCache || m_tintedIconCacheGeneration != m_tagColorsCacheGeneration) {
        m_tintedIconCache = iconTintedForTagColors(base, *m_tagColorsCache);
        m_tintedIconCacheGeneration = m_tagColorsCacheGeneration;
    }
    return *m_tintedIconCache;
}

void FileItemDecorations::setKnownGone(bool gone)
{
    if (m_knownGone == gone)
        return;
    m_knownGone = gone;
    m_icon.reset();
    m_largeIcon.reset();
    forgetTints();
}
