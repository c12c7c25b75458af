#pragma once

#include "model/AppAppearance.h"
#include "model/DesktopColorScheme.h"

#include <QObject>
#include <QPalette>

class Settings;

// Applies the chosen appearance to the whole application. Qt 6.4 has no colour-scheme switch,
// so the application runs the Fusion style with our own light and dark palettes; automatic
// follows the desktop's colour-scheme preference when the portal answers, else the platform's
// palette. Created by the program start after QApplication; widgets repaint on PaletteChange.
class ApplicationAppearance : public QObject
{
    Q_OBJECT
public:
    // colorScheme may be null (no desktop preference is followed); it is not owned.
    explicit ApplicationAppearance(DesktopColorScheme *colorScheme, QObject *parent = nullptr);

    void apply(AppAppearance appearance);
    AppAppearance appearance() const { return m_appearance; }

    // Makes settings apply every appearance it stores through this object.
    void install(Settings &settings);

    static QPalette lightPalette();
    static QPalette darkPalette();

private:
    void applyPalette();
    static QPalette platformPaletteWithQuietSelection();

    DesktopColorScheme *m_colorScheme;
    AppAppearance m_appearance = AppAppearance::automatic;
};
