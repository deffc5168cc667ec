/*
 * Keeps command and visibility apart: installing sets only the command, while a refresh reads the
 * setting and touches the menu only when the visibility differs.
 */
#include "main/TransferFirmwareCommand.h"

#include "foundation/QeltError.h"
#include "foundation/RegIniComponent.h"
#include "main/MainWindowModel.h"

void InstallTransferFirmware(TMainWindowModel &aWindow, std::function<void()> aShowWindow)
{
    aWindow.SetCommand(QLatin1String(kTransferFirmwareItem), std::move(aShowWindow));
}

bool RefreshTransferFirmwareEntry(TMainWindowModel &aWindow, const TRegIniObj &aSettings)
{
    const QString item = QLatin1String(kTransferFirmwareItem);
    bool offered = false;
    try {
        offered = aSettings.TransferFirmware();
    } catch (const EQeltError &) {
        // An unreadable value offers nothing.
    }
    // An entry already hidden with the setting off, or unreadable, gives false and leaves the menu
    // alone.
    if (aWindow.Menus().Visible(item) == offered)
        return false;
    aWindow.Menus().SetItemVisible(item, offered);
    return true;
}
