// The start-up unit: every global object made in order and released at shut-down, and a failed
// step that leaves the globals as they were.
#include "main/QELTStartup.h"

#include "devices/DefaultDevicesComponent.h"
#include "devices/PropDevice.h"
#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "foundation/ProjectWriteGate.h"
#include "foundation/QELTGlobal.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/QeltError.h"
#include "foundation/RegIniComponent.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "foundation/XMLTemplates.h"
#include "property_model/PropertyComPort.h"
#include "property_model/PropertyProject.h"
#include "property_model/StatusComponent.h"
#include "support/ErrorOf.h"
#include "support/ScriptedPrompt.h"
#include "support/TestFiles.h"
#include "users/StoreTemp.h"
#include "users/UserComponent.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class Startup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        SetUserPrompt(nullptr); // before start-up: the headless prompt (fPrompt puts its own back)
    }

    // The edition named by programName, a data folder not yet made, a settings file of the test's
    // own and the language of locale (a French one needs a language module in the current folder).
    TStartupEnvironment Environment(const QString &programName, const QLocale &locale)
    {
        TStartupEnvironment env;
        env.ProgramFile = QStringLiteral("/opt/qelt/bin/") + programName;
        env.DataFolder = fDir.filePath(QStringLiteral("data"));
        env.SettingsFile = fDir.filePath(QStringLiteral("settings.ini"));
        env.QELTIniFile = fDir.filePath(QStringLiteral("QELT.INI"));
        env.ExecutableFile = QCoreApplication::applicationFilePath();
        env.Language.Locale = [locale] { return locale; };
        env.Language.ProgramFile = env.ProgramFile;
        env.Language.CurrentDir = fDir.path();
        env.Prompt = &fPrompt;
        return env;
    }

    // Every global object is absent and every global value is as before start-up.
    void ExpectNoGlobals(TChannel channelBefore)
    {
        EXPECT_EQ(DefaultDevices, nullptr);
        EXPECT_EQ(PropProject, nullptr);
        EXPECT_EQ(DisplayMsg, nullptr);
        EXPECT_EQ(BasePropertyList, nullptr);
        EXPECT_EQ(Status, nullptr);
        EXPECT_TRUE(InstallKey().isEmpty());
        EXPECT_EQ(KAVFiles, nullptr);
        EXPECT_EQ(ResStrings, nullptr);
        EXPECT_TRUE(AppFolder.isEmpty());
        EXPECT_EQ(PropComPort, nullptr);
        EXPECT_EQ(RegIniObj, nullptr);
        EXPECT_EQ(CurrentChannel, channelBefore);
        EXPECT_EQ(SetUserPrompt(nullptr), nullptr) << "the prompt of before start-up is not back";
        EXPECT_FALSE(ProjectWriteGateState().Set) << "the projects' gate is left set";
    }

    // The eleven files of the catalogue and the internal points in the started program's folder.
    static QStringList CatalogueFiles()
    {
        const TKAVFiles &f = *KAVFiles;
        return {
            f.ModelsFile(),         f.ModelsFileHLB(),      f.ModelAddressFile(),         f.ModelPropertiesFile(),
            f.DeviceTypesFile(),    f.DevTypeListsFile(),   f.PropertyTypesFile(),        f.PropertyListsFile(),
            f.PropertyValuesFile(), f.InternalPointsFile(), f.InternalPoints_LookupFile()};
    }

    QTemporaryDir fDir;
    TScriptedPrompt fPrompt;
};

