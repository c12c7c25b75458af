#include "platform/ByteCountText.h"

#include "platform/L10n.h"

#include <QLocale>
#include <array>
#include <cmath>

namespace {

struct Unit
{
    const char *name;
    int decimals;
};

constexpr std::array<Unit, 6> kUnits = {{{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};

QString withoutTrailingZeros(QString number, const QLocale &locale)
{
    const QString point = locale.decimalPoint();
    if (!number.contains(point))
        return number;
    while (number.endsWith(QLatin1Char('0')))
        number.chop(1);
    if (number.endsWith(point))
        number.chop(point.size());
    return number;
}

} // namespace

QString ByteCountText::file(qint64 bytes)
{
    const QLocale locale;
    if (bytes == 0)
        return L10n::text(QStringLiteral("size.zero"));
    if (std::llabs(bytes) < 1000)
        return L10n::format(std::llabs(bytes) == 1 ? QStringLiteral("size.byte") : QStringLiteral("size.bytes"),
                            {locale.toString(bytes)});
    double value = double(bytes) / 1000.0;
    std::size_t unit = 0;
    for (;;) {
        const double scale = std::pow(10.0, kUnits[unit].decimals);
        const double rounded = std::round(value * scale) / scale;
        // 999,999 bytes round to 1,000 KB: that is 1 MB.
        if (std::fabs(rounded) < 1000.0 || unit + 1 == kUnits.size()) {
            const QString number = locale.toString(rounded, 'f', kUnits[unit].decimals);
            return withoutTrailingZeros(number, locale) + QLatin1Char(' ') + QLatin1String(kUnits[unit].name);
        }
        value /= 1000.0;
        ++unit;
    }
}
