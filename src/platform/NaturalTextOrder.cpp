#include "platform/NaturalTextOrder.h"

#include <QLocale>
#include <algorithm>
#include <cstring>
#include <unicode/ucol.h>

namespace {

// This thread's collator of the current locale: case ignored (accents still count), digits
// compared by value, punctuation compared like letters. Null when ICU has no collator for it.
class ThreadCollator
{
public:
    ThreadCollator()
    {
        // A process started without a language (the C locale) sorts as people expect, not by
        // code points.
        QLocale locale;
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English, QLocale::UnitedStates);
        const QByteArray name = locale.bcp47Name().toLatin1().replace('-', '_');
        UErrorCode status = U_ZERO_ERROR;
        m_collator = ucol_open(name.constData(), &status);
        ucol_setAttribute(m_collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        ucol_setAttribute(m_collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
        ucol_setAttribute(m_collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
        ucol_setAttribute(m_collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
        if (U_FAILURE(status) && m_collator) {
            ucol_close(m_collator);
            m_collator = nullptr;
        }
    }
    ~ThreadCollator()
    {
        if (m_collator)
            ucol_close(m_collator);
    }
    ThreadCollator(const ThreadCollator &) = delete;
    ThreadCollator &operator=(const ThreadCollator &) = delete;

    const UCollator *get() const { return m_collator; }

private:
    UCollator *m_collator = nullptr;
};

const UCollator *threadCollator()
{
    thread_local ThreadCollator collator;
    return collator.get();
}

const UChar *utf16Of(const QString &text)
{
    return reinterpret_cast<const UChar *>(text.utf16());
}

// Without a collator: the case-folded text's UTF-8, which orders as its code points do.
QByteArray fallbackKey(const QString &text)
{
    return text.toCaseFolded().toUtf8();
}

} // namespace

int NaturalTextOrder::compare(const QString &a, const QString &b)
{
    if (const UCollator *collator = threadCollator())
        return ucol_strcoll(collator, utf16Of(a), int32_t(a.size()), utf16Of(b), int32_t(b.size()));
    const QByteArray aKey = fallbackKey(a), bKey = fallbackKey(b);
    return compareKeys(aKey.constData(), aKey.size(), bKey.constData(), bKey.size());
}

qsizetype NaturalTextOrder::appendSortKey(const QString &text, QByteArray &keys)
{
    const qsizetype start = keys.size();
    const UCollator *collator = threadCollator();
    if (!collator) {
        keys.append(fallbackKey(text)).append('\0');
        return keys.size() - start;
    }
    // Most keys fit in the room guessed first; a longer one is made again with its length known.
    qsizetype room = 16 + text.size() * 2;
    for (;;) {
        keys.resize(start + room);
        const int32_t length = ucol_getSortKey(collator, utf16Of(text), int32_t(text.size()),
                                               reinterpret_cast<uint8_t *>(keys.data() + start), int32_t(room));
        if (length <= room) {
            keys.resize(start + length);
            return length;
        }
        room = length;
    }
}

int NaturalTextOrder::compareKeys(const char *a, qsizetype aLength, const char *b, qsizetype bLength)
{
    const int order = std::memcmp(a, b, size_t(std::min(aLength, bLength)));
    if (order != 0)
        return order;
    return aLength < bLength ? -1 : (aLength > bLength ? 1 : 0);
}