TEST_F(Startup, EveryGlobalIsMadeInOrderAndReleasedAtShutDown)
{
    const TChannel before = CurrentChannel;
    {
        TQELTStartup globals(Environment("PVN-TOLC", QLocale(QLocale::English, QLocale::UnitedStates)));
        EXPECT_EQ(&UserPrompt(), static_cast<TUserPrompt *>(&fPrompt));
        EXPECT_EQ(CurrentChannel, KAV_DRL);
        ASSERT_NE(RegIniObj, nullptr);
        EXPECT_EQ(RegIniObj->UserSettingsSection(), "Settings/PVNTOLC");
        EXPECT_EQ(RegIniObj->SettingsFile(), fDir.filePath("settings.ini"));
        ASSERT_NE(PropComPort, nullptr);
        EXPECT_EQ(PropComPort->QELTIni().FileName(), fDir.filePath("QELT.INI"));
        EXPECT_EQ(AppFolder, fDir.filePath("data") + "/");
        EXPECT_TRUE(QFileInfo(AppFolder).isDir());
        ASSERT_NE(KAVFiles, nullptr);
        EXPECT_EQ(KAVFiles->AppPath(), AppFolder);
        EXPECT_NE(ResStrings, nullptr);
        EXPECT_EQ(GetCurrentLanguage(), EN_US);
        EXPECT_EQ(InstallKey().size(), 32);
        EXPECT_TRUE(QFileInfo::exists(AppFolder + kInstallIdFileName));
        EXPECT_NE(BasePropertyList, nullptr);
        EXPECT_NE(DisplayMsg, nullptr);
        // The user store hashes passwords with the system's count of iterations.
        ASSERT_NE(Users, nullptr);
        EXPECT_TRUE(Users->GetHashedValue(QStringLiteral("Fire#Alarm7"))
                        .startsWith(QStringLiteral("pbkdf2$%1$").arg(kDefaultPasswordIterations)));
        ASSERT_NE(Status, nullptr);
        EXPECT_FALSE(Status->XMLStatus());
        ASSERT_NE(PropProject, nullptr);
        EXPECT_EQ(PropProject->Name(), "Project");

        // The project's Folder is where the file-naming object puts every panel file.
        EXPECT_THROW(KAVFiles->GetPanelFileName("P1"), EQeltError);
        const QString version = KAVFiles->GetProjectVersionPath("Mall", "01_00_00");
        PropProject->SetFolder(version);
        EXPECT_EQ(KAVFiles->GetActualPanelFileName("P1"), version + "P1.ACT");

        // Nothing of the projects changes before a role is known: the projects' gate is closed.
        ASSERT_TRUE(QDir().mkpath(version));
        EXPECT_FALSE(WriteTextFile(version + "Project.XML", GetNewProjectXML("Mall", "01_00_00")));
        EXPECT_FALSE(QFileInfo::exists(version + "Project.XML"));
        // A role that may save logs on (the main window opens the gate).
        SetProjectWriteGate(KAVFiles->ProjectsDir(), true);

        // The project object informs through the prompt start-up was given.
        TPropRegion region(*PropProject);
        ASSERT_TRUE(WriteTextFile(version + "Project.XML", GetNewProjectXML("Mall", "01_00_00")));
        ASSERT_TRUE(PropProject->OpenProject(version + "Project.XML"));
        ASSERT_TRUE(PropProject->AddRegion(0, "North"));
        region.SetItemName("");
        EXPECT_EQ(fPrompt.Informed, QStringList{"Region cannot be blank"});

        CurrentProjectName = "Mall";
        HelpSubFolder = "KAV/";

        // The addressable edition's catalogue, loaded from the files start-up wrote beside the rest.
        globals.Complete();
        ASSERT_NE(DefaultDevices, nullptr);
        EXPECT_EQ(DefaultDevices->Channel(), KAV_DRL);
        EXPECT_EQ(DefaultDevices->MarketPlace(), US);
        ASSERT_NE(DefaultDevices->GetDefaultDevice(KOVA_VQ11), nullptr);
        EXPECT_EQ(DefaultDevices->GetDefaultDevice(QYX_VQ23), nullptr); // the other brand
        for (const QString &file : CatalogueFiles())
            EXPECT_GT(QFileInfo(file).size(), 0) << file.toStdString();
    }
    ExpectNoGlobals(before);
    EXPECT_TRUE(CurrentProjectName.isEmpty());
    EXPECT_TRUE(HelpSubFolder.isEmpty());
}

