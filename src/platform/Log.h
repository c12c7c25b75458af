#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

// Diagnostics: plain lines on standard output, "[Component] message key=value ...", no levels.
// Never pass file contents, dragged text or secrets.
class Log
{
public:
    using Field = std::pair<QString, QVariant>;

    static void write(const QString &component, const QString &message,
                      std::initializer_list<Field> fields = {});
    // A line without a component tag.
    static void plain(const QString &message);

    // The formatted line, without the newline.
    static QString format(const QString &component, const QString &message,
                          std::initializer_list<Field> fields = {});
};
