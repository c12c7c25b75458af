#include "platform/NaturalTextOrder.h"

#include <QLocale>

namespace {

QCollator makeCollator()
{
    // Qt compares code points under the C locale and ignores numeric mode there, so a process
    // started without a language still sorts as people expect.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setIgnorePunctuation(false);
    return collator;
}

} // namespace

QCollator &NaturalTextOrder::collator()
{
    thread_local QCollator collator = makeCollator();
    return collator;
}

int NaturalTextOrder::compare(const QString &a, const QString &b)
{
    return collator().compare(a, b);
}
