/*
 * Drives the conventional Communication menu and the modem picture's pop-up from one constant
 * table. A row carries both what the menus show and what the command does, so adding or changing
 * an entry is an edit to its row. Installing binds the row's names to a window command. Choosing
 * the entry hands that same row to TConvLinkEvents::DialerCommand, which sets the modem light and
 * the filter, carries out the action with the row's code, and for Dial and Read rows arms the
 * completion event last. The window's commands refer to the event object without owning it, so
 * they have to be uninstalled while it still exists.
 */
#include "main/ConvCommunicationMenu.h"

#include "main/ConvLinkEvents.h"
#include "main/MainWindowModel.h"
#include "foundation/StringResource.h"

namespace {

using A = TDialerAction;
using L = TModemLight;
using E = TArmedEvent;
using F = TDialerFilter;

// clang-format off
const std::vector<TDialerItem> kItems = {
    {"mnuReadFromPanel", QELT_TR_NOOP("&Read from Panel"), nullptr, "pmReadFromPanel", QELT_TR_NOOP("Read From Panel"),
     "mnuReadPanelDialerClick", A::Read, 3, L::On, E::ReadComplete, true},
    {"mnuWriteToPanel", QELT_TR_NOOP("&Write to Panel"), nullptr, "pmWriteToPanel", QELT_TR_NOOP("Write To Panel"),
     "mnuWritePanelDialerClick", A::Dial, 2, L::On, E::WriteComplete, true},
    {"mnuReadPanelStatus", QELT_TR_NOOP("Read Panel &Status"), nullptr, "pmReadPanelStatus",
     QELT_TR_NOOP("Read Panel Status"), "mnuReadPanelStatusClick", A::Dial, 129, L::On, E::StatusUploaded, true},
    {"mnuReadAddrAnalogSystemStatus", QELT_TR_NOOP("Re&ad Analog System Status"), nullptr, nullptr, nullptr,
     "mnuReadAddrAnalogSystemStatusClick", A::Dial, 147, L::Unchanged, E::AnalogStatusUploaded, false},
    {"mnuReadPanelHistory", QELT_TR_NOOP("Read Panel &History"), nullptr, "pmReadPanelHistory",
     QELT_TR_NOOP("Read Panel History"), "mnuReadPanelHistoryClick", A::Dial, 130, L::On, E::HistoryUploaded, true},
    {"mnuSensitivityAll", QELT_TR_NOOP("&All Sensitivity"), "mnuReadSensitivity", nullptr, nullptr,
     "mnuSensitivityDirtyClick", A::Dial, 146, L::Unchanged, E::SensitivityUploaded, false, F::Sensitivity,
     dsAllSensitivity},
    {"mnuSensitivityDirty20", QELT_TR_NOOP("Dirty >= &20"), "mnuReadSensitivity", nullptr, nullptr,
     "mnuSensitivityDirtyClick", A::Dial, 146, L::Unchanged, E::SensitivityUploaded, false, F::Sensitivity, dsGT20},
    {"mnuSensitivityDirty80", QELT_TR_NOOP("Dirty >= &80"), "mnuReadSensitivity", nullptr, nullptr,
     "mnuSensitivityDirtyClick", A::Dial, 146, L::Unchanged, E::SensitivityUploaded, false, F::Sensitivity, dsGT80},
    {"mnuDeviceStatusAll", QELT_TR_NOOP("&All Devices"), "mnuReadDeviceStatus", nullptr, nullptr,
     "mnuDeviceStatusClick", A::Dial, 145, L::Unchanged, E::DeviceStatusUploaded, false, F::DeviceStatus, dsAll},
    {"mnuDeviceStatusActive", QELT_TR_NOOP("Ac&tive"), "mnuReadDeviceStatus", nullptr, nullptr,
     "mnuDeviceStatusClick", A::Dial, 145, L::Unchanged, E::DeviceStatusUploaded, false, F::DeviceStatus, dsActive},
    {"mnuDeviceStatusAlarm", QELT_TR_NOOP("A&larm"), "mnuReadDeviceStatus", nullptr, nullptr,
     "mnuDeviceStatusClick", A::Dial, 145, L::Unchanged, E::DeviceStatusUploaded, false, F::DeviceStatus, dsAlarm},
    {"mnuDeviceStatusSupervisory", QELT_TR_NOOP("&Supervisory"), "mnuReadDeviceStatus", nullptr, nullptr,
     "mnuDeviceStatusClick", A::Dial, 145, L::Unchanged, E::DeviceStatusUploaded, false, F::DeviceStatus,
     dsSupervisory},
    {"mnuDeviceStatusTrouble", QELT_TR_NOOP("&Trouble"), "mnuReadDeviceStatus", nullptr, nullptr,
     "mnuDeviceStatusClick", A::Dial, 145, L::Unchanged, E::DeviceStatusUploaded, false, F::DeviceStatus, dsTrouble},
    {"mnuDeviceStatusDisabled", QELT_TR_NOOP("&Disabled"), "mnuReadDeviceStatus", nullptr, nullptr,
     "mnuDeviceStatusClick", A::Dial, 145, L::Unchanged, E::DeviceStatusUploaded, false, F::DeviceStatus,
     dsDisabled},
    {"mnuDeviceStatusOther", QELT_TR_NOOP("&Other"), "mnuReadDeviceStatus", nullptr, nullptr,
     "mnuDeviceStatusClick", A::Dial, 145, L::Unchanged, E::DeviceStatusUploaded, false, F::DeviceStatus, dsOther},
    {"mnuReadWalkTest", QELT_TR_NOOP("Read &Walk Test"), nullptr, nullptr, nullptr,
     "mnuReadWalkTestClick", A::Dial, 144, L::Unchanged, E::WalkTestUploaded, false},
    {"mnuChangeAccessCode", QELT_TR_NOOP("&Change Passcode"), nullptr, "pmChangeAccessCode",
     QELT_TR_NOOP("Change Passcode"), "mnuChangeAccessCodeClick", A::Dial, 4, L::On, E::None, true},
    {"mnuComPort", QELT_TR_NOOP("Se&tting"), nullptr, "pmComPort", QELT_TR_NOOP("Settings"),
     "mnuComPortClick", A::Settings, 0, L::Unchanged, E::None, true},
    {"mnuHangUp", QELT_TR_NOOP("&Hang Up"), nullptr, "pmHangUp", QELT_TR_NOOP("Hang Up"),
     "mnuHangUpClick", A::HangUp, 0, L::Off, E::None, true},
};

// The first string of a row must match the Parent text of its entries in kItems, and the last
// names the first of those entries, so a rename has to be made in both tables. With the present
// rows the sensitivity submenu comes after Read Panel History and the status submenu before Read
// Walk Test.
const std::vector<TDialerSubmenu> kSubmenus = {
    {"mnuReadSensitivity", QELT_TR_NOOP("Read Device Se&nsitivity"), "mnuSensitivityAll"},
    {"mnuReadDeviceStatus", QELT_TR_NOOP("Read De&vice Status"), "mnuDeviceStatusAll"},
};
// clang-format on

} // namespace

