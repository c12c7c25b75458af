#include "platform/L10n.h"

#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>
#include <mutex>

// The tables are compiled into the static core library; a static library's resources must be
// registered by hand.
static void registerStringResources()
{
    Q_INIT_RESOURCE(strings);
}

namespace {

using Table = QHash<QString, QString>;

Table loadTable(const QString &language)
{
    registerStringResources();
    Table table;
    QFile file(QStringLiteral(":/strings/%1.json").arg(language));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        table.insert(it.key(), it.value().toString());
    return table;
}

// The string tables are read once and never change afterwards.
const Table &tableFor(const QString &language)
{
    static const Table english = loadTable(QStringLiteral("en"));
    static const Table japanese = loadTable(QStringLiteral("ja"));
    return language == QLatin1String("ja") ? japanese : english;
}

QString supportedLanguage(const QStringList &preferred)
{
    for (const QString &entry : preferred) {
        if (entry.startsWith(QLatin1String("ja")))
            return QStringLiteral("ja");
        if (entry.startsWith(QLatin1String("en")))
            return QStringLiteral("en");
    }
    return {};
}

void reportMissingOnce(const QString &key)
{
    static std::mutex mutex;
    static QSet<QString> reported;
    std::lock_guard lock(mutex);
    if (reported.contains(key))
        return;
    reported.insert(key);
    Log::write(QStringLiteral("L10n"), QStringLiteral("missing text"), {{QStringLiteral("key"), key}});
}

} // namespace

QString L10n::language()
{
    const QVariant chosen = UserDefaults::shared().volatileValue(QStringLiteral("AppleLanguages"));
    QString language = supportedLanguage(chosen.toStringList());
    if (language.isEmpty())
        language = supportedLanguage(QLocale::system().uiLanguages());
    return language.isEmpty() ? QStringLiteral("en") : language;
}

QString L10n::text(const QString &key)
{
    const Table &table = tableFor(language());
    auto it = table.constFind(key);
    if (it != table.cend())
        return *it;
    reportMissingOnce(key);
    return key;
}

QString L10n::format(const QString &key, const QStringList &args)
{
    return substitute(text(key), args);
}

QString L10n::countKey(const QString &key, qint64 count)
{
    return count == 1 ? key + QStringLiteral(".one") : key;
}

QString L10n::substitute(const QString &pattern, const QStringList &args)
{
    QString result;
    result.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c != u'%' || i + 1 >= pattern.size() || !pattern[i + 1].isDigit()) {
            result += c;
            continue;
        }
        qsizetype end = i + 1;
        int number = 0;
        while (end < pattern.size() && pattern[end].isDigit() && end < i + 3)
            number = number * 10 + pattern[end++].digitValue();
        if (number >= 1 && number <= args.size()) {
            result += args[number - 1];
            i = end - 1;
        } else {
            result += c;
        }
    }
    return result;
}

QStringList L10n::keys(const QString &language)
{
    return tableFor(language).keys();
}
