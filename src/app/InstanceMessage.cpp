#include "app/InstanceMessage.h"

#include <QtEndian>

namespace {
const QByteArray magic = QByteArrayLiteral("VLMA");
constexpr char version = 1;

void appendLength(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendBlock(QByteArray &out, const QByteArray &block)
{
    appendLength(out, quint32(block.size()));
    out.append(block);
}

class Reader
{
public:
    explicit Reader(const QByteArray &data)
        : m_data(data)
    {
    }
    std::optional<quint32> length()
    {
        if (m_data.size() - m_pos < 4)
            return std::nullopt;
        const quint32 value = qFromBigEndian<quint32>(m_data.constData() + m_pos);
        m_pos += 4;
        return value;
    }
    std::optional<QByteArray> block(quint32 limit)
    {
        const std::optional<quint32> size = length();
        if (!size || *size > limit || quint64(m_data.size() - m_pos) < *size)
            return std::nullopt;
        const QByteArray out = m_data.mid(m_pos, *size);
        m_pos += *size;
        return out;
    }
    std::optional<QByteArray> raw(qsizetype size)
    {
        if (m_data.size() - m_pos < size)
            return std::nullopt;
        const QByteArray out = m_data.mid(m_pos, size);
        m_pos += size;
        return out;
    }
    bool atEnd() const { return m_pos == m_data.size(); }

private:
    const QByteArray &m_data;
    qsizetype m_pos = 0;
};

bool isPrintableAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return c > 0x20 && c < 0x7f; });
}

bool isAcceptedURL(const QUrl &url)
{
    if (!url.isValid())
        return false;
    if (url.scheme().compare(QStringLiteral("vellumarch"), Qt::CaseInsensitive) == 0)
        return true;
    return url.isLocalFile() && url.path().startsWith(QLatin1Char('/'));
}
} // namespace

QByteArray InstanceRequest::encode() const
{
    QByteArray payload = magic;
    payload.append(version);
    appendBlock(payload, activationToken);
    appendLength(payload, quint32(urls.size()));
    for (const QUrl &url : urls)
        appendBlock(payload, url.toEncoded());
    QByteArray frame;
    appendLength(frame, quint32(payload.size()));
    frame.append(payload);
    return frame;
}

std::optional<quint32> InstanceRequest::payloadLength(const QByteArray &prefix)
{
    if (prefix.size() < 4)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(prefix.constData());
    if (length < quint32(magic.size() + 1 + 8) || length > maximumPayload)
        return std::nullopt;
    return length;
}

std::optional<InstanceRequest> InstanceRequest::decodePayload(const QByteArray &payload)
{
    Reader reader(payload);
    if (reader.raw(magic.size()) != magic || reader.raw(1) != QByteArray(1, version))
        return std::nullopt;
    InstanceRequest request;
    const std::optional<QByteArray> token = reader.block(maximumTokenLength);
    if (!token || !isPrintableAscii(*token))
        return std::nullopt;
    request.activationToken = *token;
    const std::optional<quint32> count = reader.length();
    if (!count || *count > maximumURLs)
        return std::nullopt;
    for (quint32 i = 0; i < *count; ++i) {
        const std::optional<QByteArray> encoded = reader.block(maximumURLLength);
        if (!encoded)
            return std::nullopt;
        const QUrl url = QUrl::fromEncoded(*encoded, QUrl::StrictMode);
        if (!isAcceptedURL(url))
            return std::nullopt;
        request.urls.append(url);
    }
    if (!reader.atEnd())
        return std::nullopt;
    return request;
}
