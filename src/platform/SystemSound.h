#pragma once

#include <QString>
#include <functional>

// Named system sounds ("Volume Mount", "drag to trash") played through the freedesktop sound
// theme (libcanberra, loaded when present); silent where there is none. A replacement player
// lets tests hear what was played.
class SystemSound
{
public:
    using Player = std::function<void(const QString &name)>;

    static void play(const QString &name);
    // Replaces the player (an empty one restores the system's); main thread.
    static void setPlayer(Player player);
};
