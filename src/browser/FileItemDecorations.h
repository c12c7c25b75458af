#pragma once

#include "platform/Clock.h"
#include "tags/TagColor.h"

#include <QIcon>
#include <limits>
#include <optional>
#include <optional>

class FileItem;

// The icons and tag caches of one file item, read again and again by the views on the main
// thread. Icons are made once per item and size. Tag answers are trusted while the tag manager's
// generation is unchanged and for less than one second, so tags written by this program show at
// once and tags written elsewhere within a second. Main thread only.
class FileItemDecorations
{
public:
    static constexpr int kSmallIconSide = 16;
    static constexpr int kLargeIconSide = 64;

    QIcon icon(const FileItem &item);
    QIcon largeIcon(const FileItem &item);
    TagColorList tagColors(const FileItem &item, const Clock &clock = Clock::system());
    bool hasAdditionalTagNames(const FileItem &item, const Clock &clock = Clock::system());
    QIcon tintedIcon(const FileItem &item, const Clock &clock = Clock::system());
    QIcon tintedLargeIcon(const FileItem &item, const Clock &clock = Clock::system());

    // The tag answer as views paint it: read on a worker (TagManager), stored here on the main
    // thread, and trusted like the answers above. Painting only peeks; it never reads a file.
    struct TagAnswer
    {
        TagColorList colors;
        bool hasAdditionalTagNames = false;
        bool operator==(const TagAnswer &other) const = default;
    };
    // The last answer stored or read, whatever its age; none before the first.
    std::optional<TagAnswer> cachedTagAnswer() const;
    // Whether the cached answer is still trusted (same tag generation, younger than one second).
    bool isTagAnswerFresh(const Clock &clock = Clock::system()) const;
    // Stores an answer read for the given tag generation; true when what it shows changed.
    bool storeTagAnswer(const TagAnswer &answer, quint64 generation, const Clock &clock = Clock::system());
    // The small icon tinted with the cached colours (no tag read); the plain icon without them.
    QIcon cachedTintedIcon(const FileItem &item);

    // A folder found gone by a worker shows the folder symbol; changes drop the made icons.
    bool isKnownGone() const { return m_knownGone; }
    void setKnownGone(bool gone);

private:
    static constexpr quint64 kNoGeneration = std::numeric_limits<quint64>::max();

    static QIcon makeIcon(const FileItem &item, int side, bool aliasFirst);
    static double secondsOf(const Clock &clock);
    void forgetTints();
    QIcon tinted(const FileItem &item, const Clock &clock, bool large);

    std::optional<QIcon> m_icon;
    std::optional<QIcon> m_largeIcon;
    std::optional<TagColorList> m_tagColorsCache;
    quint64 m_tagColorsCacheGeneration = kNoGeneration;
    double m_tagColorsCacheTimestamp = 0;
    std::optional<bool> m_hasAdditionalTagNamesCache;
    quint64 m_hasAdditionalTagNamesCacheGeneration = kNoGeneration;
    double m_hasAdditionalTagNamesCacheTimestamp = 0;
    std::optional<QIcon> m_tintedIconCache;
    quint64 m_tintedIconCacheGeneration = kNoGeneration;
    std::optional<QIcon> m_tintedLargeIconCache;
    bool m_knownGone = false;
    quint64 m_tintedLargeIconCacheGeneration = kNoGeneration;
};
