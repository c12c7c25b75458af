#include "archive/ZipNameDecoder.h"

#include "platform/FilePath.h"

#include <cerrno>
#include <iconv.h>

namespace {

// iconv reports invalid and incomplete sequences as errors; nothing is replaced or skipped.
std::optional<QString> convertStrictly(const QByteArray &bytes, const char *encoding)
{
    iconv_t converter = iconv_open("UTF-8", encoding);
    if (converter == iconv_t(-1))
        return std::nullopt;
    // A double-byte character becomes at most three bytes of UTF-8.
    QByteArray output(bytes.size() * 3 + 4, Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *out = output.data();
    size_t outLeft = size_t(output.size());
    const size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
    const bool flushed = converted != size_t(-1) && iconv(converter, nullptr, nullptr, &out, &outLeft) != size_t(-1);
    iconv_close(converter);
    if (!flushed || inLeft != 0)
        return std::nullopt;
    output.truncate(output.size() - int(outLeft));
    return QString::fromUtf8(output);
}

} // namespace

std::optional<QString> ZipNameDecoder::fromUtf8(const QByteArray &bytes)
{
    if (!FilePath::isValidUtf8(bytes))
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

std::optional<QString> ZipNameDecoder::fromCp932(const QByteArray &bytes)
{
    return convertStrictly(bytes, "CP932");
}

std::optional<QString> ZipNameDecoder::fromShiftJis(const QByteArray &bytes)
{
    return convertStrictly(bytes, "SHIFT_JIS");
}

std::optional<QString> ZipNameDecoder::fromAscii(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (uchar(c) > 0x7F)
            return std::nullopt;
    }
    return QString::fromLatin1(bytes);
}

QString ZipNameDecoder::decode(const QByteArray &bytes, quint16 flags)
{
    const std::optional<QString> utf8 = fromUtf8(bytes);
    if (flags & utf8Flag) {
        if (utf8)
            return *utf8;
        if (const std::optional<QString> ascii = fromAscii(bytes))
            return *ascii;
        return QStringLiteral("unknown");
    }
    if (utf8 && !utf8->isEmpty())
        return *utf8;
    for (auto strict : {&ZipNameDecoder::fromCp932, &ZipNameDecoder::fromShiftJis}) {
        const std::optional<QString> text = strict(bytes);
        if (text && !text->isEmpty())
            return *text;
    }
    // Every byte is a Latin-1 character, so the chain ends here; an empty name stays empty.
    return QString::fromLatin1(bytes);
}
