#include "support/TracedRun.h"

#include <csignal>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qelttest {

namespace {
constexpr int kTraceRefused = 77; // the child's exit code when it cannot be traced
}

TTracedRun RunTraced(const std::function<bool()> &aWork, int aKillAt)
{
    const pid_t pid = fork();
    if (pid < 0)
        return {};
    if (pid == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(kTraceRefused);
        raise(SIGSTOP); // wait here until the parent traces every system call
        bool ok = false;
        try {
            ok = aWork();
        } catch (...) {
        }
        _exit(ok ? 0 : 1);
    }
    TTracedRun run;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        return run; // tracing refused
    run.Traced = true;
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int signal = 0; // a signal of the child's own, passed on
    for (;;) {
        ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void *>(static_cast<long>(signal)));
        signal = 0;
        if (waitpid(pid, &status, 0) < 0 || WIFSIGNALED(status))
            return run;
        if (WIFEXITED(status)) {
            run.ExitCode = WEXITSTATUS(status);
            return run;
        }
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status);
            continue;
        }
        if (++run.Stops == aKillAt) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            run.Killed = true;
            return run;
        }
    }
}

} // namespace qelttest
