#pragma once

// The freedesktop icon theme that file and symbol icons come from. Desktops name their theme
// through the platform plugin; without one (offscreen, bare window managers) Qt knows no theme
// and no search path, so Adwaita in the system's icon folders stands in.
class IconTheme
{
public:
    // Idempotent and cheap after the first call; main thread.
    static void ensure();
};
