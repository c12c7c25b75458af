#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

class QLoggingCategory;

// Diagnostics: plain lines "[Component] message key=value ...". Never pass file contents,
// dragged text or secrets.
//
// The program's running commentary (what a menu validated, what undo can do, which drop arrived)
// is written only when the logging category "vellumarch.diagnostics" has debug output turned on
// (QT_LOGGING_RULES="vellumarch.diagnostics.debug=true"): a user's terminal would otherwise fill
// with thousands of lines an hour. Failures go through warning(), which is on by default.
class Log
{
public:
    using Field = std::pair<QString, QVariant>;

    // A diagnostic line on standard output, when the category's debug output is on.
    static void write(const QString &component, const QString &message,
                      std::initializer_list<Field> fields = {});
    // A diagnostic line without a component tag.
    static void plain(const QString &message);
    // Something failed: on standard error unless the category's warnings are turned off.
    static void warning(const QString &component, const QString &message,
                        std::initializer_list<Field> fields = {});

    // The formatted line, without the newline.
    static QString format(const QString &component, const QString &message,
                          std::initializer_list<Field> fields = {});

    static const QLoggingCategory &category();
};
