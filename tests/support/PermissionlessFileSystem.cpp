#include "support/PermissionlessFileSystem.h"

#include <QProcess>
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <iterator>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>

namespace {

#if defined(__x86_64__)
constexpr unsigned int filteredArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned int filteredArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned int filteredArchitecture = 0; // no filter: the cases skip
#endif

// O_TMPFILE is O_DIRECTORY with this bit; O_DIRECTORY alone is an ordinary open.
constexpr unsigned int unnamedFileFlag = O_TMPFILE & ~O_DIRECTORY;

constexpr sock_filter statement(unsigned short code, unsigned int value)
{
    return BPF_STMT(code, value);
}

constexpr sock_filter jump(unsigned short code, unsigned int value, unsigned char ifTrue, unsigned char ifFalse)
{
    return BPF_JUMP(code, value, ifTrue, ifFalse);
}

constexpr unsigned int refuse(int error)
{
    return SECCOMP_RET_ERRNO | (unsigned(error) & SECCOMP_RET_DATA);
}

} // namespace

void actAsPermissionlessFileSystem(QProcess &process)
{
    // Runs between fork and exec: system calls only. A failure leaves the process unfiltered,
    // which permissionlessFileSystemInForce() then reports.
    process.setChildProcessModifier([] {
        if (filteredArchitecture == 0)
            return;
        static const sock_filter program[] = {
            statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
            jump(BPF_JMP | BPF_JEQ | BPF_K, filteredArchitecture, 1, 0),
            statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            jump(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchmod, 0, 1),
            statement(BPF_RET | BPF_K, refuse(ENOSYS)),
            jump(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 4),
            // The flags are openat's third argument; the bit lies in their low word.
            statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
            jump(BPF_JMP | BPF_JSET | BPF_K, unnamedFileFlag, 0, 1),
            statement(BPF_RET | BPF_K, refuse(EOPNOTSUPP)),
            statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        static const sock_fprog filter = {static_cast<unsigned short>(std::size(program)),
                                          const_cast<sock_filter *>(program)};
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0)
            ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter);
    });
}

bool permissionlessFileSystemInForce()
{
    // Without the filter the kernel refuses the descriptor instead.
    errno = 0;
    return ::fchmod(-1, 0600) != 0 && errno == ENOSYS;
}