TEST_F(Startup, AFailedStepReleasesWhatTheStepsBeforeItMade)
{
    const TChannel before = CurrentChannel;
    // A French run without its language module stops start-up after the data folder was made.
    try {
        const TQELTStartup globals(Environment("QYX-TOLC", QLocale(QLocale::French, QLocale::Canada)));
        ADD_FAILURE() << "start-up went through without the language module";
    } catch (const EQeltError &e) {
        EXPECT_TRUE(e.Message().startsWith("Cannot load library ")) << e.Message().toStdString();
    }
    ExpectNoGlobals(before);

    // A data folder that cannot be made: a file stands where it would go.
    TStartupEnvironment env = Environment("QYX-TOLC", QLocale(QLocale::English, QLocale::UnitedStates));
    env.DataFolder = fDir.filePath("taken");
    ASSERT_TRUE(WriteTextFile(env.DataFolder, "x"));
    EXPECT_THROW(TQELTStartup{env}, EQeltError);
    ExpectNoGlobals(before);
}

// The conventional editions neither write the catalogue nor load it; an addressable edition whose
// catalogue cannot be loaded starts, but cannot go on past Complete(), which says why every time.
TEST_F(Startup, TheCatalogueBelongsToTheAddressableEditions)
{
    const TChannel before = CurrentChannel;
    {
        TQELTStartup globals(Environment("Halvorn", QLocale(QLocale::English, QLocale::UnitedStates)));
        globals.Complete();
        EXPECT_EQ(CurrentChannel, ZMB);
        EXPECT_EQ(DefaultDevices, nullptr);
        for (const QString &file : CatalogueFiles())
            EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
        EXPECT_TRUE(QFileInfo::exists(KAVFiles->PLMPanelTransformFile())) << "the report transformations";
    }
    ExpectNoGlobals(before);

    // Without a program file's date nothing is written, and loading the tables then fails.
    TStartupEnvironment env = Environment("QYX-TOLC", QLocale(QLocale::English, QLocale::UnitedStates));
    env.ExecutableFile.clear();
    env.DataFolder = fDir.filePath(QStringLiteral("empty"));
    {
        TQELTStartup globals(env);
        for (int call = 0; call < 2; ++call) {
            try {
                globals.Complete();
                ADD_FAILURE() << "start-up went through without the catalogue";
            } catch (const EQeltError &e) {
                EXPECT_TRUE(e.Message().contains("tblModels.XML")) << e.Message().toStdString();
            }
        }
    }
    ExpectNoGlobals(before);

    // A catalogue table that cannot be written (a folder stands in its place): a start-up that never
    // asked goes away cleanly all the same.
    env = Environment("QYX-TOLC", QLocale(QLocale::English, QLocale::UnitedStates));
    env.DataFolder = fDir.filePath(QStringLiteral("blocked"));
    ASSERT_TRUE(QDir().mkpath(env.DataFolder + "/tblDeviceTypes.XML"));
    {
        const TQELTStartup globals(env);
    }
    ExpectNoGlobals(before);
}

