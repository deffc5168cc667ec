#pragma once
// The pictures of the logon dialogs: the face and the shape of the window. Yellow (TransparentColor)
// is the see-through part; the rest is the window.
//
// The addressable editions (3 to 6) read their picture by bare name ("QYX_LOGON.bmp", "WXL_LOGON.bmp",
// "PVN_LOGON.bmp", "ZFR_LOGON.bmp") from a folder the program chooses (LogonPictureFolder: the current
// directory first, then the program's own files); the built-in picture of the edition stands when the
// file is missing or is no picture. The conventional editions (0 to 2) have
// built-in pictures only. Every built-in picture is drawn here.
#include "property_model/PropertyType.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

// The size of the built-in pictures, and of the window: the addressable logon holds two more rows.
inline constexpr QSize kKAVLogonSize{420, 290};
inline constexpr QSize kLegacyLogonSize{420, 240};

QColor LogonTransparentColor();
// The file of an addressable edition's picture ("QYX_LOGON.bmp"); empty for the other editions.
QString LogonPictureFile(TChannel aChannel);
// The first of aFolders that holds the edition's picture file; the first of them when none does.
QString LogonPictureFolder(TChannel aChannel, const QStringList &aFolders);
// The built-in picture of the edition, of aSize.
QImage BuiltInLogonPicture(TChannel aChannel, QSize aSize);
// The picture the dialog shows: the edition's file from aFolder when there is one that reads as a
// picture, else the built-in one.
QImage LogonPicture(TChannel aChannel, QSize aSize, const QString &aFolder);
// The edition's picture read ahead on a thread of its own (a start-up begins it before its slower
// steps; the logon dialog comes after them). While the object lives, the next LogonPicture with the
// same edition and folder takes what was read instead of reading the file again. Only a file is read
// ahead: a missing or unreadable one leaves the built-in picture to LogonPicture. The destructor
// waits for the read. One at a time.
class TLogonPicturePreload
{
public:
    TLogonPicturePreload(TChannel aChannel, const QString &aFolder);
    ~TLogonPicturePreload();
    TLogonPicturePreload(const TLogonPicturePreload &) = delete;
    TLogonPicturePreload &operator=(const TLogonPicturePreload &) = delete;

private:
    friend QImage LogonPicture(TChannel, QSize, const QString &);
    struct TRead;
    std::unique_ptr<TRead> fRead;
};
// The window's shape: a one-bit image of aPicture's size, 1 where the picture is not yellow; its colours
// are a bitmap's (0 white, see-through; 1 black, the window), so QBitmap::fromImage keeps the card.
QImage LogonShape(const QImage &aPicture);
