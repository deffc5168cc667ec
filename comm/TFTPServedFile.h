#pragma once
// Which file a TFTP read request may have, and its bytes.
//
// A requested name is outside input from the network. Only a file lying directly in the served
// folder can be had: the name is cut to its bare file name, and the file's real location (every
// symbolic link followed) must be that folder itself. So neither "..", a drive, a sub-folder nor a
// link that points elsewhere reaches any other file. The served folder is never the root of the
// file system.
#include <QByteArray>
#include <QString>

#include <vector>

enum class TServedFile {
    sfFound,    // Content holds the file's bytes
    sfMissing,  // no such file directly in the folder (or one that may not be served)
    sfTooLarge, // more than a TFTP transfer can carry (65535 blocks)
    sfError,    // the file is there but could not be read; ErrorText says why
};

// "/" counts as "\"; the part after the last "\" or ":" is kept ("C:\fw\Image.bin" -> "Image.bin").
QString TFTPBareFileName(const QString &Requested);

// Whether Folder, every link followed, is the root of the file system ("/", "/.", "//", a link to "/").
bool IsFileSystemRoot(const QString &Folder);

// Reads BareName (see TFTPBareFileName) from Folder. An entry of exactly that name is taken; when
// there is none, the first entry in name order whose name differs only in letter case (requests name
// their files without regard to case, as the folders they were first served from do).
//  - missing: the name is empty, "." or "..", the folder does not exist or is the root, no entry
//    matches, the entry is not a regular file, or its real location is not directly in the folder;
//  - too large: the file holds more than TFTP::MaxContentSize bytes (it is not read);
//  - error: it cannot be opened or read (ErrorText says why).
// The file is opened read-only and read whole, so the bytes served are those of one moment even
// when the file is replaced during the transfer.
TServedFile ReadServedFile(const QString &Folder, const QString &BareName, QByteArray &Content,
                           QString &ErrorText);

// The contents read for the running transfers, shared: every transfer of one file holds the same
// bytes (QByteArray shares them), so a burst of requests for an image keeps one copy of it. An entry
// is known by the file's device, inode, size and times of change: a file changed or replaced since is
// read anew. At most MaxEntries files are kept (the oldest goes first); the owner clears the cache
// when no transfer runs, so the memory goes back to its idle figure.
class TServedFileCache
{
public:
    static constexpr int MaxEntries = 4;

    // ReadServedFile, taking the bytes from the cache when the file is unchanged.
    TServedFile Read(const QString &Folder, const QString &BareName, QByteArray &Content, QString &ErrorText);
    void Clear();
    int Count() const { return int(fEntries.size()); }

    struct TEntry
    {
        quint64 Device = 0, Inode = 0;
        qint64 Size = 0, ModifiedNs = 0, ChangedNs = 0;
        QByteArray Content;
    };

private:
    std::vector<TEntry> fEntries; // oldest first
};
