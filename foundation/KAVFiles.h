#pragma once
// TKAVFiles: the one object that knows where every file of the system lives. The project store
// (one folder per project and version, holding the project file and every per-panel file), the
// reference tables and transforms, the template, training and sound folders and the help files are
// all named here, under the program's data folder (AppPath, ending in "/"). A session that may not
// write the project has its per-panel records named in a folder of its own (SetSessionFolderSource).
//
// Every name that becomes part of a path (project, version, panel, template, macro) is checked
// where the path is built (CheckPathName), and every built path is checked to stay below its base
// folder (CheckPathUnder); both throw EQeltError. The getters never touch the disk.
#include "foundation/PropertyType.h"

#include <QString>
#include <functional>
#include <set>
#include <memory>

class TResStrings;
struct TResStringsEnvironment;

class TKAVFiles
{
public:
    // appPath: the program's data folder; a trailing "/" is added when missing. No translation
    // object is made; the help prefix is "EN_US_".
    explicit TKAVFiles(const QString &appPath);
    // As at start-up: creates the translation object from the environment (stored in ResStrings,
    // owned here; this fixes the user-interface language), then chooses the help prefix of that
    // language, probing the environment's current directory. Throws EQeltError when the language
    // module cannot be loaded ("Cannot load library %s").
    TKAVFiles(const QString &appPath, const TResStringsEnvironment &environment);
    // Releases the translation object (clearing ResStrings when it is this one's). Whoever releases
    // the object clears KAVFiles first.
    ~TKAVFiles();
    TKAVFiles(const TKAVFiles &) = delete;
    TKAVFiles &operator=(const TKAVFiles &) = delete;

    // The data folder the running program uses: QStandardPaths AppDataLocation with a trailing "/".
    static QString DefaultAppPath();

    const QString &AppPath() const { return fAppPath; }

    // ---- Help language ----
    const QString &HelpLangPrefix() const { return fHelpLangPrefix; }
    void SetHelpLangPrefix(const QString &prefix) { fHelpLangPrefix = prefix; }
    // Chooses the prefix once at start-up: languagePrefix ("FR_CA_", ...) when its help file
    // (languagePrefix + "KAV_TOLC.CHM") exists in probeDir, else "EN_US_". The probe looks where
    // HelpFile points before AppFolder is set: the current directory.
    void ChooseHelpLangPrefix(const QString &languagePrefix, const QString &probeDir);
    // "EN_US_", "FR_CA_", "ES_CO_" or "PT_BR_"; "EN_US_" for any other value.
    static QString HelpPrefixOfLanguage(TLanguage language);
    // AppFolder + HelpLangPrefix + "KAV_TOLC.CHM".
    QString HelpFile() const;
    // AppPath + HelpLangPrefix + "KAV_TOLC_EMBED.chm::/Embedded_Topics/": the base of the context
    // topics; users put "its:" in front and append a help sub-folder, topic prefix, topic and ".HTM".
    QString EmbbedTopic() const;

    // ---- The open project ----
    // The project object installs a function answering its current version folder ("/"-terminated),
    // read afresh at every per-panel call. Per-panel names throw EQeltError while none is set or it
    // answers an empty folder.
    void SetProjectFolderSource(std::function<QString()> source) { fProjectFolder = std::move(source); }
    const std::function<QString()> &ProjectFolderSource() const { return fProjectFolder; }
    QString ProjectFolder() const;

    // ---- The files of a session that may not write the project ----
    // A role that may not save keeps what its session learns (status, history, diagnostics,
    // readings, the companions, the reports' data) out of the project: while a source is installed,
    // every per-panel file but the configuration (".XML", ".EXT") and the copy made before a read
    // (".ORG") is named in the folder the source answers for the project folder, and the version
    // folder is only read. The source may make that folder, with copies of the project's files, the
    // first time it is asked (TSessionFolder): the one way a name asked here touches the disk. None:
    // every file in the project's folder.
    using TSessionFolderSource = std::function<QString(const QString &aProjectFolder)>;
    void SetSessionFolderSource(TSessionFolderSource source)
    {
        fSessionFolder = std::move(source);
        fPanelsApart.clear();
    }
    bool HasSessionFolder() const { return bool(fSessionFolder); }
    // A panel of the current project folder whose configuration the session keeps apart as well (an
    // older panel upgraded for the session only, on copies): while a source is installed, every file
    // of that panel, its ".XML", ".EXT" and ".ORG" too, is named in the session's folder. Forgotten
    // when the source changes. aApart false takes the panel back to the project's configuration.
    void KeepPanelApart(const QString &aPanelName, bool aApart);
    // Whether a file of that name (a panel name and its extension, letter case ignored) is one a
    // session folder keeps.
    static bool IsSessionFileName(const QString &aFileName);

