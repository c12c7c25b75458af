#pragma once

#include <QString>

// Switches the C library's numeric locale to German (decimal comma) for the life of the object,
// as QCoreApplication does when the environment names such a locale. The locale is compiled
// with localedef into a private folder (LOCPATH) when the system has not installed it.
class CommaLocale
{
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale &) = delete;
    CommaLocale &operator=(const CommaLocale &) = delete;

    // Empty when active; otherwise why the locale could not be set (the caller skips).
    QString failure() const { return m_failure; }

private:
    QString m_failure;
    QString m_previous;
    QByteArray m_previousLocPath;
    bool m_hadLocPath = false;
};
