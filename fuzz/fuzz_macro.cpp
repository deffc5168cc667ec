// Feeds arbitrary bytes, as a training macro file, to the macro player: it opens the file, reads every
// command and parameter the way the macro editor lists them, and plays it from the first command with
// every command event attached, until it ends. An error of the loader or of a command (its number
// named) is the expected answer to a bad file; a crash, a sanitizer report, or a playback that does
// not end is a fault.
#include "foundation/QeltError.h"
#include "fuzz/FuzzSupport.h"
#include "training/Training.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

// The document is bounded by the input's size; caps keep each run short all the same.
constexpr int kMaxCommands = 256;
constexpr int kMaxParams = 16;

template <class F>
void Guarded(F &&f)
{
    try {
        f();
    } catch (const EQeltError &) {
    }
}

void ReadCommands(TTraining &training)
{
    for (int c = 0; c < qMin(training.CommandCount(), kMaxCommands); ++c) {
        Guarded([&] { training.Command(c); });
        Guarded([&] { training.ControlName(c); });
        int params = 0;
        Guarded([&] { params = qMin(training.ParamCount(c), kMaxParams); });
        for (int p = 0; p < params; ++p) {
            Guarded([&] { training.ParamName(c, p); });
            Guarded([&] { training.ParamValue(c, p); });
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    return qeltfuzz::Start(argc, argv, false);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString file = qeltfuzz::WriteInput("Macro.MAC", data, size);
    TTraining training;
    try {
        training.OpenMacro(file);
    } catch (const EQeltError &) {
        return 0;
    }
    ReadCommands(training);
    if (training.CommandCount() > kMaxCommands)
        return 0;
    training.OnBlinkCommand = [](const QString &, bool) {};
    training.OnDelayCommand = [](int) {};
    training.OnDisplayLineCommand = [](int, const QString &) {};
    training.OnPressButtonCommand = [](const QString &) {};
    training.OnPlaySoundFileCommand = [](const QString &, bool) {};
    training.OnNarrateCommand = [](const QString &, bool) {};
    training.OnError = [](const QString &) {};
    bool ended = false;
    training.OnExitMacro = [&ended](TTraining &) { ended = true; };
    training.ExecuteMacro(file, 0);
    // One step per command and one after it: a playback that outlasts that many turns does not end.
    for (int turn = 0; training.Playing() && turn < 4 * kMaxCommands + 8; ++turn)
        QCoreApplication::processEvents();
    if (training.Playing()) {
        std::fprintf(stderr, "a playback of %d commands does not end\n", training.CommandCount());
        __builtin_trap();
    }
    if (training.CommandCount() > 0 && !ended) {
        std::fprintf(stderr, "a playback ended without its exit event\n");
        __builtin_trap();
    }
    return 0;
}
