#pragma once
// The message beep: a refused key, a read-only field's button. Model code and controls call
// SystemBeep(); the program installs a sink that sounds it (QApplication::beep), tests count them.
// With no sink installed a beep is dropped.
#include <functional>

using TBeepSink = std::function<void()>;

void SystemBeep();
// Installs Sink and returns the one it replaces (empty: none).
TBeepSink SetBeepSink(TBeepSink Sink);