    // ---- Folders (each ends in "/") ----
    QString ProjectsDir() const;
    // ProjectsDir of the data folder aAppPath (with its trailing "/"), before any TKAVFiles exists.
    static QString ProjectsDirOf(const QString &aAppPath);
    QString TemplateDir() const;
    QString TrainingDir() const;
    QString SoundFolder() const;

    // ---- Project paths ----
    QString GetProjPath(const QString &aProjName) const;
    QString GetProjectVersionPath(const QString &aProjectName, const QString &aVersion) const;
    QString GetProjectFileName(const QString &aProjectName, const QString &aVersion) const;
    QString GetTemplateFileName(const QString &aTemplateName, bool PanelExtTemplate) const;
    QString GetMacroFileName(const QString &aMacroName) const;
    // Default names without a folder: a project archive and the dialer-event export.
    QString GetExportFileName(const QString &aName) const;
    QString GetCSVExportFileName(const QString &aPanelName) const;

    // ---- Per-panel files: ProjectFolder + panel name + extension ----
    QString GetPanelFileName(const QString &aPanelName) const;
    QString GetPanelExtensionFileName(const QString &aPanelName) const;
    QString GetActualPanelFileName(const QString &aPanelName) const;
    QString GetActualMapPanelFileName(const QString &aPanelName) const;
    QString GetDiagnosticPanelFileName(const QString &aPanelName) const;
    QString GetOrigPanelFileName(const QString &aPanelName) const;
    QString GetPanelHistoryFileName(const QString &aPanelName) const;
    QString GetStatusFileName(const QString &aPanelName) const;
    QString GetWalkTestFileName(const QString &aName) const;
    QString GetDeviceStatusFileName(const QString &aPanelName) const;
    QString GetDeviceSensitivityFileName(const QString &aName) const;
    QString GetDiagLoopStatusFileName(const QString &aPanelName) const;
    QString GetDiagLoopProgressFileName(const QString &aPanelName) const;
    QString GetDiagMappingErrorsFileName(const QString &aPanelName) const;
    QString GetDiagMessageCountersFileName(const QString &aPanelName) const;
    QString GetDiagAnalogStatusFileName(const QString &aPanelName) const;
    QString GetDiagDeviceStatusHistory(const QString &aPanelName) const;
    QString GetActualDeviceFileName(const QString &aPanelName) const;
    QString GetExpectedDeviceFileName(const QString &aPanelName) const;
    QString GetActualPanelUserKeyFile(const QString &aPanelName) const;
    QString GetExpectedPanelUserKeyFile(const QString &aPanelName) const;
    QString GetPanelCorrelationsFile(const QString &aPanelName) const;
    QString GetQuickReportPanelFileName(const QString &aPanelName) const;
    QString GetKAVProjectValidationFileName(const QString &aPanelName) const;

