#include "model/ui/ApplicationAppearance.h"

#include "model/Settings.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>

ApplicationAppearance::ApplicationAppearance(DesktopColorScheme *colorScheme, QObject *parent)
    : QObject(parent), m_colorScheme(colorScheme)
{
    if (m_colorScheme) {
        connect(m_colorScheme, &DesktopColorScheme::changed, this, [this] {
            if (m_appearance == AppAppearance::automatic)
                applyPalette();
        });
    }
}

void ApplicationAppearance::install(Settings &settings)
{
    QPointer<ApplicationAppearance> self(this);
    settings.setAppearanceApplier([self](AppAppearance appearance) {
        if (self)
            self->apply(appearance);
    });
}

void ApplicationAppearance::apply(AppAppearance appearance)
{
    m_appearance = appearance;
    if (QApplication::style()->name() != QLatin1String("fusion"))
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    applyPalette();
}

void ApplicationAppearance::applyPalette()
{
    switch (m_appearance) {
    case AppAppearance::light:
        QApplication::setPalette(lightPalette());
        return;
    case AppAppearance::dark:
        QApplication::setPalette(darkPalette());
        return;
    case AppAppearance::automatic:
        break;
    }
    const auto preference = m_colorScheme ? m_colorScheme->preference() : std::nullopt;
    if (preference == DesktopColorScheme::Preference::dark)
        QApplication::setPalette(darkPalette());
    else if (preference == DesktopColorScheme::Preference::light)
        QApplication::setPalette(lightPalette());
    else
        QApplication::setPalette(platformPaletteWithQuietSelection());
}

// The platform's palette, but for a selection colour of its own in views without the keys where
// the platform draws both alike (Fusion's and many desktops' standard palettes do): the pane that
// takes the keys must stand out. Only those roles are set, so every other colour keeps following
// the platform.
QPalette ApplicationAppearance::platformPaletteWithQuietSelection()
{
    QApplication::setPalette(QPalette()); // an empty palette resolves to the platform's
    const QPalette platform = QApplication::palette();
    QPalette quiet;
    if (platform.color(QPalette::Inactive, QPalette::Highlight) != platform.color(QPalette::Active, QPalette::Highlight))
        return quiet;
    const QColor window = platform.color(QPalette::Active, QPalette::Window);
    const QColor text = platform.color(QPalette::Active, QPalette::Text);
    // A grey a little towards the text from the background: quiet on a light window and a dark one.
    constexpr double towardsText = 0.2;
    const auto mix = [](double from, double to) { return int(from + (to - from) * towardsText); };
    const QColor muted(mix(window.red(), text.red()), mix(window.green(), text.green()), mix(window.blue(), text.blue()));
    quiet.setColor(QPalette::Inactive, QPalette::Highlight, muted);
    quiet.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
    return quiet;
}

QPalette ApplicationAppearance::lightPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0xec, 0xec, 0xec));
    palette.setColor(QPalette::WindowText, QColor(0x1d, 0x1d, 0x1f));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xf4, 0xf5, 0xf5));
    palette.setColor(QPalette::Text, QColor(0x1d, 0x1d, 0x1f));
    palette.setColor(QPalette::PlaceholderText, QColor(0x8e, 0x8e, 0x93));
    palette.setColor(QPalette::Button, QColor(0xf6, 0xf6, 0xf6));
    palette.setColor(QPalette::ButtonText, QColor(0x1d, 0x1d, 0x1f));
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Highlight, QColor(0x0a, 0x64, 0xd6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x0a, 0x64, 0xd6));
    palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    // The unemphasised selection of a view without the keys.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xdc, 0xdc, 0xdc));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(0x1d, 0x1d, 0x1f));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xa0, 0xa0, 0xa0));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0xa0, 0xa0, 0xa0));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xa0, 0xa0, 0xa0));
    return palette;
}

QPalette ApplicationAppearance::darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2d));
    palette.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xea));
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x20));
    palette.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x28));
    palette.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xea));
    palette.setColor(QPalette::PlaceholderText, QColor(0x8e, 0x8e, 0x93));
    palette.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3c));
    // The shading roles (dividers, frames, bevels) would otherwise keep the light palette's greys
    // and draw as bright lines on the dark window.
    palette.setColor(QPalette::Light, QColor(0x5c, 0x5c, 0x60));
    palette.setColor(QPalette::Midlight, QColor(0x4a, 0x4a, 0x4d));
    palette.setColor(QPalette::Mid, QColor(0x48, 0x48, 0x4a));
    palette.setColor(QPalette::Dark, QColor(0x1c, 0x1c, 0x1e));
    palette.setColor(QPalette::Shadow, QColor(0x0a, 0x0a, 0x0b));
    palette.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xea));
    palette.setColor(QPalette::BrightText, QColor(0xff, 0x6b, 0x6b));
    palette.setColor(QPalette::Highlight, QColor(0x0a, 0x84, 0xff));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x4c, 0xa2, 0xff));
    palette.setColor(QPalette::ToolTipBase, QColor(0x3a, 0x3a, 0x3c));
    palette.setColor(QPalette::ToolTipText, QColor(0xe8, 0xe8, 0xea));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0x46, 0x46, 0x4a));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(0xe8, 0xe8, 0xea));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6e, 0x6e, 0x73));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6e, 0x6e, 0x73));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x6e, 0x6e, 0x73));
    return palette;
}
