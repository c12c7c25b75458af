#include "platform/PropertyListBinaryReader.h"

#include <QString>
#include <bit>
#include <cmath>
#include <limits>

namespace {

constexpr qsizetype kHeaderSize = 8;
constexpr qsizetype kTrailerSize = 32;

// Undecodable: well formed, but no value we can hold and write back; Malformed: the input is
// not a property list (or exceeds a bound), which fails the whole reading.
enum class Outcome { Value, Undecodable, Malformed };

class BinaryPlist
{
public:
    BinaryPlist(const QByteArray &bytes, PropertyList::Reading &reading) : m_bytes(bytes), m_reading(reading) {}

    std::optional<QVariant> read()
    {
        if (!readTrailer())
            return std::nullopt;
        QVariant root;
        if (readObject(m_topObject, 0, root) != Outcome::Value)
            return std::nullopt;
        return root;
    }

private:
    const uchar *data() const { return reinterpret_cast<const uchar *>(m_bytes.constData()); }

    // A big-endian unsigned number of size bytes (1 ... 8) at offset.
    quint64 number(qsizetype offset, int size) const
    {
        quint64 value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | data()[offset + i];
        return value;
    }

    // True when [offset, offset + length) lies inside the object area.
    bool fits(quint64 offset, quint64 length) const
    {
        return offset >= quint64(kHeaderSize) && offset <= m_objectsEnd && length <= m_objectsEnd - offset;
    }

    bool readTrailer()
    {
        const qsizetype size = m_bytes.size();
        if (size < kHeaderSize + kTrailerSize)
            return false;
        const qsizetype trailer = size - kTrailerSize;
        m_offsetSize = data()[trailer + 6];
        m_refSize = data()[trailer + 7];
        m_objectCount = number(trailer + 8, 8);
        m_topObject = number(trailer + 16, 8);
        const quint64 tableOffset = number(trailer + 24, 8);
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            return false;
        if (m_objectCount == 0 || m_topObject >= m_objectCount)
            return false;
        if (tableOffset < quint64(kHeaderSize) || tableOffset > quint64(trailer)
            || m_objectCount > (quint64(trailer) - tableOffset) / quint64(m_offsetSize))
            return false;
        m_tableOffset = qsizetype(tableOffset);
        m_objectsEnd = quint64(trailer);
        return true;
    }

    std::optional<quint64> objectOffset(quint64 ref) const
    {
        if (ref >= m_objectCount)
            return std::nullopt;
        const quint64 offset = number(m_tableOffset + qsizetype(ref) * m_offsetSize, m_offsetSize);
        if (!fits(offset, 1))
            return std::nullopt;
        return offset;
    }

    // The element count of a string, data or container marker at offset, and where its content
    // starts: the low nibble, or an integer object after the marker when the nibble is 0xF.
    bool readCount(quint64 offset, quint64 &count, quint64 &content) const
    {
        const uchar marker = data()[offset];
        if ((marker & 0x0F) != 0x0F) {
            count = marker & 0x0F;
            content = offset + 1;
            return true;
        }
        if (!fits(offset + 1, 1))
            return false;
        const uchar intMarker = data()[offset + 1];
        if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3)
            return false;
        const int size = 1 << (intMarker & 0x0F);
        if (!fits(offset + 2, quint64(size)))
            return false;
        count = number(qsizetype(offset + 2), size);
        content = offset + 2 + quint64(size);
        return true;
    }

    Outcome readObject(quint64 ref, int depth, QVariant &out)
    {
        if (depth > PropertyList::maxDepth || !m_reading.takeNode())
            return Outcome::Malformed;
        const auto offset = objectOffset(ref);
        if (!offset)
            return Outcome::Malformed;
        const uchar marker = data()[*offset];
        switch (marker >> 4) {
        case 0x0:
            if (marker == 0x08 || marker == 0x09) {
                out = QVariant(marker == 0x09);
                return Outcome::Value;
            }
            return Outcome::Undecodable; // null and fill have no counterpart
        case 0x1:
            return readInteger(*offset, out);
        case 0x2:
            return readReal(*offset, out);
        case 0x3:
            return readDate(*offset, out);
        case 0x4:
        case 0x5:
        case 0x6:
            return readBytesOrString(*offset, out);
        case 0xA:
            return readArray(*offset, depth, out);
        case 0xD:
            return readDictionary(*offset, depth, out);
        default:
            return Outcome::Undecodable; // UIDs, sets and unknown markers
        }
    }

    Outcome readInteger(quint64 offset, QVariant &out) const
    {
        const int sizeLog = data()[offset] & 0x0F;
        if (sizeLog > 4)
            return Outcome::Malformed;
        const int size = 1 << sizeLog;
        if (!fits(offset + 1, quint64(size)))
            return Outcome::Malformed;
        const qsizetype at = qsizetype(offset + 1);
        if (size < 8) {
            out = QVariant(qint64(number(at, size))); // unsigned below eight bytes
            return Outcome::Value;
        }
        if (size == 8) {
            out = QVariant(std::bit_cast<qint64>(number(at, 8)));
            return Outcome::Value;
        }
        // Sixteen bytes, signed: decodable only when it fits in 64 bits.
        const quint64 high = number(at, 8);
        const quint64 low = number(at + 8, 8);
        const bool negativeLow = (low >> 63) != 0;
        if ((high == 0 && !negativeLow) || (high == ~quint64(0) && negativeLow)) {
            out = QVariant(std::bit_cast<qint64>(low));
            return Outcome::Value;
        }
        return Outcome::Undecodable;
    }

