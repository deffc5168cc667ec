#include "support/TracedRun.h"

#include <QByteArray>
#include <QFile>

#include <csignal>
#include <vector>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qelttest {

namespace {

constexpr int kTraceRefused = 77; // the child's exit code when it cannot be traced

// Follows the child pid, stopped by its first SIGSTOP, through its system calls and kills it at the
// aKillAt-th stop. With aWaitForReady the child first runs untraced by system call (through an exec)
// until it stops itself once more: the stops are counted from there.
TTracedRun Follow(pid_t aPid, int aKillAt, bool aWaitForReady)
{
    TTracedRun run;
    int status = 0;
    waitpid(aPid, &status, 0);
    if (WIFEXITED(status))
        return run; // tracing refused
    run.Traced = true;
    ptrace(PTRACE_SETOPTIONS, aPid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACEEXEC);
    bool ready = !aWaitForReady;
    int signal = 0; // a signal of the child's own, passed on
    for (;;) {
        ptrace(ready ? PTRACE_SYSCALL : PTRACE_CONT, aPid, nullptr, reinterpret_cast<void *>(static_cast<long>(signal)));
        signal = 0;
        if (waitpid(aPid, &status, 0) < 0 || WIFSIGNALED(status))
            return run;
        if (WIFEXITED(status)) {
            run.ExitCode = WEXITSTATUS(status);
            return run;
        }
        const int stop = WSTOPSIG(status);
        if (status >> 16 != 0)
            continue; // the exec event
        if (stop == SIGSTOP && !ready) {
            ready = true;
            continue;
        }
        if (stop != (SIGTRAP | 0x80)) {
            signal = stop;
            continue;
        }
        if (++run.Stops == aKillAt) {
            kill(aPid, SIGKILL);
            waitpid(aPid, &status, 0);
            run.Killed = true;
            return run;
        }
    }
}

} // namespace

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
    return Follow(pid, aKillAt, false);
}

TTracedRun RunTracedProgram(const QString &aProgram, const QStringList &aArguments, int aKillAt)
{
    // Everything the child needs is made before the fork: after it only async-signal-safe calls.
    std::vector<QByteArray> args{QFile::encodeName(aProgram)};
    for (const QString &a : aArguments)
        args.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The leak check of a sanitizer build cannot run in a traced process (it stops the program's
    // threads with ptrace itself): the child runs without it, with the rest of the options as given.
    QByteArray sanitizerOptions = qgetenv("ASAN_OPTIONS");
    sanitizerOptions = "ASAN_OPTIONS=" + sanitizerOptions + (sanitizerOptions.isEmpty() ? "" : ":") + "detect_leaks=0";
    std::vector<QByteArray> env{sanitizerOptions};
    for (char **e = environ; *e; ++e)
        if (qstrncmp(*e, "ASAN_OPTIONS=", 13) != 0)
            env.emplace_back(*e);
    std::vector<char *> envp;
    for (QByteArray &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0)
        return {};
    if (pid == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(kTraceRefused);
        raise(SIGSTOP); // wait here until the parent has set its options
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return Follow(pid, aKillAt, true);
}

} // namespace qelttest
