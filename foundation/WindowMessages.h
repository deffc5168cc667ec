#pragma once
// The window message numbers, one namespace per window family. A number means something only to the
// window it is posted to (1025 is the conventional link's auto-answer to the main window and the
// mapping upload to the loop map), so each window's dispatcher (TDeferredDispatcher) takes the
// numbers of its own namespace. The values are the system's own (WM_USER + n); a message's
// parameters carry nothing.

// The main window (TFormQELT): the links, the session manager and its own deferred work.
namespace FormQELTMessages {
inline constexpr int WM_CONV_AUTO_ANSWER = 1025;              // conventional link: the panel will call back
inline constexpr int WM_CONV_HANG_UP = 1026;                  // conventional link: hang up
inline constexpr int WM_KAV_AUTO_ANSWER = 1034;               // addressable link: the panel waits for a call back
inline constexpr int WM_KAV_DISCONNECT_AFTER_READ = 1035;     // disconnect, then the read's final step
inline constexpr int WM_KAV_DISCONNECT = 1036;                // disconnect, then the write's final step
inline constexpr int WM_KAV_PACKET_RECEIVED = 1040;           // a checked reply is in the receive buffer
inline constexpr int WM_KAV_HANG_UP = 1041;                   // the session manager's hang-up
inline constexpr int WM_CONV_READ_COMPLETE = 1042;            // remote-module data, then the overwrite question
inline constexpr int WM_CONV_STATUS_UPDATE = 1043;            // repaint of the status facia
inline constexpr int WM_CONV_HISTORY_READY = 1044;            // history report
inline constexpr int WM_CONV_STATUS_READY = 1045;             // status report
inline constexpr int WM_CONV_ANALOG_STATUS_READY = 1046;      // posted, not handled
inline constexpr int WM_CONV_DEVICE_STATUS_READY = 1047;      // posted, not handled
inline constexpr int WM_CONV_SENSITIVITY_READY = 1048;        // posted, not handled
inline constexpr int WM_CONV_WALK_TEST_READY = 1049;          // posted, not handled
inline constexpr int WM_SHOW_ERROR_TEXT = 1050;               // message box with the stored error text
inline constexpr int WM_SHOW_INFO_TEXT = 1051;                // message box with the stored notice
inline constexpr int WM_REFRESH_INSPECTOR = 1052;             // inspector refresh
inline constexpr int WM_KAV_READ_COMPLETE = 1054;             // the read's Ready event
inline constexpr int WM_KAV_WRITE_COMPLETE = 1055;            // the write's Ready event
inline constexpr int WM_KAV_HISTORY_READY = 1056;             // history report
inline constexpr int WM_KAV_WALK_TEST_READY = 1057;           // walk-test report
inline constexpr int WM_KAV_SENSITIVITY_READY = 1058;         // sensitivity report
inline constexpr int WM_KAV_DEVICE_STATUS_READY = 1059;       // device-status report
inline constexpr int WM_KAV_READ_FOR_COMPARE_COMPLETE = 1060; // the difference report
} // namespace FormQELTMessages

// The loop map window (TFormMap), posted to itself.
namespace FormMapMessages {
inline constexpr int WM_MAPPING_UPLOADED = 1025; // "Mapping upload successful" in the status log
} // namespace FormMapMessages

// The loop-device configuration window (TFormConfig), posted to itself.
namespace FormConfigMessages {
inline constexpr int WM_CONFIG_SHOW_ERROR = 10001; // message box with the stored error text
} // namespace FormConfigMessages
