#include "app/DisplayCheck.h"

#include <QSet>
#include <gtest/gtest.h>
#include <map>

namespace {

TEST(DisplayCheckTest, WhenThereIsADisplay)
{
    struct Case
    {
        const char *name;
        std::map<QByteArray, QByteArray> variables;
        QSet<QByteArray> answering;
        bool display;
    };
    const Case cases[] = {
        {"nothing set", {}, {}, false},
        {"platform chosen", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, true},
        {"wayland answers", {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", "/run/user/1"}},
         {"/run/user/1/wayland-0"}, true},
        {"wayland by full path", {{"WAYLAND_DISPLAY", "/tmp/w"}}, {"/tmp/w"}, true},
        {"wayland refuses", {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", "/run/user/1"}}, {}, false},
        {"x11 answers", {{"DISPLAY", ":1"}}, {"/tmp/.X11-unix/X1"}, true},
        {"x11 abstract socket", {{"DISPLAY", ":0.0"}}, {"@/tmp/.X11-unix/X0"}, true},
        {"x11 refuses", {{"DISPLAY", ":7"}}, {}, false},
        {"wayland refuses, x11 answers", {{"WAYLAND_DISPLAY", "w"}, {"DISPLAY", "unix:2"}}, {"/tmp/.X11-unix/X2"},
         true},
        {"remote x11 taken on trust", {{"DISPLAY", "host:10.0"}}, {}, true},
    };
    for (const Case &c : cases) {
        DisplayEnvironment environment{
            [&](const char *name) {
                const auto found = c.variables.find(QByteArray(name));
                return found == c.variables.end() ? QByteArray() : found->second;
            },
            [&](const QByteArray &socket) { return c.answering.contains(socket); }};
        const std::optional<QString> message = missingDisplayMessage(environment);
        EXPECT_EQ(!message.has_value(), c.display) << c.name;
        if (message) {
            EXPECT_FALSE(message->contains(QLatin1Char('\n'))) << c.name;
            EXPECT_TRUE(message->contains(QStringLiteral("xvfb-run"))) << c.name;
        }
    }
}

} // namespace