// A data folder, "Install.ID" and the settings file left at 0755 and 0644 by an earlier build are
// their owner's alone once the program has started; the projects' folders, hidden ones too, once a
// role that may change the projects has logged on (nothing of the projects changes before a role is
// known: the start-up used to set them while the logon stood). A link below the data folder, and what
// it points at, keep their modes.
TEST_F(Startup, AnExistingDataFolderIsMadeTheOwnersAlone)
{
    TStartupEnvironment env = Environment("Halvorn", QLocale(QLocale::English, QLocale::UnitedStates));
    const QString data = env.DataFolder;
    QTemporaryDir outside;
    for (const char *folder : {"", "/Projects", "/Projects/Mall", "/Projects/Mall/01_00_00",
                               "/Projects/Mall/.new-Ab12Cd", "/Template", "/Uploaded"})
        ASSERT_TRUE(QDir().mkpath(data + folder)) << folder;
    ASSERT_TRUE(WriteTextFile(data + "/Install.ID", "0123456789abcdef0123456789abcdef"));
    ASSERT_TRUE(WriteTextFile(data + "/Projects/Mall/01_00_00/Project.XML", "<Project/>"));
    ASSERT_TRUE(WriteTextFile(env.SettingsFile, "[Settings]\nDebug=0\n"));
    ASSERT_TRUE(QFile::link(outside.path(), data + "/Projects/Linked"));
    const struct
    {
        QString path;
        mode_t before, started, loggedOn; // once started, once a role that may change the projects logged on
    } cases[] = {
        {data, 0755, 0700, 0700},
        {data + "/Projects", 0755, 0755, 0700},
        {data + "/Projects/Mall", 0755, 0755, 0700},
        {data + "/Projects/Mall/01_00_00", 0755, 0755, 0700},
        {data + "/Projects/Mall/.new-Ab12Cd", 0755, 0755, 0700},
        {data + "/Template", 0755, 0700, 0700},
        {data + "/Uploaded", 0755, 0700, 0700},
        {data + "/Install.ID", 0644, 0600, 0600},
        {env.SettingsFile, 0644, 0600, 0600},
        {data + "/Projects/Mall/01_00_00/Project.XML", 0644, 0644, 0644}, // in a private folder
        {outside.path(), 0755, 0755, 0755},
    };
    for (const auto &c : cases)
        ASSERT_EQ(::chmod(QFile::encodeName(c.path).constData(), c.before), 0) << c.path.toStdString();
    {
        const TQELTStartup globals(env);
        EXPECT_EQ(InstallKey(), MD5Hex("0123456789abcdef0123456789abcdef").toLatin1()) << "the identifier is kept";
        for (const auto &c : cases)
            EXPECT_EQ(qelttest::FileMode(c.path), c.started) << "started: " << c.path.toStdString();
        // Asked of the gate: a role that may not change the projects sets nothing.
        QString reason;
        EXPECT_FALSE(MakeFolderTreePrivate(KAVFiles->ProjectsDir(), reason));
        EXPECT_TRUE(reason.endsWith(ProjectWriteRefusalReason())) << reason.toStdString();
        for (const auto &c : cases)
            EXPECT_EQ(qelttest::FileMode(c.path), c.started)
                << "a role that may not change the projects: " << c.path.toStdString();
        // What the main window does at the logon of a role that may change the projects.
        SetProjectWriteGate(KAVFiles->ProjectsDir(), true);
        EXPECT_TRUE(MakeFolderTreePrivate(KAVFiles->ProjectsDir(), reason)) << reason.toStdString();
        for (const auto &c : cases)
            EXPECT_EQ(qelttest::FileMode(c.path), c.loggedOn) << "logged on: " << c.path.toStdString();
    }
}

