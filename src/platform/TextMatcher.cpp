#include "platform/TextMatcher.h"

#include <QChar>
#include <algorithm>

namespace {

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return (unsigned char)c < 0x80; });
}

bool isAscii(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

QString withoutMarks(const QString &decomposed)
{
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed) {
        const auto category = c.category();
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining
            && category != QChar::Mark_Enclosing)
            out.append(c);
    }
    return out;
}

} // namespace

TextMatcher::TextMatcher(const QString &needle, Mode mode)
    : m_mode(mode), m_needle(fold(needle, mode))
{
    if (isAscii(QStringView(m_needle)))
        m_asciiNeedle = m_needle.toLatin1();
}

QString TextMatcher::fold(QStringView text, Mode mode)
{
    if (mode == Mode::IgnoreCase)
        return text.toString().toLower();
    if (isAscii(text))
        return text.toString().toCaseFolded();
    return withoutMarks(text.toString().normalized(QString::NormalizationForm_KD)).toCaseFolded();
}

bool TextMatcher::matches(QStringView text) const
{
    if (m_needle.isEmpty())
        return true;
    return fold(text, m_mode).contains(m_needle);
}

bool TextMatcher::matchesName(const QByteArray &name) const
{
    if (m_needle.isEmpty())
        return true;
    if (!m_asciiNeedle.isEmpty() && isAscii(name))
        return matchesAscii(name);
    return matches(QString::fromUtf8(name));
}

bool TextMatcher::matchesAscii(const QByteArray &name) const
{
    const qsizetype n = m_asciiNeedle.size();
    const char *needle = m_asciiNeedle.constData();
    const char *text = name.constData();
    for (qsizetype start = 0; start + n <= name.size(); ++start) {
        qsizetype i = 0;
        while (i < n && asciiLower(text[start + i]) == needle[i])
            ++i;
        if (i == n)
            return true;
    }
    return false;
}
