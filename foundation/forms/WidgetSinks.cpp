/*
 * Swaps in the progress and beep sinks, keeping the previous ones to reinstall in reverse order.
 */
#include "foundation/forms/WidgetSinks.h"

#include <QApplication>

TWidgetSinks::TWidgetSinks()
    : fPreviousProgress(SetProgressSink(&fProgress)), fPreviousBeep(SetBeepSink([] { QApplication::beep(); }))
{}

TWidgetSinks::~TWidgetSinks()
{
    SetBeepSink(std::move(fPreviousBeep));
    SetProgressSink(fPreviousProgress);
}
