#pragma once
// The per-user settings store: QSettings with organisation "NRV" and application "Halvorn" (on
// Linux an INI file under the user's configuration folder), or an INI file named by the caller
// (tests, a second profile). Every value is written as text. A store is opened for each access, so
// a value changed by hand takes effect at the next use.
//
// The store holds the pass phrase of the built-in cipher and the default codes of new panels: its
// file is readable and writable by its owner only (0600), and the folder of the user's store ("NRV"
// under the configuration folder) by its owner only (0700). A write never follows a symbolic link.
#include "foundation/StringResource.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSettings;

inline constexpr char kSettingsOrganisation[] = "NRV";
inline constexpr char kSettingsApplication[] = "Halvorn";

// fileName empty: the user's store; otherwise that INI file. Either way the store is that one file:
// no other file (an organisation-wide or system-wide one) is read with it.
std::unique_ptr<QSettings> OpenSettingsStore(const QString &fileName);

// The file of the store (fileName as for OpenSettingsStore): fileName itself, or the user's store
// file, "NRV/Halvorn.conf" in the folder where QSettings keeps the user's settings (QSettings::setPath
// included). Found without opening any file.
QString SettingsStoreFile(const QString &fileName);

// Start-up, before anything opens the store's file: raises EQeltError with kSettingsNotAFileText
// (the file, and what it is: a named pipe, a socket, a device, a folder) when the file exists but is
// no regular file. A named pipe would hold the program for ever at the first read; the file is only
// looked at, never opened. A symbolic link to a regular file is one; a missing file is fine.
void CheckSettingsFileKind(const QString &fileName);
inline constexpr char kSettingsNotAFileText[] =
    "The settings file \"%1\" is %2, not a regular file. The program cannot start.";

// The text of value `name` in section "Settings" of the store (fileName as for OpenSettingsStore),
// or fallback when the value is missing, empty or not text. Read afresh at each call. Used for the
// defaults that must not be built into the program (new panels' access codes and passwords).
QString ReadSettingsTextOr(const QString &fileName, const char *name, const char *fallback);

// Sets key to value in store (made by OpenSettingsStore) and writes the store's file at once. First
// the file is made private: created 0600 when missing, set to 0600 when not, its folder made (0700)
// when missing, and the folder of the user's store set to 0700. False, with ErrorText naming the file
// and nothing set, when the file is a symbolic link (dangling or not: the write would land wherever
// it points) or no regular file; false with ErrorText when the file cannot be written, with the
// system's reason (a folder that cannot be written, no space left), or, told apart from that, when
// it is damaged (it does not parse), larger than 4 MiB, or could not be judged (it cannot be read):
// nothing of it is written then. A file is written only when every setting in it survives the write.
bool WriteSettingsValue(QSettings &store, const QString &key, const QVariant &value, QString &ErrorText);

// What start-up found of the store file, and did with it.
struct TSettingsCheck
{
    enum TState {
        scSound,        // sound or missing: used
        scKeptAside,    // damaged or larger than 4 MiB: renamed to KeptAs
        scNotKeptAside, // damaged or larger than 4 MiB, and it could not be renamed: left as it is
        scUnchecked,    // it could not be judged (it cannot be read): left as it is
    };
    TState State = scSound;
    QString File;   // the store file
    QString KeptAs; // scKeptAside: where it is now
    QString Reason; // why it is not used (and, scNotKeptAside, why it could not be renamed)
    bool TooLarge = false;
    // Whether the program may read and write the file (it is sound, or it has gone aside).
    bool Usable() const { return State == scSound || State == scKeptAside; }
    // What start-up says once, translated; empty for a sound file.
    QString Warning() const;
};

// Start-up: a damaged store file is kept aside, renamed to its name + kDamagedSettingsSuffix
// ("Halvorn.conf.damaged"; when that name is taken, by a file kept aside at an earlier start or
// anything else, the first free one of "Halvorn.conf.damaged.2", ".3" …: nothing is replaced), so
// that the program starts with the default settings. Damaged: the file does not parse (QSettings
// reads it with a format error, every section of it read as a write reads them: a damaged file, not
// one that cannot be written), it is larger than 4 MiB (the whole of a file that is used is looked
// at), or one of aTextKeys (the store keys the program reads as text, "Settings/Debug") holds a value
// of another type (a list, bytes). The bytes are judged in memory: no temporary folder is needed. A
// file that cannot be read is not judged, and left as it is.
TSettingsCheck KeepDamagedSettingsAside(const QString &fileName, const QStringList &aTextKeys);
inline constexpr char kDamagedSettingsSuffix[] = ".damaged";
// What start-up says once about the store file: %1 the file, %2 where it is kept or why it is not used.
inline constexpr char kDamagedSettingsText[] = QELT_TR_NOOP(
    "The settings file \"%1\" is damaged and cannot be read. It has been kept as \"%2\"; the program starts "
    "with the default settings.");
inline constexpr char kTooLargeSettingsText[] = QELT_TR_NOOP(
    "The settings file \"%1\" is larger than 4 MiB and is not read. It has been kept as \"%2\"; the program "
    "starts with the default settings.");
inline constexpr char kSettingsLeftText[] = QELT_TR_NOOP(
    "The settings file \"%1\" cannot be used, and it could not be kept aside: %2. The program starts with the "
    "default settings and leaves the file as it is; settings changed in this session are not kept.");
inline constexpr char kSettingsUncheckedText[] = QELT_TR_NOOP(
    "The settings file \"%1\" could not be checked: %2. The program starts with the default settings and leaves "
    "the file as it is; settings changed in this session are not kept.");

// Start-up: the store of fileName (as for OpenSettingsStore) made private where it exists already
// (an earlier build wrote it 0644 in a 0755 folder): the file 0600, the folder of the user's store
// 0700. A link is left as it is. False, with the reason in Reason, when a mode cannot be set.
bool MakeSettingsStorePrivate(const QString &fileName, QString &Reason);
