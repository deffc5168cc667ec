#pragma once
// The user-key block: one user key as the panel stores it (request kind 5), 92 bytes.
//
//   offset  size  content
//        0     1  user key number (1 or 2)
//        1     1  User_Key_Function ordinal (ufNone 0 ... ufAlarmOn 5)
//        2    25  Correlation_Groups
//       27    25  Correlation_Devices
//       52    40  zero
//
// A correlation set field holds bit p of the set (bit 0 the lowest bit of its hex number) in byte
// p div 8 of the field under mask 0x80 >> (p mod 8); bits from 200 up are not carried.
//
// Copies: an encoded block goes whole to "Downloaded/UserKey_%d.bin" (the key's number); a decoded
// one to "Uploaded/UserKey_%d.bin" (the key's index + 1), of which only the first 8 bytes are kept.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

class TBlockCopies;
class TPropUserKey;

inline constexpr int kUserKeyBlockSize = 92;
inline constexpr int kUserKeyUploadedCopySize = 8;

// Appends the block of aUserKey to aStream and writes its copy. False with the reason in aError,
// nothing appended, when a set text is no hexadecimal number (then no copy either) or the copy
// cannot be written.
bool SaveUserKeyConfigToStream(TPropUserKey &aUserKey, QByteArray &aStream, TBlockCopies &aCopies,
                               QString &aError);

// Reads the block of the user key at aUserKeyIndex (0 or 1) from aStream, which must hold exactly
// its 92 bytes, writes the copy, then stores the function and both sets through the key's setters.
// Byte 0 is not checked. A function byte above ufAlarmOn keeps the key's function and is reported to
// aLog (qWarning when not given). False with aError, nothing stored, when the stream is of another
// length (the error names both lengths) or the copy cannot be written.
bool LoadUserKeyConfigFromStream(TPropUserKey &aUserKey, int aUserKeyIndex, QByteArrayView aStream,
                                 TBlockCopies &aCopies, QString &aError,
                                 const std::function<void(const QString &)> &aLog = {});
