#pragma once

#include <QString>
#include <QStringList>

// Localised text from the application's string tables (English and Japanese), keyed by dotted
// lower-camel keys. The language is the first supported entry of "AppleLanguages" in the
// volatile defaults domain, else of the system's preferred languages, else English.
class L10n
{
public:
    static QString text(const QString &key);

    // The text of key with %1, %2, ... replaced by args in a single pass, so an argument that
    // itself contains "%2" stays as it is.
    static QString format(const QString &key, const QStringList &args);

    // The key of a text about count things: "<key>.one" for exactly one, so English can say
    // "1 item", else key itself. Both tables hold the ".one" variant of every such key.
    static QString countKey(const QString &key, qint64 count);

    // "en" or "ja".
    static QString language();

    // Single-pass substitution of %1..%99 in pattern; a placeholder without an argument stays.
    static QString substitute(const QString &pattern, const QStringList &args);

    // The keys of one table, for checks.
    static QStringList keys(const QString &language);
};
