#pragma once
// The log text of a conventional-link frame: every byte as it travelled, as "[XX]" with two
// upper-case hexadecimal digits ("[7E][04][81][4D][6D][7E]").
//
// No passcode reaches a log. In a request frame these bytes are shown as "[**]", one mark per
// packet byte however it was escaped on the wire, together with the two CRC bytes (from which a
// short passcode could be recovered):
//  - everything after the request code of an initiate request (0x86): the packed passcode;
//  - the data of a write to the dialer bank at either passcode address (112 or 149): the new
//    access code.
// The closing flag is shown. A received frame is masked the same way: a modem echoes the request
// it was sent (the initiate, passcode and all), so any received frame shaped like one of those two
// requests is shown masked; every other reply is shown whole.
#include <QByteArrayView>
#include <QString>

inline constexpr char kConvRedactedByte[] = "[**]";

QString ConvFrameLogText(QByteArrayView Frame, bool Incoming);
