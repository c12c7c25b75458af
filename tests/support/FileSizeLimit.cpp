#include "support/FileSizeLimit.h"

#include <QProcess>
#include <csignal>
#include <sys/resource.h>

void limitFileSizeToZero(QProcess &process)
{
    // Runs between fork and exec: system calls only. An ignored signal stays ignored across exec.
    process.setChildProcessModifier([] {
        struct rlimit limit {};
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
}
