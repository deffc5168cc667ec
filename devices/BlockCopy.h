#pragma once
// TBlockCopies: the copies the program keeps of every binary block it sends to a panel and receives
// from one ("Downloaded" and "Uploaded" below the program's data folder). Nothing reads the copies
// back; they are for the installer and for service. Every block writer (device records, panel
// blocks, user keys) writes its copy through this one object.
//
// - The two folders are made when missing, readable by their owner only (0700), as every level of
//   the data folder is. Each is a real folder directly in the data folder: a symbolic link in its
//   place (to a folder outside, say) is refused, never written through.
// - A copy is written whole through the safe write (SafeWriteFileAt): the bytes go to a temporary
//   file beside the target, which is then renamed over the last copy of the same block (made 0600). A
//   reader never sees half a copy, and a failed write leaves the last copy as it was.
// - There is no sync to the disk: a copy is only a record of the transfer, and a sync costs
//   milliseconds a file (seconds a panel). A crash may lose the newest copies, never mix them.
// - A copy that cannot be written fails with an error naming the file; the block writers then fail
//   the conversion.
#include <QByteArrayView>
#include <QString>

enum class TBlockCopyFolder { Uploaded, Downloaded };

class TBlockCopies
{
public:
    // aDataFolder: the program's data folder (AppFolder), with or without the trailing "/".
    explicit TBlockCopies(const QString &aDataFolder);

    // "Uploaded" or "Downloaded".
    static QString FolderName(TBlockCopyFolder aFolder);
    // The path of copy aFileName (a bare file name, such as "Device_1_005.bin") in aFolder.
    QString FilePath(TBlockCopyFolder aFolder, const QString &aFileName) const;

    // Makes the folder when missing and writes aBytes as the copy aFileName in it, replacing the last
    // one. False, with DeviceRecordMsg::CannotWriteCopy naming the file and the reason in aError,
    // when the folder cannot be made or the copy cannot be written.
    bool Write(TBlockCopyFolder aFolder, const QString &aFileName, QByteArrayView aBytes, QString &aError);
    // The same; a failure raises EQeltError with that text.
    void WriteOrRaise(TBlockCopyFolder aFolder, const QString &aFileName, QByteArrayView aBytes);

    // "Device_%d_%3.3d.bin" and "ActualDevice_%d_%3.3d.bin": the copies of a device record of a loop
    // and address.
    static QString DeviceFileName(int aLoop, int aAddress);
    static QString ActualDeviceFileName(int aLoop, int aAddress);

private:
    // Writes one copy; the reason when it failed, else empty.
    QString WriteCopy(TBlockCopyFolder aFolder, const QString &aFileName, QByteArrayView aBytes);

    QString fDataFolder; // with the trailing "/"
};
