// A stand-in for an archive tool in the tests of cancellation: it says "ready" and then waits
// for a signal. "wait" ends on the first SIGINT; "ignore-int" notes each SIGINT and carries on,
// so only a SIGTERM ends it.
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

void noteInterrupt(int)
{
    const char text[] = "INT\n";
    (void)!::write(STDOUT_FILENO, text, sizeof text - 1);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "ignore-int") == 0) {
        struct sigaction action = {};
        action.sa_handler = noteInterrupt;
        ::sigaction(SIGINT, &action, nullptr);
    } else {
        ::signal(SIGINT, SIG_DFL);
    }
    ::signal(SIGTERM, SIG_DFL);
    const char ready[] = "ready\n";
    (void)!::write(STDOUT_FILENO, ready, sizeof ready - 1);
    for (;;)
        ::pause();
}
