#pragma once
// Reply records of the report requests as an addressable panel sends them (numbers high byte first),
// for the report data tests.
#include <QByteArray>

namespace qelttest {

inline void PutNumber(QByteArray &aRecord, int aOffset, quint32 aValue, int aWidth)
{
    for (int i = 0; i < aWidth; ++i)
        aRecord[aOffset + i] = char(aValue >> (8 * (aWidth - 1 - i)));
}

// A 41-byte message field: aText, then blanks.
inline QByteArray MessageField(const QByteArray &aText)
{
    return aText.leftJustified(41, ' ', true);
}

struct TEvent
{
    quint16 Number = 0;
    bool Active = true;
    quint16 State = 0;
    quint8 Loop = 0;
    quint16 Address = 0;
    int Year = 2024, Month = 5, Day = 6, Hour = 7, Minute = 8, Second = 9;
    quint32 Troubles = 0;
    QByteArray Message = MessageField("Smoke Lobby");
};

// One 79-byte history or walk-test event.
inline QByteArray EventRecord(const TEvent &e)
{
    QByteArray r(79, '\0');
    PutNumber(r, 0, e.Number, 2);
    r[2] = char(e.Active ? 0x80 : 0x00);
    PutNumber(r, 3, e.State, 2);
    r[9] = char(e.Loop);
    PutNumber(r, 10, e.Address, 2);
    r[13] = char(e.Second);
    r[14] = char(e.Minute);
    r[15] = char(e.Hour);
    r[16] = char(e.Day);
    r[17] = char(e.Month);
    PutNumber(r, 18, quint32(e.Year), 2);
    PutNumber(r, 22, e.Troubles, 4);
    r.replace(26, 41, e.Message);
    return r;
}

// The 3-byte header of a device-status or sensitivity reply (the walk's next device and loop).
inline QByteArray DeviceReplyHeader(quint16 aDevice = 0, quint8 aLoop = 1)
{
    QByteArray h(3, '\0');
    PutNumber(h, 0, aDevice, 2);
    h[2] = char(aLoop);
    return h;
}

// One 60-byte device-status record.
inline QByteArray DeviceStatusRecord(quint8 aLoop, quint16 aAddress, quint32 aState,
                                     const QByteArray &aMessage = MessageField("Hall"))
{
    QByteArray r(60, '\0');
    PutNumber(r, 0, aAddress, 2);
    r[2] = char(aLoop);
    PutNumber(r, 3, aState, 4);
    r.replace(7, 41, aMessage);
    return r;
}

// One 58-byte sensitivity record.
inline QByteArray SensitivityRecord(quint8 aLoop, quint16 aAddress, quint8 aCode, quint16 aCODays = 65535,
                                    quint8 aHardware = 0, quint8 aDirty = 7)
{
    QByteArray r(58, '\0');
    PutNumber(r, 0, aAddress, 2);
    r[2] = char(aLoop);
    r[3] = char(aDirty);
    r[4] = char(aCode);
    r.replace(5, 41, MessageField("Office"));
    PutNumber(r, 46, aCODays, 2);
    r[48] = char(aHardware);
    return r;
}

} // namespace qelttest
