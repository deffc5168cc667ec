#pragma once
// The "&Communication" menu of the conventional editions and its twin, the pop-up menu of the modem
// picture: one table row per entry with its item names, captions, command code, what it does to the
// modem light, the filter it sets and the completion event of the conventional link it arms.
//
// The main menu's items "mnuReadFromPanel", "mnuWriteToPanel" and "mnuChangeAccessCode" exist in the
// window's menu set-up; the others are added by the form (main/forms/ConvCommunicationMenuForm.h).
// "Re&ad Analog System Status", "Read Device Se&nsitivity" (three items), "Read De&vice Status"
// (seven items) and "Read &Walk Test" are created hidden and stay hidden; they have no pop-up twin.
#include "comm/KAVCommTypes.h"

#include <cstdint>
#include <vector>

class TConvLinkEvents;
class TMainWindowModel;

// What an entry does to the modem light (TimerModemLight) before its command.
enum class TModemLight { Unchanged, On, Off };

// The completion event an entry points at a handler of the main window after its command.
enum class TArmedEvent {
    None,
    ReadComplete,         // OnUpdate ← OnConvReadComplete
    WriteComplete,        // OnUpLoad, OnUpdate cleared; OnDownLoad ← OnConvWriteComplete
    StatusUploaded,       // OnUpLoad ← OnConvStatusUploaded
    AnalogStatusUploaded, // OnUpLoad ← OnConvAnalogStatusUploaded
    HistoryUploaded,      // OnUpLoad ← OnConvHistoryUploaded
    SensitivityUploaded,  // OnUpLoad ← OnConvSensitivityUploaded
    DeviceStatusUploaded, // OnUpLoad ← OnConvDeviceStatusUploaded
    WalkTestUploaded,     // OnUpLoad ← OnConvWalkTestUploaded
};

enum class TDialerAction {
    Dial,     // RunDialerCommand(Code)
    Read,     // the ".ORG" copy saved and updates off, then RunDialerCommand(Code)
    Settings, // the COM-port dialog, modal
    HangUp,   // modem light off, the link's terminate request, the communication window hidden
};

// The filter an entry sets in the link before its command.
enum class TDialerFilter { None, Sensitivity, DeviceStatus };

struct TDialerItem
{
    const char *Item;         // the main menu's item ("mnuReadFromPanel")
    const char *Caption;      // its caption ("&Read from Panel")
    const char *Parent;       // the submenu it sits in; null: the Communication menu itself
    const char *PopupItem;    // the modem pop-up's twin; null: none
    const char *PopupCaption; // its caption
    const char *Handler;      // the handler's name, for the reader ("mnuReadPanelDialerClick")
    TDialerAction Action;
    uint8_t Code; // the command code handed to RunDialerCommand (Dial and Read)
    TModemLight Light;
    TArmedEvent Event;
    bool Visible;
    TDialerFilter Filter = TDialerFilter::None;
    int FilterValue = 0; // a TKAVDeviceSensitivity or TKAVDeviceStatus
};

// The submenus of the hidden entries.
struct TDialerSubmenu
{
    const char *Item;
    const char *Caption;
    const char *Before; // the entry it is placed before
};

// Every entry, in menu order.
const std::vector<TDialerItem> &ConvDialerItems();
const std::vector<TDialerSubmenu> &ConvDialerSubmenus();
// The pop-up menu of the modem picture ("pmModem").
inline constexpr char kModemPopupMenu[] = "pmModem";

// Registers every entry and its pop-up twin as a main-window command running aEvents.DialerCommand.
void InstallConvCommunication(TMainWindowModel &aWindow, TConvLinkEvents &aEvents);
// Takes the commands away again (before aEvents goes).
void UninstallConvCommunication(TMainWindowModel &aWindow);
