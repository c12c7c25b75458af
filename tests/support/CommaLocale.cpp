#include "support/CommaLocale.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <clocale>

namespace {

const char *const kLocale = "de_DE.UTF-8";

bool usesComma()
{
    return std::localeconv()->decimal_point == QByteArray(",");
}

} // namespace

CommaLocale::CommaLocale()
{
    m_previous = QString::fromLatin1(std::setlocale(LC_NUMERIC, nullptr));
    m_hadLocPath = qEnvironmentVariableIsSet("LOCPATH");
    m_previousLocPath = qgetenv("LOCPATH");
    if (std::setlocale(LC_NUMERIC, kLocale) && usesComma())
        return;

    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty()) {
        m_failure = QStringLiteral("localedef is not installed");
        return;
    }
    const QString folder = TestEnvironment::root() + QStringLiteral("/locales");
    QDir().mkpath(folder);
    QProcess process;
    process.start(localedef, {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                              QStringLiteral("UTF-8"), folder + QLatin1Char('/') + QLatin1String(kLocale)});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || !QFile::exists(folder + QLatin1Char('/') + QLatin1String(kLocale))) {
        m_failure = QStringLiteral("localedef cannot compile de_DE (is the locales package installed?): ")
            + QString::fromLocal8Bit(process.readAllStandardError());
        return;
    }
    qputenv("LOCPATH", QFile::encodeName(folder));
    if (!std::setlocale(LC_NUMERIC, kLocale) || !usesComma())
        m_failure = QStringLiteral("the compiled de_DE locale cannot be set");
}

CommaLocale::~CommaLocale()
{
    std::setlocale(LC_NUMERIC, m_previous.toLatin1().constData());
    if (m_hadLocPath)
        qputenv("LOCPATH", m_previousLocPath);
    else
        qunsetenv("LOCPATH");
}
