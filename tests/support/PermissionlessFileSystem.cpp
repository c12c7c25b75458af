#include "support/PermissionlessFileSystem.h"

#include <QProcess>
#include <cstddef>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <vector>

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

// The filter program as blocks that each load the call's number again, so that each stands
// alone: a call that no block refuses is let through at the end.
class FilterProgram
{
public:
    FilterProgram()
    {
        m_program = {
            statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
            jump(BPF_JMP | BPF_JEQ | BPF_K, filteredArchitecture, 1, 0),
            statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
    }

    void refuseCall(long call, int error)
    {
        if (error == 0)
            return;
        m_program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
        m_program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, unsigned(call), 0, 1));
        m_program.push_back(statement(BPF_RET | BPF_K, refuse(error)));
    }

    // Refuses the call when any of bits is set in the low word of its argument at index.
    void refuseCallWith(long call, int argument, unsigned int bits, int error)
    {
        if (error == 0)
            return;
        m_program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
        m_program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, unsigned(call), 0, 3));
        m_program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, unsigned(offsetof(seccomp_data, args) + 8 * argument)));
        m_program.push_back(jump(BPF_JMP | BPF_JSET | BPF_K, bits, 0, 1));
        m_program.push_back(statement(BPF_RET | BPF_K, refuse(error)));
    }

    std::vector<sock_filter> finished()
    {
        m_program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
        return m_program;
    }

private:
    std::vector<sock_filter> m_program;
};

} // namespace

void actAsPermissionlessFileSystem(QProcess &process, PermissionRefusals refusals)
{
    FilterProgram filter;
    filter.refuseCallWith(__NR_openat, 2, unnamedFileFlag, EOPNOTSUPP); // the flags are its third argument
    filter.refuseCallWith(__NR_fchmod, 1, S_ISUID | S_ISGID | S_ISVTX, refusals.specialModeBits);
    filter.refuseCall(__NR_fchmod, refusals.modeChange);
#ifdef __NR_chmod
    filter.refuseCall(__NR_chmod, refusals.modeChange);
#endif
    filter.refuseCall(__NR_fchmodat, refusals.modeChange);
    filter.refuseCall(__NR_utimensat, refusals.timesChange);
    // Runs between fork and exec: system calls only, on the program built here and copied with
    // the process. A failure leaves the process unfiltered, which
    // permissionlessFileSystemInForce() then reports.
    process.setChildProcessModifier([program = filter.finished()] {
        if (filteredArchitecture == 0)
            return;
        const sock_fprog fprog = {static_cast<unsigned short>(program.size()), const_cast<sock_filter *>(program.data())};
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0)
            ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &fprog);
    });
}

bool permissionlessFileSystemInForce()
{
    // Without the filter the kernel looks for the folder, which is not there.
    errno = 0;
    return ::openat(AT_FDCWD, "/nonexistent/folder", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600) < 0 && errno == EOPNOTSUPP;
}
