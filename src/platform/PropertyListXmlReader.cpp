#include "platform/PropertyListXmlReader.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <cmath>
#include <vector>

namespace {

// An array or dictionary being read.
struct Container
{
    bool isDictionary = false;
    QVariantList list;
    QVariantMap map;
    std::optional<QString> pendingKey;
    bool undecodable = false; // a repeated key spoils the dictionary
};

class XmlPlist
{
public:
    XmlPlist(const QByteArray &bytes, PropertyList::Reading &reading) : m_xml(bytes), m_reading(reading) {}

    std::optional<QVariant> read()
    {
        if (!readPlistStart())
            return std::nullopt;
        while (!m_failed && !m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                startElement();
                break;
            case QXmlStreamReader::EndElement:
                endElement();
                break;
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace())
                    m_failed = true; // text outside a value
                break;
            default:
                break; // comments, processing instructions, the end of the document
            }
        }
        if (m_failed || m_xml.hasError() || !m_plistClosed || !m_root)
            return std::nullopt;
        return m_root;
    }

private:
    bool readPlistStart()
    {
        return m_xml.readNextStartElement() && m_xml.name() == u"plist";
    }

    void startElement()
    {
        if (m_plistClosed || (m_stack.empty() && m_rootSeen) || !m_reading.takeNode()) {
            m_failed = true;
            return;
        }
        const QStringView name = m_xml.name();
        if (name == u"array" || name == u"dict") {
            if (int(m_stack.size()) >= PropertyList::maxDepth) {
                m_failed = true;
                return;
            }
            m_stack.push_back(Container{name == u"dict", {}, {}, std::nullopt, false});
            return;
        }
        if (name == u"key") {
            if (m_stack.empty() || !m_stack.back().isDictionary || m_stack.back().pendingKey) {
                m_failed = true;
                return;
            }
            const QString key = text();
            m_stack.back().pendingKey = key;
            if (!PropertyList::isWritableString(key))
                m_stack.back().undecodable = true;
            return;
        }
        deliver(scalar(name));
    }

    void endElement()
    {
        if (m_xml.name() == u"plist") {
            m_plistClosed = true;
            m_failed = m_failed || !m_stack.empty();
            return;
        }
        // Scalars and keys read their own end; this closes an array or a dictionary.
        if (m_stack.empty()) {
            m_failed = true;
            return;
        }
        Container done = std::move(m_stack.back());
        m_stack.pop_back();
        if (done.pendingKey) {
            m_failed = true; // a key without a value
            return;
        }
        if (done.undecodable)
            deliver(std::nullopt);
        else
            deliver(done.isDictionary ? QVariant(done.map) : QVariant(done.list));
    }

    // The text of a scalar element; any child element is a failure.
    QString text()
    {
        const QString content = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            m_failed = true;
        return content;
    }

    std::optional<QVariant> scalar(QStringView name)
    {
        if (name == u"string") {
            const QString value = text();
            return PropertyList::isWritableString(value) ? std::optional<QVariant>(value) : std::nullopt;
        }
        if (name == u"true" || name == u"false") {
            if (!text().trimmed().isEmpty())
                return std::nullopt;
            return QVariant(name == u"true");
        }
        if (name == u"integer")
            return integer(text().trimmed());
        if (name == u"real")
            return real(text().trimmed());
        if (name == u"date")
            return date(text().trimmed());
        if (name == u"data")
            return data(text());
        m_xml.skipCurrentElement(); // a type we do not hold
        return std::nullopt;
    }

    static std::optional<QVariant> integer(const QString &text)
    {
        // Decimal only: base 0 would read "010" as eight.
        static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
        bool ok = false;
        const qint64 value = pattern.match(text).hasMatch() ? text.toLongLong(&ok, 10) : 0;
        return ok ? std::optional<QVariant>(value) : std::nullopt;
    }

    static std::optional<QVariant> real(const QString &text)
    {
        // QString::toDouble reads the C locale's form whatever LC_NUMERIC says.
        bool ok = false;
        const double value = text.toDouble(&ok);
        return ok && std::isfinite(value) ? std::optional<QVariant>(value) : std::nullopt;
    }

    static std::optional<QVariant> date(const QString &text)
    {
        static const QRegularExpression pattern(
            QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})Z$"));
        const QRegularExpressionMatch match = pattern.match(text);
        if (!match.hasMatch())
            return std::nullopt;
        auto field = [&](int i) { return match.captured(i).toInt(); };
        const QDate day(field(1), field(2), field(3));
        const QTime time(field(4), field(5), field(6));
        const QDateTime value(day, time, QTimeZone::utc());
        if (!day.isValid() || !time.isValid() || !PropertyList::isWritableDate(value))
            return std::nullopt;
        return QVariant(value);
    }

    static std::optional<QVariant> data(const QString &text)
    {
        QByteArray base64 = text.toLatin1();
        base64.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
        const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return QVariant(*decoded);
    }

    void deliver(std::optional<QVariant> value)
    {
        if (m_failed)
            return;
        if (!value && (m_reading.strict || m_stack.empty())) {
            m_failed = true;
            return;
        }
        if (m_stack.empty()) {
            m_root = std::move(value);
            m_rootSeen = true;
            return;
        }
        Container &top = m_stack.back();
        if (!top.isDictionary) {
            if (value)
                top.list.append(*value);
            else
                ++m_reading.leftOut;
            return;
        }
        if (!top.pendingKey) {
            m_failed = true; // a value without a key
            return;
        }
        const QString key = *std::exchange(top.pendingKey, std::nullopt);
        if (top.map.contains(key))
            top.undecodable = true;
        else if (value)
            top.map.insert(key, *value);
        else
            ++m_reading.leftOut;
    }

    QXmlStreamReader m_xml;
    PropertyList::Reading &m_reading;
    std::vector<Container> m_stack;
    std::optional<QVariant> m_root;
    bool m_rootSeen = false;
    bool m_plistClosed = false;
    bool m_failed = false;
};

} // namespace

std::optional<QVariant> PropertyListXmlReader::read(const QByteArray &bytes, PropertyList::Reading &reading)
{
    return XmlPlist(bytes, reading).read();
}
