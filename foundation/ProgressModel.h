#pragma once
// The presenter of the progress window (foundation/forms/ProgressForm.h): its caption, message, bar
// and sizes, and the one run of its operation. The window renders these values and calls Run once it
// has been painted.
#include "foundation/Progress.h"

#include <QString>

#include <functional>

class TProgressModel
{
public:
    // Client sizes: 239 wide; 46 high with the bar, 26 without. After SetInfo the width is the
    // message's width + 100.
    static constexpr int ClientWidth = 239;
    static constexpr int HeightWithBar = 46;
    static constexpr int HeightWithoutBar = 26;
    static constexpr int InfoMargin = 100;

    TProgressModel(const QString &Text, bool ShowBar, TExecuteEvent Execute);

    // "Progress...", translated.
    static QString Caption();

    const QString &Info() const { return fInfo; }
    bool ShowProgressBar() const { return fShowBar; }
    int Max() const { return fMax; }
    int Position() const { return fPosition; }
    int ClientHeight() const { return fShowBar ? HeightWithBar : HeightWithoutBar; }
    // The client width for a message InfoWidth pixels wide.
    int ClientWidthFor(int InfoWidth) const { return fFitToInfo ? InfoWidth + InfoMargin : ClientWidth; }

    // SetProgressInfo: the message, and the width follows it from now on.
    void SetInfo(const QString &Text);
    void SetShowProgressBar(bool Value);
    void SetMax(int Value);
    void SetPosition(int Value);

    // Runs the operation, once (a second call does nothing and returns true). False when it raised;
    // its message has then gone to UserPrompt().Error.
    bool Run();
    bool HasRun() const { return fHasRun; }

    // Fired after any value above changed.
    std::function<void()> OnChange;

private:
    void Changed();

    QString fInfo;
    bool fShowBar;
    bool fFitToInfo = false;
    int fMax = 100;
    int fPosition = 0;
    TExecuteEvent fExecute;
    bool fHasRun = false;
};
