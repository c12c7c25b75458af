#include "platform/SystemSound.h"

#include <dlfcn.h>
#include <mutex>

namespace {

// The theme's event ids for the sounds our operations name.
const char *themeSoundFor(const QString &name)
{
    if (name == QLatin1String("drag to trash") || name == QLatin1String("poof item off dock"))
        return "trash-empty";
    return "complete";
}

class CanberraPlayer
{
public:
    CanberraPlayer()
    {
        m_library = ::dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (!m_library)
            return;
        auto create = reinterpret_cast<int (*)(void **)>(::dlsym(m_library, "ca_context_create"));
        m_play = reinterpret_cast<PlayFn>(::dlsym(m_library, "ca_context_play"));
        if (!create || !m_play || create(&m_context) != 0)
            m_context = nullptr;
    }

    void play(const QString &name)
    {
        if (m_context)
            m_play(m_context, 0, "event.id", themeSoundFor(name), static_cast<const char *>(nullptr));
    }

private:
    using PlayFn = int (*)(void *, unsigned, ...);
    void *m_library = nullptr;
    void *m_context = nullptr;
    PlayFn m_play = nullptr;
};

std::mutex playerMutex;
SystemSound::Player &replacement()
{
    static SystemSound::Player player;
    return player;
}

} // namespace

void SystemSound::play(const QString &name)
{
    {
        std::lock_guard lock(playerMutex);
        if (replacement()) {
            replacement()(name);
            return;
        }
    }
    static CanberraPlayer player;
    player.play(name);
}

void SystemSound::setPlayer(Player player)
{
    std::lock_guard lock(playerMutex);
    replacement() = std::move(player);
}
