#pragma once

// Readable GoogleTest output for Qt values; included in every test source by the build.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString &value, std::ostream *out)
{
    *out << '"' << value.toStdString() << '"';
}

inline void PrintTo(const QByteArray &value, std::ostream *out)
{
    *out << "QByteArray(" << value.toHex().toStdString() << ')';
}

inline void PrintTo(const QStringList &value, std::ostream *out)
{
    *out << '{';
    for (qsizetype i = 0; i < value.size(); ++i)
        *out << (i ? ", \"" : "\"") << value[i].toStdString() << '"';
    *out << '}';
}

inline void PrintTo(const QDateTime &value, std::ostream *out)
{
    *out << value.toString(Qt::ISODateWithMs).toStdString();
}

inline void PrintTo(const QVariant &value, std::ostream *out)
{
    *out << "QVariant(" << value.typeName() << ", " << value.toString().toStdString() << ')';
}
