#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace {

void emitLine(const QString &line)
{
    static std::mutex mutex;
    const QByteArray bytes = line.toUtf8();
    std::lock_guard lock(mutex);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

QString Log::format(const QString &component, const QString &message,
                    std::initializer_list<Field> fields)
{
    QString line = component.isEmpty() ? message : QStringLiteral("[%1] %2").arg(component, message);
    for (const auto &[key, value] : fields)
        line += QLatin1Char(' ') + key + QLatin1Char('=') + value.toString();
    return line;
}

void Log::write(const QString &component, const QString &message,
                std::initializer_list<Field> fields)
{
    emitLine(format(component, message, fields));
}

void Log::plain(const QString &message)
{
    emitLine(message);
}
