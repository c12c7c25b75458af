#include "tags/TagAttribute.h"

#include "platform/PropertyList.h"

#include <QFile>
#include <cerrno>
#include <sys/xattr.h>

const QString TagAttribute::name = QStringLiteral("user.com.apple.metadata:_kMDItemUserTags");

namespace {

// A writer may change the attribute between asking for its size and reading it.
constexpr int kReadAttempts = 4;

using RawRead = TagAttribute::RawRead;

// The attribute's name as the system calls take it, made once.
const QByteArray &tagAttributeNameBytes()
{
    static const QByteArray bytes = TagAttribute::name.toUtf8();
    return bytes;
}

// Tag lists are small: one read into a buffer of this size serves nearly every file, without
// asking for the size first.
constexpr qsizetype kFirstReadSize = 1024;

RawRead readRaw(const QByteArray &path, const QByteArray &attribute)
{
    QByteArray first(kFirstReadSize, Qt::Uninitialized);
    const ssize_t direct = ::getxattr(path.constData(), attribute.constData(), first.data(), size_t(first.size()));
    if (direct >= 0) {
        first.truncate(qsizetype(direct));
        return {0, first};
    }
    if (errno != ERANGE)
        return {errno, {}};
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        const ssize_t size = ::getxattr(path.constData(), attribute.constData(), nullptr, 0);
        if (size < 0)
            return {errno, {}};
        if (size == 0)
            return {};
        QByteArray buffer(qsizetype(size), Qt::Uninitialized);
        const ssize_t read = ::getxattr(path.constData(), attribute.constData(), buffer.data(),
                                        size_t(buffer.size()));
        if (read < 0 && errno == ERANGE)
            continue;
        if (read < 0)
            return {errno, {}};
        buffer.truncate(qsizetype(read));
        return {0, buffer};
    }
    return {ERANGE, {}};
}

} // namespace

bool TagAttribute::isUnsupportedError(int errorCode)
{
    return errorCode == ENOTSUP || errorCode == EOPNOTSUPP;
}

TagAttribute::ReadResult TagAttribute::read(const QByteArray &path)
{
    return interpret(readBytes(path));
}

TagAttribute::RawRead TagAttribute::readBytes(const QByteArray &path)
{
    return readRaw(path, tagAttributeNameBytes());
}

TagAttribute::ReadResult TagAttribute::interpret(const RawRead &raw)
{
    if (raw.errorCode == ENODATA)
        return {};
    if (isUnsupportedError(raw.errorCode))
        return {Status::Unsupported, {}, raw.errorCode};
    if (raw.errorCode != 0)
        return {Status::Unreadable, {}, raw.errorCode};
    if (raw.bytes.isEmpty())
        return {};
    auto entries = decode(raw.bytes);
    if (!entries)
        return {Status::Unreadable, {}, 0};
    return {Status::Ok, *entries, 0};
}

int TagAttribute::write(const QByteArray &path, const QStringList &entries)
{
    const auto bytes = encode(entries);
    if (!bytes)
        return EINVAL;
    return writeEncoded(path, *bytes);
}

int TagAttribute::writeEncoded(const QByteArray &path, const QByteArray &bytes)
{
    if (::setxattr(path.constData(), tagAttributeNameBytes().constData(), bytes.constData(),
                   size_t(bytes.size()), 0) != 0)
        return errno;
    return 0;
}

int TagAttribute::remove(const QByteArray &path)
{
    if (::removexattr(path.constData(), tagAttributeNameBytes().constData()) == 0)
        return 0;
    return errno == ENODATA ? 0 : errno;
}

std::optional<QByteArray> TagAttribute::encode(const QStringList &entries)
{
    return PropertyList::serialize(QVariant(entries), PropertyList::Format::Binary);
}

std::optional<QStringList> TagAttribute::decode(const QByteArray &bytes)
{
    const auto root = PropertyList::parseStrict(bytes);
    if (!root || root->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList entries;
    for (const QVariant &element : root->toList()) {
        if (element.typeId() != QMetaType::QString)
            return std::nullopt;
        entries.append(element.toString());
    }
    return entries;
}