    // ---- Files in the program's data folder ----
    QString UserFileName() const;
    QString ActivityFileName() const;
    QString KAVTemplateFileName() const;
    QString ModelsFile() const;
    QString ModelsFileHLB() const;
    QString DeviceTypesFile() const;
    QString DevTypeListsFile() const;
    QString ModelAddressFile() const;
    QString ModelPropertiesFile() const;
    QString PropertyListsFile() const;
    QString PropertyTypesFile() const;
    QString PropertyValuesFile() const;
    QString InternalPointsFile() const;
    QString DeviceStateBits_LookupFile() const;
    QString DeviceStateBits_4Loop_LookupFile() const;
    QString InternalModuleTroubleBits_LookupFile() const;
    QString InternalSensorTroubleBits_LookupFile() const;
    QString InternalPoints_LookupFile() const;
    QString LoopStatus_LookupFile() const;
    QString LoopStatus_4Loop_LookupFile() const;
    QString MappingErrors_LookupFile() const;
    QString MessageCounters_LookupFile() const;
    QString SystemStatus_LookupFile() const;
    QString UnusedInternalPoints_LookupFile() const;
    QString DeviceStateBits_Lookup_FromXMLFile() const;
    QString DeviceStateBits_4Loop_Lookup_FromXMLFile() const;
    QString DeviceStatus_FromXMLFile() const;
    QString DeviceStatus_ToXMLFile() const;
    QString InternalModuleTroubleBits_Lookup_FromXMLFile() const;
    QString InternalSensorTroubleBits_Lookup_FromXMLFile() const;
    QString LoopStatus_History_FromXMLFile() const;
    QString LoopStatus_History_ToXMLFile() const;
    QString LoopStatus_Lookup_FromXMLFile() const;
    QString LoopStatus_4Loop_Lookup_FromXMLFile() const;
    QString MappingErrors_Lookup_FromXMLFile() const;
    QString MessageCounters_Lookup_FromXMLFile() const;
    QString SystemStatus_Lookup_FromXMLFile() const;
    QString ActivityTransformFile() const;
    QString ProjectTransformFile() const;
    QString UserTransformFile() const;
    QString ConvPanelTransformFile() const;
    QString PLMPanelTransformFile() const;
    QString KAVPanelTransformFile() const;
    QString DeviceTransformFile() const;
    QString KAVDiffDeviceTransformFile() const;
    QString HistoryTransformFile() const;
    QString KAVHistoryTransformFile() const;
    QString WalkTestTransformFile() const;
    QString KAVWalkTestTransformFile() const;
    QString StatusTransformFile() const;
    QString KAVSensitivityTransformFile() const;
    QString KAVDeviceStatusTransformFile() const;
    QString KAVProjectValidationFile() const;
    QString UserKeyTransformFile() const;
    QString CorrelationsTransformFile() const;

    // ---- Store operations ----
    // Creates ProjectsDir + project, then its version folder, one level each; failures are ignored
    // (ProjectsDir itself is made at start-up). Names are checked.
    void CreateNewProjFolder(const QString &aProjectName, const QString &aVersion) const;
    // Deletes a project, or one version of it, with everything below (DeleteFolderTree). Names are
    // checked. True when the folder is gone.
    bool DeleteProjectDir(const QString &aProjectName) const;
    bool DeleteProjectDir(const QString &aProjectName, const QString &aVersion) const;
    // Copies a panel's ".XML" file to another panel name in the open project folder, replacing the
    // target whole or not at all. True when the copy succeeded.
    bool DuplicatePanelFile(const QString &aPanelFileName, const QString &aNewPanelFileName) const;
    // Whether the panel exists: its ".XML" file is there. That file is written last when a panel
    // is made, so companions without it (left by an interrupted creation) are no panel.
    bool PanelFileExist(const QString &aPanelFileName) const;
    // Moves a panel's ".XML" file to the new name; false (nothing moved) when the target exists.
    // Only the ".XML" file moves; the companions are renamed with RenameFilesByPattern.
    bool RenamePanelFile(const QString &aOldPanelName, const QString &aNewPanelName) const;

private:
    QString InApp(const char *fileName) const;
    QString PanelFile(const QString &panelName, const char *extension) const;

    QString fAppPath;
    QString fHelpLangPrefix;
    std::unique_ptr<TResStrings> fResStrings;
    std::function<QString()> fProjectFolder;
    TSessionFolderSource fSessionFolder;
    std::set<QString> fPanelsApart; // project folder + panel name
};

// The file-naming object of the running program: made and released by the start-up unit
// (main/QELTStartup.h), null outside that; nothing makes one on demand. Model objects take a
// TKAVFiles & in their constructor instead of reading this; tests make their own.
extern TKAVFiles *KAVFiles;

// The longest path a file the user names may have, and the check made before such a file is saved
// (communication log, project export, CSV export). False, after the notice "You have exceeded the
// Maximum Path Length Limitation of 260." through the user prompt, when Path has 260 or more
// characters or Path without its extension has fewer than 2.
constexpr int MaxPathLength = 260;
bool CheckMaxPathLength(const QString &path);
