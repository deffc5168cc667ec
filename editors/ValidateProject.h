#pragma once
// Project validation: the checks of an addressable panel's cause-and-effect configuration before a
// write and on Validate Project. TValidateProject writes its findings (".VAL", see
// ProjectValidationXML.h) next to the panel's files, one Record per reported object under its first
// finding; ValidateProjectPanel shows the validation report when there are findings, and
// CanWriteToPanel is the write gate built on it.
//
// Findings (ErrorType: object, message after the subject text):
//   0 alarm device  "does not activate any signaling output. (See correlations)"
//   1 alarm device  "is not assigned to an alarm zone. (See zones)"
//   2 alarm device  "does not activate a signaling output or is not assigned to an alarm zone."
//   3 zone          "has devices, but does not activate any signaling output. (See correlations)"
//   4 output        "is not activated by any alarm device. (See correlations)"
//   5 output        "is not activated by any alarm zone. (See correlations)"
//   6 output        "is not activated by any alarm device or alarm zone. (See correlations)"
//   7 configured    "is configured but not installed."
//   8 installed     "is installed but not configured."
//   9 correlation   (a user key disables what cannot be disabled; one at most)
//  10 IP account    "has matching Primary and Secondary IP and Port Configurations."
//
// Validation rewrites the panel's correlation texts without leading zeros (the document changes and
// is marked dirty). It never raises for a finding: every problem becomes a Record.
#include "editors/ProjectValidationXML.h"
#include "property_model/PropertyType.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QObject;
class TKAVFiles;
class TKAVPanel;
class TPropBase;
class TPropDevice;
class TPropRelation;
class TPropUserKey;
class TUserPrompt;

class TValidateProject
{
public:
    // aChannel picks how configured and installed devices are matched: by address in KAV_QYX and
    // KAV_WRT, by serial number in KAV_NRV and KAV_DRL.
    TValidateProject(const TKAVFiles &aFiles, TChannel aChannel);
    ~TValidateProject();
    TValidateProject(const TValidateProject &) = delete;
    TValidateProject &operator=(const TValidateProject &) = delete;

    // Points at the panel's ".VAL" file: loaded (a missing file, or one that does not parse, starts
    // from the empty document; LoadError says why a file was not read) and emptied in memory. Nothing
    // is written here. False without a panel.
    bool SetKAVPanel(TKAVPanel *aPanel);
    // The panel of installed devices (the loop-mapping result), or none.
    void SetKAVActualPanel(TKAVPanel *aPanel) { fActual = aPanel; }

    // Runs the checks and saves the result file, only when its bytes change: the same findings as
    // last time leave the file as it was, its time included. False when it cannot be saved
    // (LastError).
    bool Validate();
    int ErrorCount() const;
    const IXMLProjectValidationType &Result() const { return fResult; }
    // The IP accounts of finding 10, comma-separated.
    const QString &DuplicateReceiverAccounts() const { return fDuplicateReceiverAccounts; }
    const QString &FileName() const { return fFileName; }
    const QString &LoadError() const { return fLoadError; }
    const QString &LastError() const { return fLastError; }

private:
    void PrepareLists();
    void AddFinding(int aType, QObject *aObject, const QString &aSubject);
    bool ActivatesSignalingOutput(TPropRelation &aDevice) const;
    bool ActivatedByAlarmDevice(TPropRelation &aOutput) const;
    bool ActivatedByAlarmZone(TPropRelation &aOutput) const;
    TPropBase *ZoneOf(TPropDevice &aDevice) const;
    bool IsValidAlarmZone(TPropBase *aZone) const;
    void CheckAlarmDevicesActivateOutput();
    void CheckAlarmDevicesInZones();
    void CheckAlarmDevicesOutputOrZone();
    void CheckDeviceZones();
    void CheckOutputsByAlarmDevices();
    void CheckOutputsByAlarmZones();
    void CheckOutputsByDevicesOrZones();
    void CheckConfiguredInstalled();
    void CheckInstalledConfigured();
    void CheckUserKeyCorrelations();
    void CheckIPAccountReceivers();
    TPropDevice *Match(TKAVPanel &aIn, int aLoop, TPropDevice &aDevice) const;
    QString OutputSubject(TPropRelation &aOutput) const;

    const TKAVFiles &fFiles;
    TChannel fChannel;
    IXMLProjectValidationType fResult;
    TKAVPanel *fPanel = nullptr;
    TKAVPanel *fActual = nullptr;
    QString fFileName;
    QList<QObject *> fErrorsList;
    QList<TPropDevice *> fAlarmTypeDevicesList;
    QList<TPropRelation *> fSignalingOutputDevicesList;
    QList<TPropBase *> fValidAlarmZonesList;
    std::vector<std::unique_ptr<TPropDevice>> fGarbageCollector;
    QString fDuplicateReceiverAccounts;
    QString fLoadError;
    QString fLastError;
};

// Whether correlation number aCorrelation may not be disabled by user key aKey: a relay- or
// sounder-based detector drives it, or one of the common panel events feeds it. False without a
// panel or for a key whose function is not ufDisable.
bool CannotDisableCorrelation(int aCorrelation, TPropUserKey *aKey, TKAVPanel *aPanel);

struct TValidationContext
{
    const TKAVFiles &Files;
    TUserPrompt &Prompt;
    TChannel Channel;
};

// False for no panel. Validates; True without findings; with findings shows the validation report
// (the panel's ShowProjectValidationReport) and returns False. aDuplicates (optional) takes the IP
// accounts of finding 10.
bool ValidateProjectPanel(TKAVPanel *aPanel, TKAVPanel *aInstalled, const TValidationContext &aContext,
                          QString *aDuplicates = nullptr);
// The write gate: True without findings; with findings Canada refuses (its two-line notice), any
// other marketplace asks whether to go on; then, with duplicate receiver accounts, a second question.
bool CanWriteToPanel(TKAVPanel *aPanel, TKAVPanel *aInstalled, const TValidationContext &aContext);
