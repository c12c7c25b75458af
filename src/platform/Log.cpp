#include "platform/Log.h"

#include <QLoggingCategory>

#include <cstdio>
#include <mutex>

namespace {

void emitLine(std::FILE *stream, const QString &line)
{
    static std::mutex mutex;
    const QByteArray bytes = line.toUtf8();
    std::lock_guard lock(mutex);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

} // namespace

// Debug output off, warnings on, unless QT_LOGGING_RULES says otherwise.
Q_LOGGING_CATEGORY(vellumarchDiagnostics, "vellumarch.diagnostics", QtInfoMsg)

const QLoggingCategory &Log::category()
{
    return vellumarchDiagnostics();
}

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
    if (category().isDebugEnabled())
        emitLine(stdout, format(component, message, fields));
}

void Log::plain(const QString &message)
{
    if (category().isDebugEnabled())
        emitLine(stdout, message);
}

void Log::warning(const QString &component, const QString &message,
                  std::initializer_list<Field> fields)
{
    if (category().isWarningEnabled())
        emitLine(stderr, format(component, message, fields));
}
