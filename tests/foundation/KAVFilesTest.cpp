// Store file names and store operations, on real files in a temporary data folder.
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobal.h"
#include "foundation/LanguageModule.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "support/ScriptedPrompt.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Comparing as std::string lets a failed expectation print the path as readable text.
std::string S(const QString &s)
{
    return s.toStdString();
}

using qelttest::ReadWholeFile;
using qelttest::WriteWholeFile;

// Each test works in a temporary data folder of its own. The fixture also points the global
// AppFolder there, because some names are built from that global and others from the folder given
// to the constructor. A test that changes fProject changes the open project's folder as the
// file-naming object sees it.
class KAVFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fTmp.isValid());
        // Tests append names straight to fApp, so it has to end in a slash.
        fApp = fTmp.path() + QLatin1Char('/');
        fFiles = std::make_unique<TKAVFiles>(fTmp.path()); // the trailing "/" is added
        fProject = fApp + QStringLiteral("Projects/Mall/1.0/");
        // The lambda reads fProject at the time of the call, so assigning to that member is enough
        // to switch or close the project.
        fFiles->SetProjectFolderSource([this] { return fProject; });
        // Saved before it is overwritten, so that TearDown can put it back. Otherwise later tests
        // in the same process would inherit the path of a deleted temporary folder.
        fSavedAppFolder = AppFolder;
        AppFolder = fApp;
    }
    void TearDown() override { AppFolder = fSavedAppFolder; }

    QTemporaryDir fTmp;
    QString fApp, fProject, fSavedAppFolder;
    // Declared last and therefore destroyed first, while the fixture members its folder source
    // reads still exist.
    std::unique_ptr<TKAVFiles> fFiles;
};

using PanelGetter = QString (TKAVFiles::*)(const QString &) const;
using AppGetter = QString (TKAVFiles::*)() const;

// Runs one table of member pointers through the same two checks, then changes the project folder
// to see where the getters take it from. A new per-panel getter needs a row here and an entry in
// the list of the hostile-name test below.
TEST_F(KAVFilesTest, PerPanelFilesAreProjectFolderPlusNamePlusExtension)
{
    struct Case
    {
        PanelGetter getter;
        const char *ext;
    };
    const Case cases[] = {
        {&TKAVFiles::GetPanelFileName, ".XML"},
        {&TKAVFiles::GetPanelExtensionFileName, ".EXT"},
        {&TKAVFiles::GetActualPanelFileName, ".ACT"},
        {&TKAVFiles::GetActualMapPanelFileName, ".AMP"},
        {&TKAVFiles::GetDiagnosticPanelFileName, ".DIA"},
        {&TKAVFiles::GetOrigPanelFileName, ".ORG"},
        {&TKAVFiles::GetPanelHistoryFileName, ".HST"},
        {&TKAVFiles::GetStatusFileName, ".STA"},
        {&TKAVFiles::GetWalkTestFileName, ".WAT"},
        {&TKAVFiles::GetDeviceStatusFileName, ".ADS"},
        {&TKAVFiles::GetDeviceSensitivityFileName, ".SEN"},
        {&TKAVFiles::GetDiagLoopStatusFileName, ".DLS"},
        {&TKAVFiles::GetDiagLoopProgressFileName, ".DLP"},
        {&TKAVFiles::GetDiagMappingErrorsFileName, ".DME"},
        {&TKAVFiles::GetDiagMessageCountersFileName, ".DMC"},
        {&TKAVFiles::GetDiagAnalogStatusFileName, ".DAS"},
        {&TKAVFiles::GetDiagDeviceStatusHistory, ".DSH"},
        {&TKAVFiles::GetActualDeviceFileName, ".ADV"},
        {&TKAVFiles::GetExpectedDeviceFileName, ".EDV"},
        {&TKAVFiles::GetActualPanelUserKeyFile, ".AUK"},
        {&TKAVFiles::GetExpectedPanelUserKeyFile, ".EUK"},
        {&TKAVFiles::GetPanelCorrelationsFile, ".COR"},
        {&TKAVFiles::GetQuickReportPanelFileName, ".QRP"},
        {&TKAVFiles::GetKAVProjectValidationFileName, ".VAL"},
    };
    // For ".ACT" the expected names are "Projects/Mall/1.0/Main.Hall.ACT" and
    // "Projects/Mall/1.0/.ACT" under the data folder. A getter that replaced everything after the
    // last dot would give "Main.ACT" for the first.
    for (const Case &c : cases) {
        // A dot inside a panel name stays, and the extension follows it.
        EXPECT_EQ(S((fFiles.get()->*c.getter)(QStringLiteral("Main.Hall"))),
                  S(fProject + QStringLiteral("Main.Hall") + QLatin1String(c.ext)));
        // An empty panel name gives just the extension in the project folder.
        EXPECT_EQ(S((fFiles.get()->*c.getter)(QString())), S(fProject + QLatin1String(c.ext)));
    }
    // The per-panel names follow the project object's folder as it changes.
    fProject = fApp + QStringLiteral("Training/");
    // Nothing told the object about the new folder: it asks its source again rather than keeping
    // the earlier answer.
    EXPECT_EQ(S(fFiles->GetPanelFileName(QStringLiteral("P1"))), S(fApp + QStringLiteral("Training/P1.XML")));
    // Without an open project there is no folder to put them in.
    fProject.clear();
    // An empty folder has to be an error. Simply joined, it would give "P1.XML", a path relative
    // to whatever the current directory is.
    EXPECT_THROW(fFiles->GetPanelFileName(QStringLiteral("P1")), EQeltError);
    // This object never received a folder source, which must end in the same error as a source
    // that returns an empty folder.
    TKAVFiles bare(fTmp.path());
    EXPECT_THROW(bare.GetStatusFileName(QStringLiteral("P1")), EQeltError);
}

