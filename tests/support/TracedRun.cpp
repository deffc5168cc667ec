#include "support/TracedRun.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/syscall.h>
#include <vector>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qelttest {

namespace {

constexpr int kTraceRefused = 77; // the child's exit code when it cannot be traced

// Which arguments of a system call that changes a name are the paths it names; empty for a call that
// changes none (an open only when it may make the file).
std::vector<int> NamedPaths(const __ptrace_syscall_info &aInfo)
{
    const auto &args = aInfo.entry.args;
    switch (aInfo.entry.nr) {
#ifdef SYS_rename
    case SYS_rename:
#endif
#ifdef SYS_link
    case SYS_link:
#endif
        return {0, 1};
#ifdef SYS_mkdir
    case SYS_mkdir:
#endif
#ifdef SYS_rmdir
    case SYS_rmdir:
#endif
#ifdef SYS_unlink
    case SYS_unlink:
#endif
#ifdef SYS_creat
    case SYS_creat:
#endif
        return {0};
#ifdef SYS_symlink
    case SYS_symlink: return {1};
#endif
#ifdef SYS_open
    case SYS_open: return (args[1] & O_CREAT) ? std::vector<int>{0} : std::vector<int>{};
#endif
    case SYS_openat: return (args[2] & O_CREAT) ? std::vector<int>{1} : std::vector<int>{};
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_linkat: return {1, 3};
    case SYS_mkdirat:
    case SYS_unlinkat: return {1};
    case SYS_symlinkat: return {2};
    default: return {};
    }
}

// The text at aAddress in the stopped child (up to its terminating zero, at most PATH_MAX bytes).
QString TextOf(pid_t aPid, unsigned long long aAddress)
{
    QByteArray text;
    for (int at = 0; at < PATH_MAX; at += int(sizeof(long))) {
        errno = 0;
        const long word = ptrace(PTRACE_PEEKDATA, aPid, reinterpret_cast<void *>(aAddress + at), nullptr);
        if (errno != 0)
            break;
        const char *bytes = reinterpret_cast<const char *>(&word);
        for (size_t i = 0; i < sizeof word; ++i) {
            if (bytes[i] == '\0')
                return QFile::decodeName(text);
            text += bytes[i];
        }
    }
    return QFile::decodeName(text);
}

// Follows the child pid, stopped by its first SIGSTOP, through its system calls and kills it at the
// aKillAt-th stop. With aWaitForReady the child first runs untraced by system call (through an exec)
// until it stops itself once more: the stops are counted from there.
TTracedRun Follow(pid_t aPid, int aKillAt, bool aWaitForReady, bool aRecordNameChanges)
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
        ptrace(ready ? PTRACE_SYSCALL : PTRACE_CONT, aPid, nullptr,
               reinterpret_cast<void *>(static_cast<long>(signal)));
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
        ++run.Stops;
        if (aRecordNameChanges) {
            __ptrace_syscall_info info{};
            if (ptrace(PTRACE_GET_SYSCALL_INFO, aPid, reinterpret_cast<void *>(sizeof info), &info) > 0
                && info.op == PTRACE_SYSCALL_INFO_ENTRY)
                if (const std::vector<int> paths = NamedPaths(info); !paths.empty()) {
                    TNameChange change{run.Stops, {}};
                    for (const int arg : paths)
                        change.Paths << TextOf(aPid, info.entry.args[arg]);
                    run.NameChanges.push_back(change);
                }
        }
        if (run.Stops == aKillAt) {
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
    return Follow(pid, aKillAt, false, false);
}

TTracedRun RunTracedProgram(const QString &aProgram, const QStringList &aArguments, int aKillAt,
                            bool aRecordNameChanges)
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
    sanitizerOptions =
        "ASAN_OPTIONS=" + sanitizerOptions + (sanitizerOptions.isEmpty() ? "" : ":") + "detect_leaks=0";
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
    return Follow(pid, aKillAt, true, aRecordNameChanges);
}

} // namespace qelttest
