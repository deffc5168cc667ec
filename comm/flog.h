#pragma once
// The communication trace: time-stamped, indented lines that the addressable-panel link and the
// session manager write while the setting "Debug" is on.
//
// Line: "%10.10d %s %s" with the tick count in milliseconds as a signed 32-bit integer (at least
// ten digits, zero-filled, "-0000000005" for -5), the indent and the text; CR LF after it. The file
// holds 16-bit characters, low byte first, without a byte-order mark. It is created readable and
// writable by its owner only, and never written through a symbolic link: a link in its place (dangling
// or not) is refused and left as it is. Everything runs on the user-interface thread.
#include <QString>

#include <cstdint>
#include <functional>

// The name of the trace file in the program's data folder.
inline constexpr char kTraceFileName[] = "KAVComTrace.txt";
// The step that restarts the file.
inline constexpr int kTraceRestartStep = 99;

// The trace file name (empty at start: TraceLog writes nothing) and the indent (blanks).
void SetTraceFileName(const QString &FileName);
const QString &TraceFileName();
const QString &TraceIndent();
// Empties the file name and the indent (the unit's end, and tests).
void ResetTrace();

// The millisecond tick count the lines carry. Empty: the system's time since boot.
using TTraceTickSource = std::function<int64_t()>;
void SetTraceTickSource(TTraceTickSource Source);

// "%10.10d" of the low 32 bits of Tick taken as a signed number.
QString FormatTraceTick(int64_t Tick);

// Appends Text and CR LF to FileName; creates the file when it does not exist, and deletes and
// creates it anew when Restart is set. The file is opened and closed for each line. False, with
// ErrorText naming the file and the reason, when the file cannot be written or is a symbolic link
// (nothing is then written, removed or created).
bool WriteTraceText(const QString &FileName, const QString &Text, bool Restart, QString &ErrorText);

// One trace line. Nothing while the file name is empty. A line that cannot be written (see
// WriteTraceText) is told on the debug output and empties the file name: the trace stops until the
// next connect names its file again. A negative Step first removes that many
// blanks from the indent (all when fewer); Step 99 restarts the file; a positive Step other than 99
// widens the indent by Step blanks after the line.
void TraceLog(const QString &Text, int Step);