    Outcome readReal(quint64 offset, QVariant &out) const
    {
        const int sizeLog = data()[offset] & 0x0F;
        if (sizeLog != 2 && sizeLog != 3)
            return Outcome::Malformed;
        const int size = 1 << sizeLog;
        if (!fits(offset + 1, quint64(size)))
            return Outcome::Malformed;
        const quint64 bits = number(qsizetype(offset + 1), size);
        const double value = size == 4 ? double(std::bit_cast<float>(quint32(bits))) : std::bit_cast<double>(bits);
        if (!std::isfinite(value))
            return Outcome::Undecodable;
        out = QVariant(value);
        return Outcome::Value;
    }

    Outcome readDate(quint64 offset, QVariant &out) const
    {
        if (data()[offset] != 0x33 || !fits(offset + 1, 8))
            return Outcome::Malformed;
        const auto date
            = PropertyList::dateFromReferenceSeconds(std::bit_cast<double>(number(qsizetype(offset + 1), 8)));
        if (!date)
            return Outcome::Undecodable;
        out = QVariant(*date);
        return Outcome::Value;
    }

    Outcome readBytesOrString(quint64 offset, QVariant &out) const
    {
        const int type = data()[offset] >> 4;
        quint64 count = 0, content = 0;
        if (!readCount(offset, count, content))
            return Outcome::Malformed;
        const quint64 unit = type == 0x6 ? 2 : 1;
        if (count > m_objectsEnd / unit || !fits(content, count * unit))
            return Outcome::Malformed;
        const char *begin = m_bytes.constData() + content;
        if (type == 0x4) {
            out = QVariant(QByteArray(begin, qsizetype(count)));
            return Outcome::Value;
        }
        QString text;
        if (type == 0x5) {
            // ASCII; other bytes have no agreed meaning here.
            for (quint64 i = 0; i < count; ++i) {
                if (uchar(begin[i]) >= 0x80)
                    return Outcome::Undecodable;
            }
            text = QString::fromLatin1(begin, qsizetype(count));
        } else {
            text.resize(qsizetype(count));
            for (quint64 i = 0; i < count; ++i)
                text[qsizetype(i)] = QChar(char16_t(number(qsizetype(content + 2 * i), 2)));
        }
        if (!PropertyList::isWritableString(text))
            return Outcome::Undecodable;
        out = QVariant(text);
        return Outcome::Value;
    }

    // The references of a container at offset, count groups of them.
    bool readRefs(quint64 offset, quint64 groups, QList<quint64> &refs) const
    {
        quint64 count = 0, content = 0;
        if (!readCount(offset, count, content))
            return false;
        if (count > m_objectsEnd / (quint64(m_refSize) * groups)
            || !fits(content, count * groups * quint64(m_refSize)))
            return false;
        refs.reserve(qsizetype(count * groups));
        for (quint64 i = 0; i < count * groups; ++i)
            refs.append(number(qsizetype(content + i * m_refSize), m_refSize));
        return true;
    }

    // Reads a child: false stops the container (malformed, or undecodable in a strict reading);
    // true with kept false leaves an undecodable child out.
    bool readChild(quint64 ref, int depth, QVariant &value, bool &kept, Outcome &failure)
    {
        const Outcome outcome = readObject(ref, depth + 1, value);
        kept = outcome == Outcome::Value;
        if (outcome == Outcome::Malformed || (outcome == Outcome::Undecodable && m_reading.strict)) {
            failure = outcome;
            return false;
        }
        if (!kept)
            ++m_reading.leftOut;
        return true;
    }

    Outcome readArray(quint64 offset, int depth, QVariant &out)
    {
        QList<quint64> refs;
        if (!readRefs(offset, 1, refs))
            return Outcome::Malformed;
        QVariantList list;
        for (quint64 ref : refs) {
            QVariant value;
            bool kept = false;
            Outcome failure = Outcome::Malformed;
            if (!readChild(ref, depth, value, kept, failure))
                return failure;
            if (kept)
                list.append(value);
        }
        out = QVariant(list);
        return Outcome::Value;
    }

    Outcome readDictionary(quint64 offset, int depth, QVariant &out)
    {
        QList<quint64> refs;
        if (!readRefs(offset, 2, refs))
            return Outcome::Malformed;
        const qsizetype count = refs.size() / 2;
        QVariantMap map;
        bool undecodable = false;
        for (qsizetype i = 0; i < count; ++i) {
            QVariant key;
            const Outcome keyOutcome = readObject(refs[i], depth + 1, key);
            if (keyOutcome == Outcome::Malformed)
                return Outcome::Malformed;
            // A key that is no string, or appears twice, spoils the whole dictionary.
            if (keyOutcome != Outcome::Value || key.typeId() != QMetaType::QString || map.contains(key.toString()))
                undecodable = true;
            QVariant value;
            bool kept = false;
            Outcome failure = Outcome::Malformed;
            if (!readChild(refs[count + i], depth, value, kept, failure))
                return failure;
            if (kept && !undecodable)
                map.insert(key.toString(), value);
        }
        if (undecodable)
            return Outcome::Undecodable;
        out = QVariant(map);
        return Outcome::Value;
    }

    const QByteArray &m_bytes;
    PropertyList::Reading &m_reading;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_topObject = 0;
    qsizetype m_tableOffset = 0;
    quint64 m_objectsEnd = 0;
};

} // namespace

std::optional<QVariant> PropertyListBinaryReader::read(const QByteArray &bytes, PropertyList::Reading &reading)
{
    return BinaryPlist(bytes, reading).read();
}
