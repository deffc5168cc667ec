#pragma once
// Kill trials: a piece of work runs in a forked child traced by this process and is killed at one of
// its system calls. The file system changes only through system calls, so killing at points spread
// from the work's start to its end reaches every state a kill can leave on disk.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace qelttest {

// A system call of the traced work that changes a name in the file system (a rename, a new or a
// removed folder, a removed or linked name, a file opened to be made): the stop of its entry (counted
// as Stops counts) and the paths it names, as it names them. A kill at each of them, and the run that
// ends by itself, leave every state on disk a kill can leave, each once.
struct TNameChange
{
    int Stop = 0;
    QStringList Paths;
};

struct TTracedRun
{
    bool Traced = false;                  // false: this system does not let a test trace its own child (skip)
    int Stops = 0;                        // system-call stops seen (entry and exit each count)
    bool Killed = false;                  // killed at the requested stop
    int ExitCode = -1;                    // when it ended by itself: 0 when the work returned true
    std::vector<TNameChange> NameChanges; // in their order, when asked for
};

// Runs aWork in a forked child traced by this process and kills it at its aKillAt-th system-call
// stop (0: never). The child leaves by _exit, so nothing of this process runs twice.
TTracedRun RunTraced(const std::function<bool()> &aWork, int aKillAt);

// Runs the program aProgram with aArguments in a child traced by this process. The program stops
// itself with SIGSTOP once it is ready (its own start-up is not counted); from there on its system
// calls are counted and it is killed at its aKillAt-th system-call stop (0: never). Stops counts the
// stops after the ready point; ExitCode is the program's own exit code when it ended by itself. With
// aRecordNameChanges, NameChanges lists the calls that change a name after the ready point.
TTracedRun RunTracedProgram(const QString &aProgram, const QStringList &aArguments, int aKillAt,
                            bool aRecordNameChanges = false);

// The stop to kill at for trial aTrial of aTrials, spread evenly over a run of aStops stops.
inline int SpreadKillPoint(int aTrial, int aTrials, int aStops)
{
    return 1 + int(static_cast<long long>(aTrial) * (aStops - 1) / (aTrials - 1));
}

} // namespace qelttest