// A start-up after interrupted changes: what they left in the data folder goes, by the program's own
// temporary names only (StoreCleanupTest has every case; an import cut short before it moved anything
// into its project leaves only its folder there); what they left of the projects stays until a role
// that may change them logs on (the main window then cleans it up): nothing of the projects changes
// before a role is known. A settings file that does not parse is kept aside, said once, and
// the program starts with the defaults.
TEST_F(Startup, LeftoversGoAndADamagedSettingsFileIsKeptAsideAndToldOnce)
{
    const TStartupEnvironment env = Environment("Halvorn", QLocale(QLocale::English, QLocale::UnitedStates));
    const QString data = env.DataFolder;
    qelttest::WriteWholeFile(data + "/.import-Ab12Cd/project/01_00_00/Project.XML", "cut short");
    qelttest::WriteWholeFile(data + "/Projects/.new-Zz99Yy/01_00_00/Project.XML", "cut short");
    qelttest::WriteWholeFile(data + "/Projects/Plant/.deleted-Qq11Ww/Project.XML", "cut short");
    qelttest::WriteWholeFile(data + "/Projects/Plant/01_00_00/.P1.XML~Ab12Cd", "cut short");
    qelttest::WriteWholeFile(data + "/Projects/Plant/01_00_00/P1.XML", "kept");
    qelttest::WriteWholeFile(data + "/Projects/Plant/01_00_00/Notes.import-Ab12Cd", "kept");
    qelttest::WriteWholeFile(data + "/.Activity.XML~Ab12Cd", "cut short");
    qelttest::WriteWholeFile(env.SettingsFile, "[Settings\nDebug=1\n");
    const auto leftovers = [&data] {
        QStringList left;
        QDirIterator it(data, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            if (const QString path = it.next(); path.contains("/."))
                left << path.mid(data.size());
        left.sort();
        return left;
    };
    const QStringList ofTheProjects = [&] {
        QStringList all = leftovers();
        all.removeOne("/.Activity.XML~Ab12Cd");
        for (const QString &path : all.filter(QRegularExpression("^/\\.import-")))
            all.removeOne(path);
        return all;
    }();
    ASSERT_TRUE(ofTheProjects.contains("/Projects/.new-Zz99Yy"));
    {
        const TQELTStartup globals(env);
        EXPECT_EQ(fPrompt.Warned,
                  QStringList{
                      QStringLiteral("The settings file \"%1\" is damaged and cannot be read. It has been kept "
                                     "as \"%1.damaged\"; the program starts with the default settings.")
                          .arg(env.SettingsFile)});
        EXPECT_FALSE(RegIniObj->Debug());
        EXPECT_EQ(qelttest::ReadWholeFile(env.SettingsFile + ".damaged"), "[Settings\nDebug=1\n");
        EXPECT_EQ(leftovers(), ofTheProjects) << "before a role is known";
        // A role that may change the projects has logged on.
        SetProjectWriteGate(KAVFiles->ProjectsDir(), true);
        EXPECT_EQ(CleanUpProjects(*KAVFiles).Failed, QStringList{});
    }
    EXPECT_EQ(leftovers(), QStringList{}) << "the program's own leftovers";
    EXPECT_EQ(qelttest::ReadWholeFile(data + "/Projects/Plant/01_00_00/P1.XML"), "kept");
    EXPECT_EQ(qelttest::ReadWholeFile(data + "/Projects/Plant/01_00_00/Notes.import-Ab12Cd"), "kept");

    // Told once: the next start finds nothing damaged.
    fPrompt.Warned.clear();
    const TQELTStartup again(env);
    EXPECT_TRUE(fPrompt.Warned.isEmpty());
}

// A settings file that is a named pipe would hold the start-up for ever at its first read: the
// start-up ends with its name and kind, and nothing it made is left.
TEST_F(Startup, ASettingsFileThatIsANamedPipeEndsTheStartUpWithItsName)
{
    const TChannel before = CurrentChannel;
    const TStartupEnvironment env = Environment("QYX-TOLC", QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_EQ(::mkfifo(QFile::encodeName(env.SettingsFile).constData(), 0600), 0);
    EXPECT_EQ(qelttest::ErrorText([&] { const TQELTStartup globals(env); }),
              "The settings file \"" + env.SettingsFile.toStdString()
                  + "\" is a named pipe, not a regular file. The program cannot start.");
    ExpectNoGlobals(before);
}

TEST_F(Startup, OneStartUpAtATime)
{
    const TQELTStartup globals(Environment("QYX-TOLC", QLocale(QLocale::English, QLocale::UnitedStates)));
    TPropProject *const project = PropProject;
    EXPECT_THROW(TQELTStartup{Environment("PVN-TOLC", QLocale::c())}, EQeltError);
    EXPECT_EQ(PropProject, project);
    EXPECT_EQ(CurrentChannel, KAV_QYX);
}

} // namespace
