#pragma once
// The start-up unit: the one place where the program's global objects are made, wired together and
// released. main() makes one TQELTStartup before the main window and lets it go after; its
// destruction is the shut-down. Nothing else assigns these globals (tests make their own objects and
// hand them in; a test of this unit makes a TQELTStartup of its own).
//
// In order (shut-down runs the same list backwards, clearing each global before its object goes):
//   1. the prompt in force (SetUserPrompt): the window's message boxes;
//   2. CurrentChannel: the edition, from the name the program was started under;
//   3. RegIniObj: the settings (and with them the source of the built-in pass phrase; a store file
//      that is no regular file ends the start-up with its message (CheckSettingsFileKind), a
//      damaged one (it does not parse, is over 4 MiB, or holds a value of another type than text
//      where text is read) is first kept aside, said once through the prompt, and an
//      existing store made private: MakeSettingsStorePrivate), and
//      PropComPort: the conventional link's choice of port, in its own settings file "QELT.INI";
//   4. AppFolder: the data folder, made when missing; an existing one, every folder below it but the
//      projects' folder, and its "Install.ID" are made private (MakeDataFolderPrivate: 0700, and 0600
//      for the identifier; the projects' folders are set at the logon of a role that may change them);
//   5. KAVFiles: the file-naming object in AppFolder, with the translation object (ResStrings),
//      which fixes the user-interface language;
//   6. the installation key (InitCrypto) from AppFolder;
//   7. BasePropertyList and DisplayMsg;
//   8. the projects and templates folders (made 0700 where missing); the projects' gate closed
//      (foundation/ProjectWriteGate.h: nothing of the projects changes until a role is known; the main
//      window opens it at logon, and the shut-down takes it away again); an import into an existing
//      project that was cut short put back, through the gate's put-back permit, and what interrupted
//      changes left in the data folder and the templates removed (CleanUpDataFolder of
//      users/StoreTemp.h: the program entry holds the data folder's lock, main/SingleInstance.h, before
//      it makes this object; what they left in the projects is cleaned once a role that may change
//      them has logged on, CleanUpProjects);
//      then, on a thread of its own once Proceed() or
//      Complete() lets it begin, while the logon goes on: the report transformations (every
//      edition) and in the addressable editions the reference tables (device catalogue, internal
//      points and the lookups), each written into AppFolder where missing or older than the program
//      file, and DefaultDevices, the device catalogue for CurrentChannel and the US marketplace,
//      loaded from those files. DefaultDevices exists from here on (addressable editions) but must
//      not be read, nor those files, before Complete() has returned;
//   9. PropProject: the project object (named "Project"), given KAVFiles, RegIniObj and the prompt,
//      and made the folder of KAVFiles' per-panel file names;
//  10. Users: the older users file and activity log converted, the activity log opened, the empty
//      users document written (enciphered) where no users file is, and the file opened
//      (CorruptUser() when it cannot be).
// The session manager and the other objects the main window's start-up names join this list
// where they are built, each after what it takes in.
#include "foundation/StringResource.h"
#include "users/PasswordHash.h"

#include <QDateTime>
#include <QString>

#include <functional>

class TUserPrompt;

// What start-up reads from its surroundings. System() gives the real ones; tests put in their own.
struct TStartupEnvironment
{
    // The program file as it was started (argv[0], not the resolved link): it names the edition.
    QString ProgramFile;
    // The data folder ("/"-terminated or not): the project store, the reference files, Install.ID.
    QString DataFolder;
    // The settings store (see OpenSettingsStore): empty for the user's store.
    QString SettingsFile;
    // The conventional link's settings file ("QELT.INI" in the current directory).
    QString QELTIniFile;
    // The program file itself (the resolved executable): the reference files take its date, and a
    // file older than it is written anew.
    QString ExecutableFile;
    // The locale, program file, current directory and string table of the translation object.
    TResStringsEnvironment Language;
    // The prompt model code informs and asks through; not owned, it must outlive the object.
    TUserPrompt *Prompt = nullptr;
    // The clock of the user store (a temporary password's issue time, the password dates); empty:
    // the system's.
    std::function<QDateTime()> Now = {};
    // PBKDF2 iterations of the passwords the user store hashes (a stored hash is checked by the count
    // it carries); the system's by default.
    int PasswordIterations = kDefaultPasswordIterations;

    // argv[0], the AppDataLocation folder, the user's settings store, DefaultQELTIniFileName, the
    // running executable and the system's language.
    static TStartupEnvironment System(const QString &programFile, TUserPrompt &prompt);
};

class TQELTStartup
{
public:
    // Makes every global object, in the order above. Raises EQeltError when a step fails ("Cannot
    // load library %1", a data folder that cannot be made, an unreadable Install.ID, ...); what the
    // steps before it made is then released again and every global is as it was before. What fails
    // in the background of step 8 is raised by Complete().
    explicit TQELTStartup(const TStartupEnvironment &environment);
    // Shut-down: waits for the background of step 8, then releases every global object in the
    // reverse order and empties AppFolder,
    // CurrentProjectName and HelpSubFolder.
    ~TQELTStartup();
    TQELTStartup(const TQELTStartup &) = delete;
    TQELTStartup &operator=(const TQELTStartup &) = delete;

    // The users file exists but could not be opened (its message has been shown): no logon follows.
    bool CorruptUser() const;
    // Lets the work of step 8 that runs beside the logon begin: it waits for this (or for Complete(),
    // or the shut-down) so that the first window is not kept waiting for the processor. Harmless when
    // no start-up waits.
    static void Proceed();
    // Lets that work begin if it has not, and waits until it is done. Raises EQeltError with its
    // failure (a reference file that cannot be written, a catalogue table that cannot be loaded, ...),
    // at this call and every later one; the program cannot go on then.
    void Complete();

private:
    void Release();

    int fMade = 0; // how many steps of the list are made
};
