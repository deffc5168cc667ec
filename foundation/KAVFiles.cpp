/*
 * Builds the path of each file the program keeps by joining a base folder ending in "/", a name
 * and a fixed extension. Names that come from outside pass CheckPathName before they are joined,
 * and a path built on a folder then passes CheckPathUnder. Per-panel names all go through
 * PanelFile, which asks the project folder source on each call and may move the file to the
 * session folder. The store operations at the end work on paths from these same getters, so a bad
 * name throws before the disk is touched. The object also publishes the translation object in the
 * global ResStrings and takes it back when destroyed.
 */
#include "foundation/KAVFiles.h"

#include "foundation/ProjectWriteGate.h"
#include "foundation/QELTGlobal.h"
#include "foundation/QeltError.h"
#include "foundation/SafeWrite.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

TKAVFiles *KAVFiles = nullptr;

namespace {

// ---- Folder names below the data folder ----
const char *const kProjectsFolder = "Projects/";
const char *const kTemplateFolder = "Template/";
const char *const kTrainingFolder = "Training/";
// Unlike the folder names above, this one has no "/", so SoundFolder adds it.
const char *const kSoundFolder = "Sound";

// ---- Fixed file names and extensions (letter case as the system has always written them) ----
const char *const kProjectFile = "Project.XML";
const char *const kHelpFile = "KAV_TOLC.CHM";
// The part after "::" is a place inside the compiled help file, so a path built from this cannot
// be tested with QFileInfo.
const char *const kEmbeddedHelp = "KAV_TOLC_EMBED.chm::/Embedded_Topics/";
const char *const kEnglishHelpPrefix = "EN_US_";

const char *const kExtXML = ".XML";
const char *const kExtEXT = ".EXT";
const char *const kExtMacro = ".MAC";
const char *const kExtExport = ".KAV";
const char *const kExtCSV = ".CSV";

struct THelpPrefix
{
    TLanguage Language;
    const char *Prefix;
};
// HelpPrefixOfLanguage searches by language value, so the order of rows is free. A language
// without a row gets the English prefix.
constexpr THelpPrefix kHelpPrefixes[] = {
    {EN_US, "EN_US_"},
    {FR_CA, "FR_CA_"},
    {ES_CO, "ES_CO_"},
    {PT_BR, "PT_BR_"},
};

const char *const kNoProjectText = "No project is open: the panel files have no folder.";
// A resource text: translated, then its "%d" filled in.
const char *const kMaxPathText = "You have exceeded the Maximum Path Length Limitation of %d.";

// Adds the "/" only when it is missing, so applying it twice does no harm: "C:/Data" and
// "C:/Data/" both give "C:/Data/". An empty folder gives "/".
QString Slashed(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

// The base folder gets its "/" here once, which lets the other members append names to fAppPath
// without a separator. No project source is set yet, so per-panel getters throw until
// SetProjectFolderSource is called.
TKAVFiles::TKAVFiles(const QString &appPath)
    : fAppPath(Slashed(appPath)), fHelpLangPrefix(QLatin1String(kEnglishHelpPrefix))
{}

// Because the other constructor has already completed, an exception from this body still runs the
// destructor, which clears ResStrings if it had been set. The translation object must exist before
// the help prefix is chosen, since its language decides the prefix.
TKAVFiles::TKAVFiles(const QString &appPath, const TResStringsEnvironment &environment) : TKAVFiles(appPath)
{
    fResStrings = std::make_unique<TResStrings>(environment);
    ResStrings = fResStrings.get();
    ChooseHelpLangPrefix(HelpPrefixOfLanguage(fResStrings->Language()), environment.CurrentDir);
}

TKAVFiles::~TKAVFiles()
{
    // Runs before fResStrings is destroyed, so the global does not keep a dangling pointer. An
    // object that made no translation object holds null here and leaves another one's ResStrings
    // alone.
    if (ResStrings == fResStrings.get())
        ResStrings = nullptr;
}

QString TKAVFiles::HelpPrefixOfLanguage(TLanguage language)
{
    for (const THelpPrefix &p : kHelpPrefixes)
        if (p.Language == language)
            return QString::fromLatin1(p.Prefix);
    return QString::fromLatin1(kEnglishHelpPrefix);
}

// Only names the folder; writableLocation does not create it. Qt derives the location from the
// organization and application names, so these have to be set before the call.
QString TKAVFiles::DefaultAppPath()
{
    return Slashed(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void TKAVFiles::ChooseHelpLangPrefix(const QString &languagePrefix, const QString &probeDir)
{
    // QDir::filePath puts in the separator, so probeDir needs no trailing "/".
    const QString probe = QDir(probeDir).filePath(languagePrefix + QLatin1String(kHelpFile));
    fHelpLangPrefix = QFileInfo::exists(probe) ? languagePrefix : QString::fromLatin1(kEnglishHelpPrefix);
}

// Starts from the global AppFolder, not from fAppPath as the embedded topics do. No separator is
// added, so AppFolder must end in "/" or be empty, which leaves a name relative to the current
// directory.
QString TKAVFiles::HelpFile() const
{
    return AppFolder + fHelpLangPrefix + QLatin1String(kHelpFile);
}

QString TKAVFiles::EmbbedTopic() const
{
    return fAppPath + fHelpLangPrefix + QLatin1String(kEmbeddedHelp);
}

// A missing source and an empty answer end in the same exception; otherwise a panel name would
// become a path relative to the current directory. The answer is used as it comes, so the source
// must end it with "/": "P/V1" and panel "A" would run together as "P/V1A".
QString TKAVFiles::ProjectFolder() const
{
    const QString folder = fProjectFolder ? fProjectFolder() : QString();
    if (folder.isEmpty())
        throw EQeltError(QString::fromLatin1(kNoProjectText));
    return folder;
}

QString TKAVFiles::ProjectsDir() const
{
    return fAppPath + QLatin1String(kProjectsFolder);
}
// Takes a raw folder from the caller, so it has to add the "/" that fAppPath already has.
QString TKAVFiles::ProjectsDirOf(const QString &aAppPath)
{
    return Slashed(aAppPath) + QLatin1String(kProjectsFolder);
}
QString TKAVFiles::TemplateDir() const
{
    return fAppPath + QLatin1String(kTemplateFolder);
}
QString TKAVFiles::TrainingDir() const
{
    return fAppPath + QLatin1String(kTrainingFolder);
}
QString TKAVFiles::SoundFolder() const
{
    return fAppPath + QLatin1String(kSoundFolder) + QLatin1Char('/');
}

// The name is checked alone first, then the joined path is checked against its base. Project
// "Bank" gives AppPath + "Projects/Bank/".
QString TKAVFiles::GetProjPath(const QString &aProjName) const
{
    CheckPathName(aProjName, TPathNameKind::pnProject);
    const QString path = ProjectsDir() + aProjName + QLatin1Char('/');
    CheckPathUnder(path, ProjectsDir());
    return path;
}

// Checks the version here and leaves the project name to GetProjPath. Project "Bank" with version
// "V1" gives AppPath + "Projects/Bank/V1/".
QString TKAVFiles::GetProjectVersionPath(const QString &aProjectName, const QString &aVersion) const
{
    CheckPathName(aVersion, TPathNameKind::pnVersion);
    const QString path = GetProjPath(aProjectName) + aVersion + QLatin1Char('/');
    CheckPathUnder(path, ProjectsDir());
    return path;
}

QString TKAVFiles::GetProjectFileName(const QString &aProjectName, const QString &aVersion) const
{
    return GetProjectVersionPath(aProjectName, aVersion) + QLatin1String(kProjectFile);
}

// One template name can stand for two files: PanelExtTemplate picks ".EXT" for the extension part,
// otherwise ".XML".
QString TKAVFiles::GetTemplateFileName(const QString &aTemplateName, bool PanelExtTemplate) const
{
    CheckPathName(aTemplateName, TPathNameKind::pnTemplate);
    const QString path = TemplateDir() + aTemplateName + QLatin1String(PanelExtTemplate ? kExtEXT : kExtXML);
    CheckPathUnder(path, TemplateDir());
    return path;
}

QString TKAVFiles::GetMacroFileName(const QString &aMacroName) const
{
    CheckPathName(aMacroName, TPathNameKind::pnMacro);
    const QString path = TrainingDir() + aMacroName + QLatin1String(kExtMacro);
    CheckPathUnder(path, TrainingDir());
    return path;
}

// The result has no folder, so there is no base to check it against; the caller joins it to a
// folder of its choice.
QString TKAVFiles::GetExportFileName(const QString &aName) const
{
    CheckPathName(aName, TPathNameKind::pnProject);
    return aName + QLatin1String(kExtExport);
}

QString TKAVFiles::GetCSVExportFileName(const QString &aPanelName) const
{
    CheckPathName(aPanelName, TPathNameKind::pnPanel);
    return aPanelName + QLatin1String(kExtCSV);
}

namespace {

// The per-panel files that are the project's own in every session: the configuration and its
// extension, and the copy before a conventional read (a role that may not save keeps that one in a
// scratch folder of the read's own).
constexpr const char *kProjectOnlyExts[] = {kPanelFileExt, kPanelExtensionFileExt, ".ORG"};

// Takes the extension with its dot. Case is ignored so that ".xml" counts as the configuration
// just as ".XML" does.
bool IsProjectOnly(const QString &aExtension)
{
    for (const char *ext : kProjectOnlyExts)
        if (aExtension.compare(QLatin1String(ext), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

bool TKAVFiles::IsSessionFileName(const QString &aFileName)
{
    // The last dot starts the extension, so "Panel.1.HST" is judged by ".HST" and accepted. A name
    // without a dot (-1) or with nothing before it (0), such as ".HST", is refused, and so is
    // "Panel.XML". Any extension outside kProjectOnlyExts counts as a session file.
    const qsizetype dot = aFileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 && !IsProjectOnly(aFileName.mid(dot));
}

void TKAVFiles::KeepPanelApart(const QString &aPanelName, bool aApart)
{
    CheckPathName(aPanelName, TPathNameKind::pnPanel);
    // The key has to be built exactly as PanelFile looks it up: project folder, then panel name,
    // letter case included. The folder in it keeps a panel of the same name in another project
    // unaffected. Install the session source first, because SetSessionFolderSource empties the
    // set.
    const QString key = ProjectFolder() + aPanelName;
    if (aApart)
        fPanelsApart.insert(key);
    else
        fPanelsApart.erase(key);
}

QString TKAVFiles::PanelFile(const QString &panelName, const char *extension) const
{
    CheckPathName(panelName, TPathNameKind::pnPanel);
    QString folder = ProjectFolder();
    // The lookup in fPanelsApart needs the project folder, so it happens before folder is
    // replaced. With a source answering "/tmp/s", panel "P1" gets "/tmp/s/P1.HST" for its history,
    // while "P1.XML" stays in the project folder unless P1 is kept apart. The source is asked
    // again for each redirected name.
    if (fSessionFolder
        && (!IsProjectOnly(QString::fromLatin1(extension)) || fPanelsApart.count(folder + panelName) != 0))
        folder = Slashed(fSessionFolder(folder));
    const QString path = folder + panelName + QLatin1String(extension);
    // Checked against the folder finally chosen, which may be the session's.
    CheckPathUnder(path, folder);
    return path;
}

// One line per per-panel file: the getter and its extension.
#define QELT_PANEL_FILE(getter, arg, ext) \
    QString TKAVFiles::getter(const QString &arg) const \
    { \
        return PanelFile(arg, ext); \
    }
// The extension also decides the folder. A new one goes to the session folder while a source is
// installed, unless it is added to kProjectOnlyExts.
QELT_PANEL_FILE(GetPanelFileName, aPanelName, kPanelFileExt)
QELT_PANEL_FILE(GetPanelExtensionFileName, aPanelName, kPanelExtensionFileExt)
QELT_PANEL_FILE(GetActualPanelFileName, aPanelName, kActualPanelFileExt)
QELT_PANEL_FILE(GetActualMapPanelFileName, aPanelName, kActualMapPanelFileExt)
QELT_PANEL_FILE(GetDiagnosticPanelFileName, aPanelName, kDiagnosticPanelFileExt)
QELT_PANEL_FILE(GetOrigPanelFileName, aPanelName, ".ORG")
QELT_PANEL_FILE(GetPanelHistoryFileName, aPanelName, ".HST")
QELT_PANEL_FILE(GetStatusFileName, aPanelName, ".STA")
QELT_PANEL_FILE(GetWalkTestFileName, aName, ".WAT")
QELT_PANEL_FILE(GetDeviceStatusFileName, aPanelName, ".ADS")
QELT_PANEL_FILE(GetDeviceSensitivityFileName, aName, ".SEN")
QELT_PANEL_FILE(GetDiagLoopStatusFileName, aPanelName, ".DLS")
QELT_PANEL_FILE(GetDiagLoopProgressFileName, aPanelName, ".DLP")
QELT_PANEL_FILE(GetDiagMappingErrorsFileName, aPanelName, ".DME")
QELT_PANEL_FILE(GetDiagMessageCountersFileName, aPanelName, ".DMC")
QELT_PANEL_FILE(GetDiagAnalogStatusFileName, aPanelName, ".DAS")
QELT_PANEL_FILE(GetDiagDeviceStatusHistory, aPanelName, ".DSH")
QELT_PANEL_FILE(GetActualDeviceFileName, aPanelName, ".ADV")
QELT_PANEL_FILE(GetExpectedDeviceFileName, aPanelName, ".EDV")
QELT_PANEL_FILE(GetActualPanelUserKeyFile, aPanelName, ".AUK")
QELT_PANEL_FILE(GetExpectedPanelUserKeyFile, aPanelName, ".EUK")
QELT_PANEL_FILE(GetPanelCorrelationsFile, aPanelName, ".COR")
QELT_PANEL_FILE(GetQuickReportPanelFileName, aPanelName, ".QRP")
QELT_PANEL_FILE(GetKAVProjectValidationFileName, aPanelName, ".VAL")
#undef QELT_PANEL_FILE

QString TKAVFiles::InApp(const char *fileName) const
{
    // The names passed in are fixed literals of the table below, so they skip the checks made on
    // outside names.
    return fAppPath + QLatin1String(fileName);
}

// One line per file of the data folder: the property and its file name.
#define QELT_APP_FILE(getter, name) \
    QString TKAVFiles::getter() const \
    { \
        return InApp(name); \
    }
// DeviceTransformFile and KAVDiffDeviceTransformFile both name "Device.xtr", so replacing that
// file affects both uses. Letter case differs between entries (".XTR" and ".xtr") and matters on a
// case-sensitive file system.
QELT_APP_FILE(UserFileName, "Users.XML")
QELT_APP_FILE(ActivityFileName, "Activity.XML")
QELT_APP_FILE(KAVTemplateFileName, "KAVPanelTemplate.XML")
QELT_APP_FILE(ModelsFile, "tblModels.XML")
QELT_APP_FILE(ModelsFileHLB, "tblModelsHLB.XML")
QELT_APP_FILE(DeviceTypesFile, "tblDeviceTypes.XML")
QELT_APP_FILE(DevTypeListsFile, "tblDeviceTypeLists.XML")
QELT_APP_FILE(ModelAddressFile, "tblModelAddress.XML")
QELT_APP_FILE(ModelPropertiesFile, "tblModelProperties.XML")
QELT_APP_FILE(PropertyListsFile, "tblPropertyLists.XML")
QELT_APP_FILE(PropertyTypesFile, "tblPropertyTypes.XML")
QELT_APP_FILE(PropertyValuesFile, "tblPropertyValues.XML")
QELT_APP_FILE(InternalPointsFile, "InternatlPoints.XML")
QELT_APP_FILE(DeviceStateBits_LookupFile, "DeviceStateBits_Lookup.XML")
QELT_APP_FILE(DeviceStateBits_4Loop_LookupFile, "DeviceStateBits_4Loop_Lookup.XML")
QELT_APP_FILE(InternalModuleTroubleBits_LookupFile, "InternalModuleTroubleBits_Lookup.XML")
QELT_APP_FILE(InternalSensorTroubleBits_LookupFile, "InternalSensorTroubleBits_Lookup.XML")
QELT_APP_FILE(InternalPoints_LookupFile, "InternalPoints_Lookup.XML")
QELT_APP_FILE(LoopStatus_LookupFile, "LoopStatus_Lookup.XML")
QELT_APP_FILE(LoopStatus_4Loop_LookupFile, "LoopStatus_4Loop_Lookup.XML")
QELT_APP_FILE(MappingErrors_LookupFile, "MappingErrors_Lookup.XML")
QELT_APP_FILE(MessageCounters_LookupFile, "MessageCounters_Lookup.XML")
QELT_APP_FILE(SystemStatus_LookupFile, "SystemStatus_Lookup.XML")
QELT_APP_FILE(UnusedInternalPoints_LookupFile, "InternalPoints_LookupFile.XML")
QELT_APP_FILE(DeviceStateBits_Lookup_FromXMLFile, "DeviceStateBits_Lookup_FromXML.XTR")
QELT_APP_FILE(DeviceStateBits_4Loop_Lookup_FromXMLFile, "DeviceStateBits_4Loop_Lookup_FromXML.XTR")
QELT_APP_FILE(DeviceStatus_FromXMLFile, "DeviceStatus_FromXML.XTR")
QELT_APP_FILE(DeviceStatus_ToXMLFile, "DeviceStatus_ToXML.XTR")
QELT_APP_FILE(InternalModuleTroubleBits_Lookup_FromXMLFile, "InternalModuleTroubleBits_Lookup_FromXML.XTR")
QELT_APP_FILE(InternalSensorTroubleBits_Lookup_FromXMLFile, "InternalSensorTroubleBits_Lookup_FromXML.XTR")
QELT_APP_FILE(LoopStatus_History_FromXMLFile, "LoopStatus_History_FromXML.XTR")
QELT_APP_FILE(LoopStatus_History_ToXMLFile, "LoopStatus_History_ToXML.XTR")
QELT_APP_FILE(LoopStatus_Lookup_FromXMLFile, "LoopStatus_Lookup_FromXML.XTR")
QELT_APP_FILE(LoopStatus_4Loop_Lookup_FromXMLFile, "LoopStatus_4Loop_Lookup_FromXML.XTR")
QELT_APP_FILE(MappingErrors_Lookup_FromXMLFile, "MappingErrors_Lookup_FromXML.XTR")
QELT_APP_FILE(MessageCounters_Lookup_FromXMLFile, "MessageCounters_Lookup_FromXML.XTR")
QELT_APP_FILE(SystemStatus_Lookup_FromXMLFile, "SystemStatus_Lookup_FromXML.XTR")
QELT_APP_FILE(ActivityTransformFile, "Activity.xtr")
QELT_APP_FILE(ProjectTransformFile, "Project.xtr")
QELT_APP_FILE(UserTransformFile, "User.xtr")
QELT_APP_FILE(ConvPanelTransformFile, "ConvPanel.xtr")
QELT_APP_FILE(PLMPanelTransformFile, "PLMPanel.xtr")
QELT_APP_FILE(KAVPanelTransformFile, "KAVPanel.xtr")
QELT_APP_FILE(DeviceTransformFile, "Device.xtr")
QELT_APP_FILE(KAVDiffDeviceTransformFile, "Device.xtr")
QELT_APP_FILE(HistoryTransformFile, "History.xtr")
QELT_APP_FILE(KAVHistoryTransformFile, "HistoryKAV.xtr")
QELT_APP_FILE(WalkTestTransformFile, "WalkTest.xtr")
QELT_APP_FILE(KAVWalkTestTransformFile, "WalkTestKAV.xtr")
QELT_APP_FILE(StatusTransformFile, "PanelStatus.xtr")
QELT_APP_FILE(KAVSensitivityTransformFile, "SensitivityKAV.xtr")
QELT_APP_FILE(KAVDeviceStatusTransformFile, "DeviceStatusKAV.xtr")
QELT_APP_FILE(KAVProjectValidationFile, "ProjectValidationKAV.xtr")
QELT_APP_FILE(UserKeyTransformFile, "UserKeys.xtr")
QELT_APP_FILE(CorrelationsTransformFile, "Correlations.xtr")
#undef QELT_APP_FILE

void TKAVFiles::CreateNewProjFolder(const QString &aProjectName, const QString &aVersion) const
{
    // Both paths are built before anything is created, so a bad version name throws without
    // leaving an empty project folder behind.
    const QString project = GetProjPath(aProjectName);
    const QString version = GetProjectVersionPath(aProjectName, aVersion);
    // One level each, readable by the owner only as every level of the data folder; an existing
    // folder is fine.
    constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // When the gate refuses, the method returns without a sign to the caller, who has to look for
    // the folder to know the outcome.
    if (!MayChangeInProjects(version))
        return;
    // The project folder must come first, since mkdir makes one level and fails when the parent is
    // missing. Its false result for an existing folder is ignored, which lets a second version be
    // added to a project.
    QDir().mkdir(project, ownerOnly);
    QDir().mkdir(version, ownerOnly);
}

bool TKAVFiles::DeleteProjectDir(const QString &aProjectName) const
{
    return DeleteFolderTree(GetProjPath(aProjectName));
}

// Removes the one version folder; the project folder and its other versions stay.
bool TKAVFiles::DeleteProjectDir(const QString &aProjectName, const QString &aVersion) const
{
    return DeleteFolderTree(GetProjectVersionPath(aProjectName, aVersion));
}

bool TKAVFiles::DuplicatePanelFile(const QString &aPanelFileName, const QString &aNewPanelFileName) const
{
    // Both names are resolved before the file is opened, so a bad target name throws early. An
    // existing target is not tested for and gets replaced.
    const QString source = GetPanelFileName(aPanelFileName);
    const QString target = GetPanelFileName(aNewPanelFileName);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = in.readAll();
    // readAll returns what it could read and reports no failure itself. Without this test a partly
    // read panel would be written out as a complete copy.
    if (in.error() != QFileDevice::NoError)
        return false;
    QString error;
    // The error text is dropped, so the caller learns only that the copy failed.
    return SafeWriteFile(target, data, error);
}

bool TKAVFiles::PanelFileExist(const QString &aPanelFileName) const
{
    // Goes through PanelFile, so a panel kept apart is looked for in the session folder.
    return QFileInfo::exists(PanelFile(aPanelFileName, kPanelFileExt));
}

bool TKAVFiles::RenamePanelFile(const QString &aOldPanelName, const QString &aNewPanelName) const
{
    const QString source = PanelFile(aOldPanelName, kPanelFileExt);
    const QString target = PanelFile(aNewPanelName, kPanelFileExt);
    // Nothing here tests for an existing target; that refusal comes from RenameStoreFile.
    return RenameStoreFile(source, target);
}

bool CheckMaxPathLength(const QString &path)
{
    // The extension is the last "." of the file-name part and what follows it.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A dot before the last "/" belongs to a folder: in "/a.b/file" the dot is at 2 and the slash
    // at 4, so the whole length of 9 counts. In "x.KAV" the dot at 1 comes after slash -1, which
    // leaves one character and fails. An empty path fails too.
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype namePartLength = dot > slash ? dot : path.size();
    if (path.size() >= MaxPathLength || namePartLength < 2) {
        // A path of 259 characters passes and one of 260 does not; a too short path gets this same
        // notice. The number goes in after translation because the text is looked up with its "%d"
        // still in place.
        UserPrompt().Inform(TranslateText(QString::fromLatin1(kMaxPathText))
                                .replace(QLatin1String("%d"), QString::number(MaxPathLength)));
        return false;
    }
    return true;
}
