#pragma once
// The window side of the headless services, installed for the life of this object (the program makes
// one in main()): the message beep sounds through QApplication::beep, and the progress routines show
// the progress window. What was installed before comes back when it goes.
#include "foundation/Beep.h"
#include "foundation/forms/ProgressForm.h"

class TWidgetSinks
{
public:
    TWidgetSinks();
    ~TWidgetSinks();
    TWidgetSinks(const TWidgetSinks &) = delete;
    TWidgetSinks &operator=(const TWidgetSinks &) = delete;

private:
    TFormProgressSink fProgress;
    TProgressSink *fPreviousProgress;
    TBeepSink fPreviousBeep;
};