// The names are pinned letter by letter, including odd spellings such as "InternatlPoints.XML" and
// the mix of ".XTR" and ".xtr". On a file system that distinguishes case, a tidied name would no
// longer find the existing file.
TEST_F(KAVFilesTest, FilesOfTheDataFolderKeepTheirExactNames)
{
    struct Case
    {
        AppGetter getter;
        const char *name;
    };
    // Two rows are easily confused: InternalPoints_LookupFile gives "InternalPoints_Lookup.XML",
    // while UnusedInternalPoints_LookupFile gives "InternalPoints_LookupFile.XML".
    const Case cases[] = {
        {&TKAVFiles::UserFileName, "Users.XML"},
        {&TKAVFiles::ActivityFileName, "Activity.XML"},
        {&TKAVFiles::KAVTemplateFileName, "KAVPanelTemplate.XML"},
        {&TKAVFiles::ModelsFile, "tblModels.XML"},
        {&TKAVFiles::ModelsFileHLB, "tblModelsHLB.XML"},
        {&TKAVFiles::DeviceTypesFile, "tblDeviceTypes.XML"},
        {&TKAVFiles::DevTypeListsFile, "tblDeviceTypeLists.XML"},
        {&TKAVFiles::ModelAddressFile, "tblModelAddress.XML"},
        {&TKAVFiles::ModelPropertiesFile, "tblModelProperties.XML"},
        {&TKAVFiles::PropertyListsFile, "tblPropertyLists.XML"},
        {&TKAVFiles::PropertyTypesFile, "tblPropertyTypes.XML"},
        {&TKAVFiles::PropertyValuesFile, "tblPropertyValues.XML"},
        {&TKAVFiles::InternalPointsFile, "InternatlPoints.XML"},
        {&TKAVFiles::DeviceStateBits_LookupFile, "DeviceStateBits_Lookup.XML"},
        {&TKAVFiles::DeviceStateBits_4Loop_LookupFile, "DeviceStateBits_4Loop_Lookup.XML"},
        {&TKAVFiles::InternalModuleTroubleBits_LookupFile, "InternalModuleTroubleBits_Lookup.XML"},
        {&TKAVFiles::InternalSensorTroubleBits_LookupFile, "InternalSensorTroubleBits_Lookup.XML"},
        {&TKAVFiles::InternalPoints_LookupFile, "InternalPoints_Lookup.XML"},
        {&TKAVFiles::LoopStatus_LookupFile, "LoopStatus_Lookup.XML"},
        {&TKAVFiles::LoopStatus_4Loop_LookupFile, "LoopStatus_4Loop_Lookup.XML"},
        {&TKAVFiles::MappingErrors_LookupFile, "MappingErrors_Lookup.XML"},
        {&TKAVFiles::MessageCounters_LookupFile, "MessageCounters_Lookup.XML"},
        {&TKAVFiles::SystemStatus_LookupFile, "SystemStatus_Lookup.XML"},
        {&TKAVFiles::UnusedInternalPoints_LookupFile, "InternalPoints_LookupFile.XML"},
        {&TKAVFiles::DeviceStateBits_Lookup_FromXMLFile, "DeviceStateBits_Lookup_FromXML.XTR"},
        {&TKAVFiles::DeviceStateBits_4Loop_Lookup_FromXMLFile, "DeviceStateBits_4Loop_Lookup_FromXML.XTR"},
        {&TKAVFiles::DeviceStatus_FromXMLFile, "DeviceStatus_FromXML.XTR"},
        {&TKAVFiles::DeviceStatus_ToXMLFile, "DeviceStatus_ToXML.XTR"},
        {&TKAVFiles::InternalModuleTroubleBits_Lookup_FromXMLFile, "InternalModuleTroubleBits_Lookup_FromXML.XTR"},
        {&TKAVFiles::InternalSensorTroubleBits_Lookup_FromXMLFile, "InternalSensorTroubleBits_Lookup_FromXML.XTR"},
        {&TKAVFiles::LoopStatus_History_FromXMLFile, "LoopStatus_History_FromXML.XTR"},
        {&TKAVFiles::LoopStatus_History_ToXMLFile, "LoopStatus_History_ToXML.XTR"},
        {&TKAVFiles::LoopStatus_Lookup_FromXMLFile, "LoopStatus_Lookup_FromXML.XTR"},
        {&TKAVFiles::LoopStatus_4Loop_Lookup_FromXMLFile, "LoopStatus_4Loop_Lookup_FromXML.XTR"},
        {&TKAVFiles::MappingErrors_Lookup_FromXMLFile, "MappingErrors_Lookup_FromXML.XTR"},
        {&TKAVFiles::MessageCounters_Lookup_FromXMLFile, "MessageCounters_Lookup_FromXML.XTR"},
        {&TKAVFiles::SystemStatus_Lookup_FromXMLFile, "SystemStatus_Lookup_FromXML.XTR"},
        {&TKAVFiles::ActivityTransformFile, "Activity.xtr"},
        {&TKAVFiles::ProjectTransformFile, "Project.xtr"},
        {&TKAVFiles::UserTransformFile, "User.xtr"},
        {&TKAVFiles::ConvPanelTransformFile, "ConvPanel.xtr"},
        {&TKAVFiles::PLMPanelTransformFile, "PLMPanel.xtr"},
        {&TKAVFiles::KAVPanelTransformFile, "KAVPanel.xtr"},
        {&TKAVFiles::DeviceTransformFile, "Device.xtr"},
        {&TKAVFiles::KAVDiffDeviceTransformFile, "Device.xtr"}, // the same file under two names
        {&TKAVFiles::HistoryTransformFile, "History.xtr"},
        {&TKAVFiles::KAVHistoryTransformFile, "HistoryKAV.xtr"},
        {&TKAVFiles::WalkTestTransformFile, "WalkTest.xtr"},
        {&TKAVFiles::KAVWalkTestTransformFile, "WalkTestKAV.xtr"},
        {&TKAVFiles::StatusTransformFile, "PanelStatus.xtr"},
        {&TKAVFiles::KAVSensitivityTransformFile, "SensitivityKAV.xtr"},
        {&TKAVFiles::KAVDeviceStatusTransformFile, "DeviceStatusKAV.xtr"},
        {&TKAVFiles::KAVProjectValidationFile, "ProjectValidationKAV.xtr"},
        {&TKAVFiles::UserKeyTransformFile, "UserKeys.xtr"},
        {&TKAVFiles::CorrelationsTransformFile, "Correlations.xtr"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(S((fFiles.get()->*c.getter)()), S(fApp + QLatin1String(c.name)));
}

TEST_F(KAVFilesTest, FoldersAndProjectPaths)
{
    // The constructor was given the folder without its final slash, so this also shows that the
    // slash is added.
    EXPECT_EQ(S(fFiles->AppPath()), S(fApp));
    // Folder getters return a trailing slash, which lets callers append a name directly, as other
    // tests here do with ProjectsDir.
    EXPECT_EQ(S(fFiles->ProjectsDir()), S(fApp + "Projects/"));
    EXPECT_EQ(S(fFiles->TemplateDir()), S(fApp + "Template/"));
    EXPECT_EQ(S(fFiles->TrainingDir()), S(fApp + "Training/"));
    EXPECT_EQ(S(fFiles->SoundFolder()), S(fApp + "Sound/"));
    EXPECT_EQ(S(fFiles->GetProjPath("P1")), S(fApp + "Projects/P1/"));
    EXPECT_EQ(S(fFiles->GetProjectVersionPath("P1", "1.0")), S(fApp + "Projects/P1/1.0/"));
    EXPECT_EQ(S(fFiles->GetProjectFileName("P1", "1.0")), S(fApp + "Projects/P1/1.0/Project.XML"));
    // The flag selects the extension: true gives ".EXT" and false gives ".XML" for the same
    // template name.
    EXPECT_EQ(S(fFiles->GetTemplateFileName("Office", true)), S(fApp + "Template/Office.EXT"));
    EXPECT_EQ(S(fFiles->GetTemplateFileName("Office", false)), S(fApp + "Template/Office.XML"));
    EXPECT_EQ(S(fFiles->GetMacroFileName("Intro")), S(fApp + "Training/Intro.MAC"));
    // The two export names come back without any folder, unlike the other names in this test, so
    // the place to write them must come from elsewhere.
    EXPECT_EQ(S(fFiles->GetExportFileName("Mall")), "Mall.KAV");
    EXPECT_EQ(S(fFiles->GetCSVExportFileName("P1")), "P1.CSV");
}

TEST_F(KAVFilesTest, HelpPrefixIsChosenByTheFileInTheProbeFolder)
{
    QTemporaryDir cwd;
    // French run, help file only in the data folder, not where the probe looks: English for the run.
    WriteWholeFile(fApp + "FR_CA_KAV_TOLC.CHM", "help");
    // The probe looks for the requested prefix plus "KAV_TOLC.CHM" in the folder passed second.
    // That folder is still empty, so the copy in the data folder does not count.
    fFiles->ChooseHelpLangPrefix(QStringLiteral("FR_CA_"), cwd.path());
    EXPECT_EQ(S(fFiles->HelpLangPrefix()), "EN_US_");
    // With the file where the probe looks, French.
    WriteWholeFile(cwd.filePath("FR_CA_KAV_TOLC.CHM"), "help");
    // The arguments are the same as before and only the file is new. The disk is looked at on each
    // call, and an earlier fall back to English does not stick.
    fFiles->ChooseHelpLangPrefix(QStringLiteral("FR_CA_"), cwd.path());
    EXPECT_EQ(S(fFiles->HelpLangPrefix()), "FR_CA_");
    // The probe folder decides only the prefix. The path itself is built on the data folder, even
    // though the file was found elsewhere.
    EXPECT_EQ(S(fFiles->HelpFile()), S(fApp + "FR_CA_KAV_TOLC.CHM"));
    EXPECT_EQ(S(fFiles->EmbbedTopic()), S(fApp + "FR_CA_KAV_TOLC_EMBED.chm::/Embedded_Topics/"));
    // An English run keeps "EN_US_" whether or not its help file exists.
    fFiles->ChooseHelpLangPrefix(QStringLiteral("EN_US_"), cwd.path());
    // No English help file was written to either folder, so a probe applied to this prefix as well
    // would have nothing to find.
    EXPECT_EQ(S(fFiles->HelpLangPrefix()), "EN_US_");
    // HelpFile follows AppFolder; EmbbedTopic is complete before AppFolder is set.
    AppFolder.clear();
    // An empty global leaves just the bare file name, whereas the topic path on the next line
    // still starts with the folder given to the constructor.
    EXPECT_EQ(S(fFiles->HelpFile()), "EN_US_KAV_TOLC.CHM");
    EXPECT_EQ(S(fFiles->EmbbedTopic()), S(fApp + "EN_US_KAV_TOLC_EMBED.chm::/Embedded_Topics/"));
}

// The environment of a start-up in the given locale, with a two-entry string table.
TResStringsEnvironment StartUp(const QLocale &locale, const QString &cwd)
{
    TResStringsEnvironment env;
    // The locale is captured by value, because callers pass temporaries that are gone when the
    // function object is called later.
    env.Locale = [locale] { return locale; };
    env.ProgramFile = QStringLiteral("/opt/qelt/bin/qelt");
    env.CurrentDir = cwd;
    // The French module written in the test below has its two texts in this same order, so
    // "Conversion Error" corresponds to "Erreur de conversion".
    env.EnglishTable = QStringList{QStringLiteral("Zone"), QStringLiteral("Conversion Error")};
    return env;
}

// Walks through start-ups in turn: English, French without its module, French with the module but
// no help file at the probe, and French with both. Each object lives in a scope of its own, since
// the global ResStrings exists only as long as the object that made it.
TEST_F(KAVFilesTest, CreationMakesTheTranslationObjectAndFixesTheHelpLanguage)
{
    // The global must be empty at the start, or the later checks for creation and release would
    // prove nothing.
    ASSERT_EQ(ResStrings, nullptr);
    QTemporaryDir cwd;
    const QLocale french(QLocale::French, QLocale::Canada);
    {
        // English: no module needed, English help whether or not its file exists.
        TKAVFiles english(fApp, StartUp(QLocale(QLocale::English, QLocale::UnitedStates), cwd.path()));
        ASSERT_NE(ResStrings, nullptr);
        EXPECT_EQ(ResStrings->Language(), EN_US);
        EXPECT_EQ(S(english.HelpLangPrefix()), "EN_US_");
    }
    EXPECT_EQ(ResStrings, nullptr); // released with the file-naming object

    // French without its module in the current directory: start-up stops.
    try {
        // The current directory is still empty, so loading "qelt.FRC" from it fails and the
        // constructor throws.
        TKAVFiles failed(fApp, StartUp(french, cwd.path()));
        FAIL() << "created without the language module";
    } catch (const EQeltError &e) {
        // The text carries the full path that was tried, so the user can see where the module was
        // expected.
        EXPECT_EQ(S(e.Message()), S(QStringLiteral("Cannot load library ") + cwd.filePath("qelt.FRC")));
    }
    // The destructor of an object whose constructor threw never runs, so the translation object
    // has to be released without relying on it.
    EXPECT_EQ(ResStrings, nullptr);

    WriteWholeFile(cwd.filePath("qelt.FRC"),
                   EncodeLanguageModule({QStringLiteral("Zone"), QStringLiteral("Erreur de conversion")}));
    WriteWholeFile(fApp + "FR_CA_KAV_TOLC.CHM", "help in the data folder only");
    {
        // The module is now found while the help file is not, which shows that program language
        // and help language are settled separately: French texts with English help.
        TKAVFiles frenchFiles(fApp, StartUp(french, cwd.path()));
        EXPECT_EQ(ResStrings->Language(), FR_CA);
        EXPECT_EQ(S(frenchFiles.HelpLangPrefix()), "EN_US_"); // the probe looks in the current directory
        // Resource texts of the global routines follow the language.
        EXPECT_EQ(S(DateTimeTextToLocal(QStringLiteral("abc"))), "Erreur de conversion");
    }
    WriteWholeFile(cwd.filePath("FR_CA_KAV_TOLC.CHM"), "help");
    {
        // Only the help file in the current directory was added since the last start-up, so it
        // alone accounts for the change to French help.
        TKAVFiles frenchFiles(fApp, StartUp(french, cwd.path()));
        EXPECT_EQ(S(frenchFiles.HelpLangPrefix()), "FR_CA_");
    }
    EXPECT_EQ(ResStrings, nullptr);
    EXPECT_EQ(S(TKAVFiles::HelpPrefixOfLanguage(ES_CO)), "ES_CO_");
    EXPECT_EQ(S(TKAVFiles::HelpPrefixOfLanguage(PT_BR)), "PT_BR_");
    // The value 9 has no prefix of its own here and falls back to English instead of giving an
    // empty prefix.
    EXPECT_EQ(S(TKAVFiles::HelpPrefixOfLanguage(TLanguage(9))), "EN_US_");
}

// Covers three ways a delete could reach too far: a project whose name begins with another's, a
// sibling version, and a link to a folder outside the store.
TEST_F(KAVFilesTest, ProjectFoldersAreMadeAndDeletedWithoutTouchingNeighbours)
{
    // The projects folder has to exist beforehand, because CreateNewProjFolder adds the project
    // and version levels but not their parent, as the last check of this test shows.
    ASSERT_TRUE(QDir().mkpath(fFiles->ProjectsDir()));
    fFiles->CreateNewProjFolder("P1", "1.0");
    fFiles->CreateNewProjFolder("P1", "2.0");
    // "P10" starts with "P1", so a delete that matched by the beginning of the name would take
    // this project as well.
    fFiles->CreateNewProjFolder("P10", "1.0");
    fFiles->CreateNewProjFolder("P1", "1.0"); // already there: fine
    WriteWholeFile(fFiles->GetProjectFileName("P1", "1.0"), "v1");
    WriteWholeFile(fFiles->GetProjectFileName("P10", "1.0"), "other");
    EXPECT_TRUE(QFileInfo(fFiles->GetProjectVersionPath("P1", "2.0")).isDir());

    // With a version given, only that version folder goes. The project folder and version 2.0 must
    // stay.
    EXPECT_TRUE(fFiles->DeleteProjectDir("P1", "1.0"));
    EXPECT_FALSE(QFileInfo::exists(fFiles->GetProjectVersionPath("P1", "1.0")));
    EXPECT_TRUE(QFileInfo(fFiles->GetProjectVersionPath("P1", "2.0")).isDir());

    // Without a version the whole project folder goes, together with the remaining version 2.0.
    EXPECT_TRUE(fFiles->DeleteProjectDir("P1"));
    EXPECT_FALSE(QFileInfo::exists(fFiles->GetProjPath("P1")));
    EXPECT_EQ(ReadWholeFile(fFiles->GetProjectFileName("P10", "1.0")), "other");

    // A project or version folder that is a link to a folder elsewhere: the link goes, never what
    // it points at.
    WriteWholeFile(fApp + "elsewhere/precious.XML", "keep");
    // The first argument is the target and the second the link. One link takes the place of a
    // project, the next that of a version inside P10, since each level is deleted by a different
    // call.
    ASSERT_TRUE(QFile::link(fApp + "elsewhere", fFiles->ProjectsDir() + "Linked"));
    ASSERT_TRUE(QFile::link(fApp + "elsewhere", fFiles->GetProjPath("P10") + "2.0"));
    EXPECT_TRUE(fFiles->DeleteProjectDir("P10", "2.0"));
    EXPECT_TRUE(fFiles->DeleteProjectDir("Linked"));
    // isSymLink looks at the link itself, so a link left behind would be noticed even if its
    // target had been removed.
    EXPECT_FALSE(QFileInfo(fFiles->ProjectsDir() + "Linked").isSymLink());
    EXPECT_FALSE(QFileInfo(fFiles->GetProjPath("P10") + "2.0").isSymLink());
    EXPECT_EQ(ReadWholeFile(fApp + "elsewhere/precious.XML"), "keep");
    EXPECT_EQ(ReadWholeFile(fFiles->GetProjectFileName("P10", "1.0")), "other");

    // One level at a time: without the project folder no version folder appears.
    TKAVFiles elsewhere(fApp + "nowhere");
    // The parent folder is absent, and the call neither creates it nor throws.
    elsewhere.CreateNewProjFolder("P1", "1.0");
    EXPECT_FALSE(QFileInfo::exists(fApp + "nowhere"));
}

// Copying and renaming treat an existing target differently: DuplicatePanelFile replaces it, while
// RenamePanelFile refuses. Both report failure through their result, not through an exception.
TEST_F(KAVFilesTest, PanelFileOperations)
{
    ASSERT_TRUE(QDir().mkpath(fProject));
    WriteWholeFile(fFiles->GetPanelFileName("P1"), "panel one");
    WriteWholeFile(fFiles->GetPanelFileName("P2"), "panel two");
    EXPECT_TRUE(fFiles->PanelFileExist("P1"));
    EXPECT_FALSE(fFiles->PanelFileExist("P3"));

    EXPECT_TRUE(fFiles->DuplicatePanelFile("P1", "P3"));
    EXPECT_EQ(ReadWholeFile(fFiles->GetPanelFileName("P3")), "panel one");
    // P3 exists from the copy above. QFile::copy alone refuses an existing target, so replacing it
    // is behaviour that a simpler implementation would lose.
    EXPECT_TRUE(fFiles->DuplicatePanelFile("P2", "P3")); // overwrites
    EXPECT_EQ(ReadWholeFile(fFiles->GetPanelFileName("P3")), "panel two");
    EXPECT_FALSE(fFiles->DuplicatePanelFile("Missing", "P4"));
    // A failed copy must not leave an empty or partial target, which would pass for a panel file
    // later.
    EXPECT_FALSE(fFiles->PanelFileExist("P4"));

    // Renaming onto an existing panel file fails and leaves both.
    EXPECT_FALSE(fFiles->RenamePanelFile("P1", "P2"));
    EXPECT_EQ(ReadWholeFile(fFiles->GetPanelFileName("P1")), "panel one");
    EXPECT_EQ(ReadWholeFile(fFiles->GetPanelFileName("P2")), "panel two");
    // A second file of the same panel, written to see whether the rename touches it.
    WriteWholeFile(fFiles->GetActualPanelFileName("P1"), "actual");
    EXPECT_TRUE(fFiles->RenamePanelFile("P1", "Lobby"));
    EXPECT_EQ(ReadWholeFile(fFiles->GetPanelFileName("Lobby")), "panel one");
    EXPECT_FALSE(fFiles->PanelFileExist("P1"));
    EXPECT_EQ(ReadWholeFile(fFiles->GetActualPanelFileName("P1")), "actual"); // only the ".XML" moves
}

TEST(CheckMaxPathLength, LimitAndMessage)
{
    // Collects the messages shown to the user, so the test can count them and needs nobody to
    // dismiss them.
    TScriptedPrompt prompt;
    const QString dir = QStringLiteral("/data/");
    // Builds a path of exactly the requested length: for 259, the 6 characters of "/data/", 249
    // letters and the 4 of ".log".
    auto withLength = [&](int total) { return dir + QString(total - dir.size() - 4, QLatin1Char('a')) + ".log"; };
    // 259 is the longest length accepted. The 260 named in the message is itself already too long.
    EXPECT_TRUE(CheckMaxPathLength(withLength(259)));
    EXPECT_TRUE(prompt.Informed.isEmpty());
    EXPECT_FALSE(CheckMaxPathLength(withLength(260)));
    EXPECT_FALSE(CheckMaxPathLength(QStringLiteral("a.log"))); // name part of one character
    // Together with the line above this fixes the shortest name accepted before an extension: one
    // character is refused, two pass.
    EXPECT_TRUE(CheckMaxPathLength(QStringLiteral("ab.log")));
    EXPECT_TRUE(CheckMaxPathLength(QStringLiteral("/d.x/a"))); // the dot of a folder is no extension
    // Two messages match the two refusals, the path of 260 characters and "a.log". The assertion
    // also guards the access to the first entry below.
    ASSERT_EQ(prompt.Informed.size(), 2);
    EXPECT_EQ(S(prompt.Informed.at(0)), "You have exceeded the Maximum Path Length Limitation of 260.");
}

// Every operation that builds a path from a name, with the name in each position it can take.
TEST_F(KAVFilesTest, HostileNamesAreRefusedByEveryPathBuildingOperation)
{
    ASSERT_TRUE(QDir().mkpath(fProject));
    WriteWholeFile(fFiles->GetPanelFileName("P1"), "panel");
    // DeleteProjectDir("../x"), for example, would resolve "Projects/../x/" to this very folder
    // and remove the file.
    WriteWholeFile(fApp + "x/keep.XML", "outside the store"); // what "../x" and similar would reach
    WriteWholeFile(fApp + "Projects/x.XML", "beside the project folder");

    // Calling through a const reference also makes the compiler confirm that creating, deleting
    // and renaming are const members.
    const TKAVFiles &f = *fFiles;
    const QString folder = fProject;
    using Op = std::function<void(const QString &)>;
    // Each entry puts the tested name in one position and harmless names such as "Mall", "1.0" or
    // "P1" in the others, so an exception can only be due to that position. Results are dropped
    // because only the exception matters. A new operation that builds a path from a name belongs
    // in this list.
    std::vector<std::pair<const char *, Op>> ops = {
        {"GetProjPath", [&](const QString &n) { f.GetProjPath(n); }},
        {"GetProjectVersionPath/project", [&](const QString &n) { f.GetProjectVersionPath(n, "1.0"); }},
        {"GetProjectVersionPath/version", [&](const QString &n) { f.GetProjectVersionPath("Mall", n); }},
        {"GetProjectFileName/project", [&](const QString &n) { f.GetProjectFileName(n, "1.0"); }},
        {"GetProjectFileName/version", [&](const QString &n) { f.GetProjectFileName("Mall", n); }},
        {"GetTemplateFileName/XML", [&](const QString &n) { f.GetTemplateFileName(n, false); }},
        {"GetTemplateFileName/EXT", [&](const QString &n) { f.GetTemplateFileName(n, true); }},
        {"GetMacroFileName", [&](const QString &n) { f.GetMacroFileName(n); }},
        {"GetExportFileName", [&](const QString &n) { f.GetExportFileName(n); }},
        {"GetCSVExportFileName", [&](const QString &n) { f.GetCSVExportFileName(n); }},
        {"CreateNewProjFolder/project", [&](const QString &n) { f.CreateNewProjFolder(n, "1.0"); }},
        {"CreateNewProjFolder/version", [&](const QString &n) { f.CreateNewProjFolder("Mall", n); }},
        {"DeleteProjectDir", [&](const QString &n) { f.DeleteProjectDir(n); }},
        {"DeleteProjectDir/project", [&](const QString &n) { f.DeleteProjectDir(n, "1.0"); }},
        {"DeleteProjectDir/version", [&](const QString &n) { f.DeleteProjectDir("Mall", n); }},
        {"DuplicatePanelFile/source", [&](const QString &n) { f.DuplicatePanelFile(n, "P9"); }},
        {"DuplicatePanelFile/target", [&](const QString &n) { f.DuplicatePanelFile("P1", n); }},
        {"PanelFileExist", [&](const QString &n) { f.PanelFileExist(n); }},
        {"RenamePanelFile/old", [&](const QString &n) { f.RenamePanelFile(n, "P9"); }},
        {"RenamePanelFile/new", [&](const QString &n) { f.RenamePanelFile("P1", n); }},
        {"RenameFilesByPattern/old", [&](const QString &n) { RenameFilesByPattern(folder, n, "P9"); }},
        {"RenameFilesByPattern/new", [&](const QString &n) { RenameFilesByPattern(folder, "P1", n); }},
        {"DeleteFilesByPattern", [&](const QString &n) { DeleteFilesByPattern(folder, n); }},
    };
    const PanelGetter panelGetters[] = {
        &TKAVFiles::GetPanelFileName,
        &TKAVFiles::GetPanelExtensionFileName,
        &TKAVFiles::GetActualPanelFileName,
        &TKAVFiles::GetActualMapPanelFileName,
        &TKAVFiles::GetDiagnosticPanelFileName,
        &TKAVFiles::GetOrigPanelFileName,
        &TKAVFiles::GetPanelHistoryFileName,
        &TKAVFiles::GetStatusFileName,
        &TKAVFiles::GetWalkTestFileName,
        &TKAVFiles::GetDeviceStatusFileName,
        &TKAVFiles::GetDeviceSensitivityFileName,
        &TKAVFiles::GetDiagLoopStatusFileName,
        &TKAVFiles::GetDiagLoopProgressFileName,
        &TKAVFiles::GetDiagMappingErrorsFileName,
        &TKAVFiles::GetDiagMessageCountersFileName,
        &TKAVFiles::GetDiagAnalogStatusFileName,
        &TKAVFiles::GetDiagDeviceStatusHistory,
        &TKAVFiles::GetActualDeviceFileName,
        &TKAVFiles::GetExpectedDeviceFileName,
        &TKAVFiles::GetActualPanelUserKeyFile,
        &TKAVFiles::GetExpectedPanelUserKeyFile,
        &TKAVFiles::GetPanelCorrelationsFile,
        &TKAVFiles::GetQuickReportPanelFileName,
        &TKAVFiles::GetKAVProjectValidationFileName,
    };
    // The getter is captured by value because the loop variable is gone when the operation runs.
    // The file-naming object outlives the list and can be captured by reference.
    for (PanelGetter g : panelGetters)
        ops.push_back({"per-panel getter", [&f, g](const QString &n) { (f.*g)(n); }});

    // The names cover path separators of both kinds, the dot folders, wildcards, blanks at either
    // end and a line break. "P?" matters to the pattern routines, where it would match "P1". The
    // empty name is left out because the per-panel getters accept it.
    const char *const hostile[] = {"../x", "*", "a/b", "..", ".", "..\\x", "x/../..", " P1", "P1 ", "P?", "a\nb"};
    // Every operation meets every name. The per-panel getters share one label, so a failure among
    // them shows the name but not which getter it was.
    for (const auto &[what, op] : ops)
        for (const char *name : hostile)
            EXPECT_THROW(op(QString::fromLatin1(name)), EQeltError) << what << " with \"" << name << "\"";

    // Nothing outside, and nothing inside, was touched.
    EXPECT_EQ(ReadWholeFile(fApp + "x/keep.XML"), "outside the store");
    EXPECT_EQ(ReadWholeFile(fApp + "Projects/x.XML"), "beside the project folder");
    EXPECT_EQ(ReadWholeFile(fFiles->GetPanelFileName("P1")), "panel");
    // The exact listing also rules out new files, such as a "P9.XML" left by a copy or rename that
    // went ahead.
    EXPECT_EQ(QDir(fProject).entryList(QDir::Files), QStringList{"P1.XML"});
}

} // namespace
