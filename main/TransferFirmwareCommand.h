#pragma once
// The Tools menu's "Transfer &Firmware" entry (mnuTransferFirmware). It is offered while the settings
// value "TransferFirmware" is on: each time the addressable Communication menu opens, the entry's
// visibility follows the value. "Firmware" still governs only the separator above it. Its click
// (mnuTransferFirmwareClick) opens the firmware transfer window modally and releases it afterwards.
#include <functional>

class TMainWindowModel;
class TRegIniObj;

inline constexpr char kTransferFirmwareItem[] = "mnuTransferFirmware";

// Registers the entry's command: aShowWindow makes, shows modally and releases the window.
void InstallTransferFirmware(TMainWindowModel &aWindow, std::function<void()> aShowWindow);
// The addressable Communication menu opens: the entry shows while "TransferFirmware" is on. True
// when its visibility changed.
bool RefreshTransferFirmwareEntry(TMainWindowModel &aWindow, const TRegIniObj &aSettings);
