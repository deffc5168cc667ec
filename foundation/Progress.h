#pragma once
// The progress routines: model code runs a long operation inside the progress window and reports how
// far it got, without knowing about windows.
//
//   ShowProgress(TranslateText("Initializing Diagnostics..."), true, [&] {
//       SetProgressMax(int(records.size()));
//       for (int i = 0; i < records.size(); ++i) { Decode(records[i]); SetProgressPosition(i + 1); }
//   });
//
// The program installs the window side (foundation/forms/ProgressForm.h): ShowProgress then shows
// the window, runs the operation once the window is painted and closes it. Without it the operation
// runs at once. Either way an exception raised by the operation ends it; its message goes to
// UserPrompt().Error and ShowProgress returns normally, with whatever the operation had done.
// SetProgressInfo, SetProgressMax and SetProgressPosition do nothing while no window is on show.
#include <QString>

#include <functional>

using TExecuteEvent = std::function<void()>;

class TProgressSink
{
public:
    virtual ~TProgressSink() = default;
    virtual void ShowProgress(const QString &Text, bool ShowBar, const TExecuteEvent &Execute) = 0;
    virtual void SetProgressInfo(const QString &Text) = 0;
    virtual void SetProgressMax(int Value) = 0;
    virtual void SetProgressPosition(int Value) = 0;
};

// Installs Sink (not owned) and returns the one it replaces; nullptr restores the headless default.
TProgressSink *SetProgressSink(TProgressSink *Sink);

void ShowProgress(const QString &Text, bool ShowBar, const TExecuteEvent &Execute);
void SetProgressInfo(const QString &Text);
void SetProgressMax(int Value);
void SetProgressPosition(int Value);

// Runs Execute, when one is given. An exception it raises is shown through UserPrompt().Error with
// its message, and the result is false.
bool RunProgressJob(const TExecuteEvent &Execute);