// The reference stays valid until the program's static objects are destroyed, but the table is
// filled during static initialisation, so another file's static initialiser must not rely on it.
const std::vector<TDialerItem> &ConvDialerItems()
{
    return kItems;
}

const std::vector<TDialerSubmenu> &ConvDialerSubmenus()
{
    return kSubmenus;
}

// Hidden entries are registered as well, since Visible is not consulted here; the submenus
// themselves get no command.
void InstallConvCommunication(TMainWindowModel &aWindow, TConvLinkEvents &aEvents)
{
    for (const TDialerItem &item : kItems) {
        // Capturing the row by reference is sound because it names an element of the constant
        // table, which never moves, and not a loop copy. For example, mnuSensitivityDirty20 passes
        // its own row, so DialerCommand puts dsGT20 into the link's DeviceSensitivity before code
        // 146 is run; its two sibling rows differ only in that filter value.
        const auto run = [&aEvents, &item] { aEvents.DialerCommand(item); };
        aWindow.SetCommand(QLatin1String(item.Item), run);
        // Null marks a row without a twin, such as mnuReadWalkTest. Where there is one, both names
        // share the same callable, so the two menus cannot drift apart in what they do.
        if (item.PopupItem)
            aWindow.SetCommand(QLatin1String(item.PopupItem), run);
    }
}

// Walks the same table as the installation, so exactly the names bound there are cleared, pop-up
// twins included.
void UninstallConvCommunication(TMainWindowModel &aWindow)
{
    for (const TDialerItem &item : kItems) {
        aWindow.SetCommand(QLatin1String(item.Item), nullptr);
        if (item.PopupItem)
            aWindow.SetCommand(QLatin1String(item.PopupItem), nullptr);
    }
}
