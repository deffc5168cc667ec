#pragma once
#include "foundation/StringResource.h"
// The fixed texts of the firmware TFTP server and its window, in one place.
namespace TFTPMsg {

// ---- Shown to the user: resource strings, passed through TranslateText. "%s" is the file name.
inline constexpr char Listening[] = QELT_TR_NOOP("Listening...");
inline constexpr char Transferring[] = QELT_TR_NOOP("Transferring: %s");
inline constexpr char FileNotFoundAt[] =
    QELT_TR_NOOP("The file \"%s\" cannot be found at the specified location.");
inline constexpr char UnexpectedError[] = QELT_TR_NOOP("Unexpected error!");
inline constexpr char TransferCompleted[] = QELT_TR_NOOP("Transfer completed successfully");
inline constexpr char TransferFailed[] = QELT_TR_NOOP("Transfer failed!!");
// The close query while a transfer runs (two blanks after the first full stop).
inline constexpr char CloseWhileTransferring[] =
    "A file transfer is in progress.  Are you sure that you want to exit?";
// Told through the prompt when the server cannot listen; %1 the port, %2 the system's reason.
inline constexpr char CannotListen[] = "Cannot listen on UDP port %1: %2";
// Told through the prompt when the default firmware folder cannot be made; %1 the folder.
inline constexpr char CannotCreateFolder[] = "Cannot create the firmware folder %1";

// ---- The window's own texts.
inline constexpr char Caption[] = "TFTP Firmware Transfer";
inline constexpr char FilePathLabel[] = "File Path";
inline constexpr char PickerTitle[] = "Select Small Analog Image File";
inline constexpr char PickerFilter[] = "Image files (*.BIN)|*.BIN|All files (*.*)|*.*";
inline constexpr char PickerDefaultExt[] = "BIN";
inline constexpr char PickerFileName[] = "Image.bin";

// ---- System sounds of the transfer states, by their Windows event names.
inline constexpr char SoundDeviceConnect[] = "DeviceConnect";
inline constexpr char SoundSystemExclamation[] = "SystemExclamation";
inline constexpr char SoundSystemHand[] = "SystemHand";
inline constexpr char SoundSystemAsterisk[] = "SystemAsterisk";
inline constexpr char SoundDeviceFail[] = "DeviceFail";

// ---- Sent to the peer in ERROR packets (protocol texts, never translated).
inline constexpr char PeerFileNotFound[] = "File not found";
inline constexpr char PeerAccessViolation[] = "Access violation";
inline constexpr char PeerIllegalOperation[] = "Illegal TFTP operation";
inline constexpr char PeerUnknownTransferID[] = "Unknown transfer ID";
inline constexpr char PeerUnknownMode[] = "Unknown transfer mode";
inline constexpr char PeerFileTooLarge[] = "File too large";
inline constexpr char PeerCannotRead[] = "Cannot read the file";
inline constexpr char PeerTimedOut[] = "Transfer timed out";
inline constexpr char PeerServerClosing[] = "Server closing";
// A request while the server runs as many transfers as it may, or one to the same address.
inline constexpr char PeerServerBusy[] = "Server busy, try again later";

// ---- Why a datagram is not a packet (%1 a number).
inline constexpr char PacketSize[] = "Packet of %1 bytes";
inline constexpr char RequestNotTerminated[] = "Request without its zero terminators";
inline constexpr char ErrorNotTerminated[] = "ERROR packet without its zero terminator";
inline constexpr char UnknownOpcode[] = "Unknown opcode %1";

} // namespace TFTPMsg
