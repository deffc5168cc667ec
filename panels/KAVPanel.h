#pragma once
// TKAVPanel: the panel object of the addressable family. One object stands for one addressable-panel
// document (root "KAVPanel"): the configured panel (".XML", with its extension document ".EXT" for
// the names of zones and correlations), the actual panel (".ACT"), the actual-map panel (".AMP") or
// the diagnostic panel (".DIA"). The document is the only store of the settings; every group below
// is bound to it, so reading a property re-reads the document and writing one writes it at once.
// Nothing reaches the disk before SavePanel.
//
// The object is never made itself: the main window makes one of the model classes
// (KAVPanelModels.h), then OpenPanel, Initialize, SetPanelName. Every group is the object's QObject
// child. Numbered groups are reached from 1 (zones, NAC zones, annunciators, events, loops, IP
// dialers and accounts), correlations and user keys from 0; another index raises the list-index
// error (EQeltError).
//
// There are 200 correlation objects (Correlation_Num 1 … 200): the correlation sets of the panel
// count 199 bits (GetNumCorrelation), and object 200 is the one the user-key editor uses for its
// unlatch row. Both documents are completed to 200 correlation items.
//
// The devices of the loops live in a device list owned by the object (KAVPanelDevices.cpp holds the
// seam: until the list is attached, every loop is empty).
#include "devices/ConfiguredDevice.h"
#include "devices/DevicePanel.h"
#include "devices/DeviceTypes.h"
#include "devices/KAVPanelDevices.h"
#include "file_formats/IKAVPanel.h"
#include "file_formats/IKAVPanelExtension.h"
#include "panels/DataCompatibilityFlags.h"
#include "panels/KAVSessionPanel.h"
#include "panels/PanelBase.h"
#include "property_model/PropertyKAVDialer.h"
#include "property_model/PropertyKAVIP.h"
#include "property_model/PropertyKAVLink.h"
#include "property_model/PropertyKAVPanel.h"
#include "property_model/PropertyKAVParts.h"
#include "property_model/PropertyRelation.h"

#include <functional>

class QIODevice;
#include <memory>

class TBlockCopies;
class TKAVDeviceList;
class TKAVPanelDeviceUnit;
class TPropDevice;

// What a model class fixes (one row per model).
struct TKAVPanelModel
{
    TPanelType Model;
    int MaxDevicePerLoop;
    int NumZones;
    int NumNACZones; // 2: the document is trimmed to two NAC zones and Number_of_Loops is hidden
    bool FourLoop;   // the PANEL group offers the four-loop settings
};

// Shows a panel again for its model (the main window's DisplayPanel).
using TDisplayPanelEvent = std::function<void(TPanelType aModel)>;

class TKAVPanel : public TPanelBase,
                  public IKAVPanelCorrelations,
                  public TDevicePanel,
                  public TKAVPanelDevices,
                  public TKAVSessionPanel
{
public:
    explicit TKAVPanel(const TPanelDeps &aDeps, QObject *aOwner = nullptr);
    ~TKAVPanel() override;

    // ---- Counts ----
    static constexpr int kNumCorrelations = 199; // bits of a correlation set
    static constexpr int kNumCorrelationObjects = kNumCorrelations + 1;
    static constexpr int kNumUserKeys = 2;
    static constexpr int kNumIPAccounts = 8;
    static constexpr int kNumAnnunciators = 8;
    static constexpr int kNumLoops = 4;
    static constexpr int kBannerLineLength = 20;

    // (ordinal of the PANEL group's Number_of_Loops & 0x7F) + 1: 1 to 4. Before Initialize, the
    // document's NumberOfLoop; 1 without a document.
    int NumOfLoop();
    int MaxDevicePerLoop() const { return ModelInfo().MaxDevicePerLoop; }
    int NumZones() { return GetNumZones(); }
    int NumCorrelation() { return GetNumCorrelation(); }
    int NumUserKey() const { return kNumUserKeys; }
    int NumOfIPAccount() const { return kNumIPAccounts; }

    // ---- Documents and files ----
    // OpenPanel(aPanelFilePath, true).
    bool OpenPanel(const QString &aPanelFilePath) override;
    // Loads the panel document and, for a path whose own extension is exactly ".XML", the extension
    // document beside it (a missing one is no error). LoadDevice builds the devices. A missing file:
    // the path + " File does not exist!" through the prompt, GetLastError " File does not exist!";
    // a file that cannot be loaded: the loader's message through the prompt, "Cannot parse data".
    bool OpenPanel(const QString &aPanelFilePath, bool LoadDevice);
    // Stamps LastModified, writes the panel document (and the extension document of a ".XML" panel)
    // through the safe write. False with the reason in GetLastError; the old files are then intact.
    bool SavePanel() override;
    // The COM port offered while none is chosen (GetComPort) made the panel's choice in its document,
    // as an edit the next SavePanel writes: the technician's Save stores the port the panel showed.
    // False when there was nothing to store (a port chosen, or none offered).
    bool StoreOfferedComPort();
    // The same to FileName (the extension to FileName with ".EXT"); the documents keep their names.
    bool SavePanelAs(const QString &FileName) override;
    // The configuration of aRead (a panel read from the real panel) becomes this panel's, in memory:
    // a copy of its document under this panel's file name, the devices built from it; the extension
    // document stays. Nothing is written: until it is saved the panel differs from its file. False
    // with the reason in GetLastError when there is no document or the copy does not load; this
    // panel is then unchanged.
    bool TakeConfigurationOf(const TKAVPanel &aRead);
    // Refuses a blank or taken name, or one the file names cannot take (ShowError, False), saves
    // (False when that fails; nothing moved), moves the ".XML" file and every other "old.*" file
    // of the folder to the new name (never over an existing file), reloads both documents from the
    // new files and writes Panel_Name with the PANEL group's update event held back.
    bool RenamePanel(const QString &OldPanelName, const QString &NewPanelName) override;
    // The base's, then every NAC zone's NACName into the status document.
    bool NewStatus(const QString &aFileName) override;
    // Creates and binds every group and completes zones and correlations in both documents, in
    // memory: nothing is written (the next SavePanel writes the completed documents).
    void Initialize() override;

    QString GetPanelName() override;
    void SetPanelName(const QString &aName) override;

    // ---- Groups ----
    TPropKAVPanel *GetPropPanel() const { return fPropPanel; }
    TPropKAVZone *GetPropZone(int aZoneNum) const { return GroupAt(fPropZones, aZoneNum); }
    TPropKAVNACZone *GetPropKAVNACZone(int ZoneNum) const;
    TPropKAVAnnunciator *GetPropAnnunciator(int LCRANum) const { return GroupAt(fPropAnnunciators, LCRANum); }
    TPropKAVEvent *GetPropEvent(int EventID) const { return GroupAt(fPropEvents, EventID); }
    TPropKAVIPDialer *GetPropKAVIPDialers(int LCRDNum) const { return GroupAt(fPropIPDialers, LCRDNum); }
    TPropKAVIPAccount *GetPropKAVIPAccounts(int LCRANum) const { return GroupAt(fPropIPAccounts, LCRANum); }
    TPropKAVPrinter *GetPropPrinter() const { return fPropPrinter; }
    TPropTCPIP *GetPropTCPIP() const { return fPropTCPIP; }
    TPropKAVComPort *GetPropComPort() const { return fPropComPort; }
    TPropKAVDialer *GetPropKAVDialer() const { return fPropKAVDialer; }
    TPropKAVTOLCDialer *GetPropTOLCDialer() const { return fPropTOLCDialer; }
    TPropKAVOffPremiseDefaults *GetPropOffPremiseDefaults() const { return fPropOffPremiseDefaults; }
    TPropKAVCMSPath *GetPropCMSPath() const { return fPropCMSPath; }
    // The IP dialer group made last (the eighth).
    TPropKAVIPDialer *PropIPDialer() const { return fPropIPDialers.isEmpty() ? nullptr : fPropIPDialers.last(); }
    const QList<TPropKAVEvent *> &PropEvents() const { return fPropEvents; }
    const QList<TPropKAVZone *> &PropZones() const { return fPropZones; }
    const QList<TPropKAVLoop *> &PropLoops() const { return fPropLoops; }
    // Correlation aIdx (0 … 199) and user key aIdx (0, 1).
    TPropKAVCorrelation *GetCorrelation(int aIdx) override;
    TPropUserKey *GetUserKey(int aIdx) override;
    int GetNumUserKey() override { return kNumUserKeys; }
    // Loop aLoop (1 … 4); null for another number.
    TPropKAVLoop *GetPropLoop(int aLoop) override;

    const IKAVPanel::IXMLKAVPanel &XMLKAVPanel() const { return fXMLKAVPanel; }
    const IXMLKAVPanelExtensionType &XMLKAVPanelExt() const { return fXMLKAVPanelExt; }

    // The status polling interval in ms: the Refresh_Rate of the link group of Connection_Type
    // times 1000; 3000 for another connection type.
    int GetRefreshRate();
    // The handler NACZoneChanged calls (the main window installs it).
    void SetOnDisplayPanel(TDisplayPanelEvent aHandler) { fOnDisplayPanel = std::move(aHandler); }

    // ---- Virtual operations added ----
    // Devices (the device list; 0 and null until it is attached).
    int GetNumDevices(int aLoop) override;
    virtual int GetNumDetectors(int aLoop);
    virtual int GetNumModules(int aLoop);
    TPropDevice *GetDevice(int aLoop, int Idx) override;
    TPropDevice *GetDeviceByAddr(int aLoop, int aAddress) override;
    virtual TPropDevice *GetDeviceByShortAddr(int aLoop, int aShortAddr);
    TPropDevice *GetDeviceBySerialNum(int aLoop, const QString &aSerialNumber) override;
    // Counts and path.
    int GetNumCorrelation() override { return kNumCorrelations; }
    virtual int GetNumZones() { return ModelInfo().NumZones; }
    virtual QString GetCMSPath(TPropBase *Sender, const QString &PropName);
    virtual bool SetCMSPath(TPropBase *Sender, const QString &PropName, const QString &PropValue);
    // Rebuilds the device lists from the document.
    virtual void LoadDevices();
    // Free the next address of loop aLoop into aAddr; True when the loop is full. Here: False.
    virtual bool NextAddress(int aLoop, int &aAddr);

    // ---- Loop devices, relations and user-key blocks (KAVDeviceList.h, KAVRelations.h,
    // KAVUserKeyBlock.h; defined in KAVPanelDevices.cpp) ----
    TKAVDeviceList &DeviceList();
    virtual TPropDevice *AddDevice(int aLoop, int aAddr, std::unique_ptr<TPropDevice> aDevice, bool aAddToStorage,
                                   int aStartAddr);
    virtual TPropDevice *AddDevice(int aLoop, int aAddr, TDeviceModel aModel, bool aAddToStorage,
                                   int aModelAddress);
    virtual bool FindDevice(int aLoop, int aAddr, TPropDevice *&aDevice);
    virtual bool FindDevice(int aLoop, int aAddr);
    virtual bool FindDeviceIndex(int aLoop, int aAddr, int &Index);
    virtual std::unique_ptr<TPropDevice> DeleteDevice(int aLoop, int aAddr, bool FreeDevice);
    int GetDeviceIdx(int aLoop, int aAddr);
    bool DeleteStorageDetector(int aLoop, int aAddr);
    bool DeleteStorageModule(int aLoop, int aAddr);
    void MoveDevice(int aLoop, int FromAddr, int ToAddr);
    bool MoveDevice(TPropDevice &aPropDevice, int ToAddr);
    bool IsSerialNumberUsed(TPropDevice &aDevice, const QString &aSerialNumber);
    void DeleteLoopDevices(int aLoop);
    void DeleteAllDevices();
    // Frees the device objects of loops 1 … 4 and leaves the document as it is (the destructor's
    // step; also a companion read again whose devices are not taken from its file).
    void ClearDevices();
    // Pairs dual-address devices by the models table of the program folder; raises when it cannot
    // be read.
    void MatchDualAddressDevices();
    void UpdateCorrelationInputCount(TPropRelation &ARelation);
    void CalcCorrelationInputCount();
    bool HasReleasingModule();
    bool CheckReleasingPreRelease(TRELErrors &errorsREL);
    bool Check_REL_Configuration(TRELErrors &errorsREL);
    // The block of user key UserKeyIndex (0, 1): appended to aStream, or read from its first 92
    // bytes; the copies through aCopies. False with aError as the codec says.
    virtual bool SaveUserKeyConfigToStream(int UserKeyIndex, QByteArray &aStream, TBlockCopies &aCopies,
                                           QString &aError);
    virtual bool LoadUserKeyConfigFromStream(int UserKeyIndex, QByteArrayView aStream, TBlockCopies &aCopies,
                                             QString &aError);

    // ---- Model change (PanelModelChange.cpp) ----
    // Writes sPanelType (a model name such as "QYXF") into the document's Model and saves the
    // document to the file it was loaded from. False when there is no document or the save fails;
    // the attribute then stays changed in memory. Neither the groups nor the class change.
    bool MigrateToNewPaneltype(const QString &sPanelType);
    // Moves a QYXE configuration into the QYXF address plan (detectors 1-125, modules 201-325):
    // devices that do not fit are deleted (and listed in a warning), every other module moves up by
    // 200. Every number it uses is checked first: a NumberOfLoop, address or start address that is no
    // integer, or a NumberOfLoop beyond the loops, raises EQeltError with nothing changed. Saves
    // nothing (the caller saves through MigrateToNewPaneltype).
    void Migrate_QYXModuleAddress();
    // ---- Binary configuration blocks (KAVPanelBlock.h, KAVDialerBlock.h, KAVInternalPoint.h,
    // KAVBlockSaveAll.h; defined in KAVPanelBlocks.cpp). Each writes its block at the stream's
    // current position, or reads it, with its copy through aCopies; False with aError, nothing
    // changed and nothing written, when it fails. What a read could not take goes to the debug log.
    virtual bool SaveToStream(QIODevice &aStream, TBlockCopies &aCopies, QString &aError);
    virtual bool LoadFromStream(QIODevice &aStream, TBlockCopies &aCopies, QString &aError);
    virtual bool SaveDACTConfigToStream(QIODevice &aStream, TBlockCopies &aCopies, QString &aError);
    virtual bool LoadDACTConfigFromStream(QIODevice &aStream, TBlockCopies &aCopies, QString &aError);
    virtual bool SaveOPConfigToStream(QIODevice &aStream, TBlockCopies &aCopies, QString &aError);
    virtual bool LoadOPConfigFromStream(QIODevice &aStream, TBlockCopies &aCopies, QString &aError);
    virtual bool SaveOHConfigToStream(QIODevice &aStream, int Index, TBlockCopies &aCopies, QString &aError);
    virtual bool LoadOHConfigFromStream(QIODevice &aStream, int Index, TBlockCopies &aCopies, QString &aError);
    bool SaveOHorQuorvelConfigToStream(QIODevice &aStream, int aIndex, TBlockCopies &aCopies, QString &aError);
    bool LoadOHorQuorvelConfigFromStream(QIODevice &aStream, int aIndex, TBlockCopies &aCopies, QString &aError);
    virtual bool SaveLoop0DeviceToStream(int Category, int Address, int Index, QIODevice &aStream,
                                         bool IsFirstDevice, TBlockCopies &aCopies, QString &aError);
    virtual bool LoadLoop0DeviceFromStream(int Category, int Address, int Index, QIODevice &aStream,
                                           TBlockCopies &aCopies, QString &aError);
    int GetNumOfIPAccount() const { return kNumIPAccounts; }

    // Group creation, in the order Initialize runs it.
    virtual void CreatePropPanel();
    virtual void CreatePropAnnunciators();
    virtual void CreatePropPrinter();
    virtual void CreatePropEvents();
    virtual void CreateCorrelations();
    virtual void CreateUserKeys();
    virtual void CreatePropTCPIP();
    virtual void CreatePropComPort();
    virtual void CreatePropLoops();
    virtual void CreatePropZones();
    virtual void CreatePropIPDialers();
    virtual void CreatePropIPAccounts();
    virtual void CreatePropOffPremiseDefaults();
    virtual void CreatePropTOLCDialer();
    virtual void CreatePropCMSPath();

    // Set handlers: True when the name is one the group stores; the result is also the dirty mark.
    virtual bool SetEvent(int EventID, const QString &PropName, const QString &PropValue);
    virtual bool SetZone(TPropBase *Sender, const QString &PropName, const QString &PropValue);
    virtual bool SetZoneNotification(TPropBase *Sender, const QString &PropName, const QString &PropValue);
    virtual bool SetCorrelationNotification(TPropBase *Sender, const QString &PropName, const QString &PropValue);
    virtual bool SetNACNotification(TPropBase *Sender, const QString &PropName, const QString &PropValue);
    virtual bool SetAnnunciator(int AnnunciatorNum, const QString &PropName, const QString &PropValue);
    virtual bool SetTCPIP(TPropBase *Sender, const QString &PropName, const QString &PropValue);
    virtual bool SetComPort(TPropBase *Sender, const QString &PropName, const QString &PropValue);
    virtual bool SetPrinter(TPropBase *Sender, const QString &PropName, const QString &PropValue);
    virtual bool SetLoop(TPropBase *Sender, const QString &PropName, const QString &PropValue);
    virtual bool SetOffPremiseDefaults(TPropBase *Sender, const QString &PropName, const QString &PropValue);
    virtual bool SetOffPremiseDefaultsNotification(TPropBase *Sender, const QString &PropName,
                                                   const QString &PropValue);
    virtual bool SetTOLCDialer(TPropBase *Sender, const QString &PropName, const QString &PropValue);
    virtual bool SetCorrelationData(TPropBase *Sender, const QString &PropName, const QString &PropValue);
    virtual bool SetUserKeyData(TPropBase *Sender, const QString &PropName, const QString &PropValue);
    virtual bool SetSystemEventNotification(TPropBase *Sender, const QString &PropName, const QString &PropValue);
    virtual bool SetIPDialer(int IPDialerIndex, TPropBase *Sender, const QString &PropName,
                             const QString &PropValue);
    virtual bool SetIPAccount(int IPAccountIndex, TPropBase *Sender, const QString &PropName,
                              const QString &PropValue);
    // Get handlers: the text for the name; empty for a name the group does not store (the group then
    // keeps its value).
    virtual QString GetZone(TPropBase *Sender, const QString &PropName);
    virtual QString GetZoneNotification(TPropBase *Sender, const QString &PropName);
    virtual QString GetCorrelationNotification(TPropBase *Sender, const QString &PropName);
    virtual QString GetNACNotification(TPropBase *Sender, const QString &PropName);
    virtual QString GetEvent(int EventID, const QString &PropName);
    virtual QString GetAnnunciator(int AnnunciatorNum, const QString &PropName);
    virtual QString GetTCPIP(TPropBase *Sender, const QString &PropName);
    // Com_Port_Number is the port chosen; while none is chosen, the first of the machine's ports
    // (TPanelDeps::ComPorts), which the inspector shows as the panel's and a session opens, while the
    // document keeps naming none (StoreOfferedComPort). A port chosen is never replaced, present or
    // not.
    virtual QString GetComPort(TPropBase *Sender, const QString &PropName);
    virtual QString GetPrinter(TPropBase *Sender, const QString &PropName);
    virtual QString GetLoop(TPropBase *Sender, const QString &PropName);
    virtual QString GetOffPremiseDefaults(TPropBase *Sender, const QString &PropName);
    virtual QString GetOffPremiseDefaultsNotification(TPropBase *Sender, const QString &PropName);
    virtual QString GetTOLCDialer(TPropBase *Sender, const QString &PropName);
    virtual QString GetCorrelationData(TPropBase *Sender, const QString &PropName);
    virtual QString GetUserKeyData(TPropBase *Sender, const QString &PropName);
    virtual QString GetSystemEventNotification(TPropBase *Sender, const QString &PropName);
    virtual QString GetIPDialer(int IPDialerIndex, TPropBase *Sender, const QString &PropName);
    virtual QString GetIPAccount(int IPAccountIndex, TPropBase *Sender, const QString &PropName);

    // ---- Base operations replaced ----
    void CreatePropAccounts() override;
    void CreatePropDialer() override; // "TELCO_DIALER"
    void CreatePropNACZones() override;
    void CreatePropBanner() override;
    bool SetPanel(TPropBase *Sender, const QString &PropName, const QString &PropValue) override;
    bool SetPanelContact(TPropBase *Sender, const QString &PropName, const QString &PropValue) override;
    bool SetDialer(TPropBase *Sender, const QString &PropName, const QString &PropValue) override;
    bool SetAccount(int AccountNum, const QString &PropName, const QString &PropValue) override;
    bool SetNACZone(int ZoneNum, const QString &PropName, const QString &PropValue) override;
    bool SetLCD(int LCDNum, const QString &PropName, const QString &PropValue) override;
    QString GetPanel(TPropBase *Sender, const QString &PropName) override;
    QString GetPanelContact(TPropBase *Sender, const QString &PropName) override;
    QString GetDialerConfig(TPropBase *Sender, const QString &PropName) override;
    QString GetDialer(TPropBase *Sender, const QString &PropName) override;
    QString GetAccount(int AccountNum, const QString &PropName) override;
    QString GetNACZone(int ZoneNum, const QString &PropName) override;
    QString GetLCD(int LCDNum, const QString &PropName) override;

    // Reports: each hands its kind, file and this panel to the report host.
    bool ShowHistoryReport(const QString &FileName) override;
    bool ShowPanelReport(const QString &FileName) override;
    bool ShowRELReport(const QString &FileName) override;
    bool ShowStatusReport(const QString &FileName) override; // nothing
    bool ShowPanelDiffReport(const QString &PanelName) override;
    bool ShowWalkTestReport(const QString &FileName) override;
    bool ShowDeviceStatusReport(const QString &FileName) override;
    void ShowProjectValidationReport() override;
    bool ShowDeviceSensitivityReport(const QString &FileName) override;
    bool ShowDialerReport(const QString &FileName) override;

    // The PANEL group's Model; the model class's own before Initialize.
    TPanelType Panel_Type() override;
    // The base's groups, then up to 2 accounts, 8 annunciators, the dialer, 45 system events, 4 NAC
    // zones, TCPIP, PANEL, the printer, 8 IP dialers and 8 IP accounts (never more than exist).
    void EnableUpdate(bool aEnable) override;

    // The OnUpdate of every NAC zone group: shows the panel again for its model; True.
    bool NACZoneChanged(TPropBase *Sender, const QString &aPropName);

    // ---- TDevicePanel ----
    QString GetDatabase_Version() override;
    TUserKeyObjectLists &UserKeyObjectLists() override { return fUserKeyObjectLists; }
    TChannel Edition() override { return fDeps.Channel; }
    bool HLBSensors() override { return fDeps.UseHLBSensors && *fDeps.UseHLBSensors; }
    // The program's alternative-sensor choice the panel was given; null when none.
    bool *HLBSensorsChoice() const { return fDeps.UseHLBSensors; }
    // What decoding blocks into this panel left to tell the user (a dialer test frequency defaulted
    // to 6 hours); the read that decoded them shows the notice and clears it.
    TDataUpgradeNotices &DecodeNotices() { return fDecodeNotices; }

    // ---- TKAVPanelDevices ----
    int GetNumOfLoop() override { return NumOfLoop(); }

    // ---- TKAVLinkPanel (read from the groups, so from the document) ----
    TConnectionType Connection_Type() const override;
    QString Password() const override;
    TPanelType PanelType() const override;
    int Com_Port_Number() const override;
    TBaudRate Baud() const override;
    int IP1() const override;
    int IP2() const override;
    int IP3() const override;
    int IP4() const override;
    int TCP_IP_Port() const override;
    QString Phone_Number() const override;

    // ---- TKAVSessionPanel (the PANEL group and the link groups; KAVPanelSession.cpp) ----
    TKAVPanel *KAVPanel() override { return this; }
    QString Panel_Name() const override;
    QString Database_Version() const override;
    void SetDatabase_Version(const QString &Value) override;
    void SetFirmware_Version(const QString &Value) override;
    int Refresh_Rate(TConnectionType Connection) const override;

protected:
    virtual const TKAVPanelModel &ModelInfo() const = 0;
    TPropBase *PanelGroup() const override { return fPropPanel; }
    // Keeps the device catalogue on the panel's market place (the catalogue step of Initialize).
    void SyncDefaultDevices();

    // ---- Binding helpers ----
    // Re-synchronises the document and keeps aResult as the dirty mark.
    bool Stored(bool aResult);
    // Stores / reads aKey of aTable on the element aElement gives (null: no document). What the
    // element look-up or the key store raises goes to the caller (the group's hook).
    bool StoreKey(TKAVKeyTable aTable, TXMLNode *aElement, const QString &aKey, const QString &aValue);
    QString ReadKey(TKAVKeyTable aTable, TXMLNode *aElement, const QString &aKey);
    // A notification row's IP accounts: "None" (logged) for an empty or malformed mask.
    QString ReadRow(IKAVPanel::TXMLEventType *aRow, const QString &aKey);

    IKAVPanel::IXMLKAVPanel fXMLKAVPanel;
    IXMLKAVPanelExtensionType fXMLKAVPanelExt;
    TPropKAVPanel *fPropPanel = nullptr;
    QList<TPropKAVZone *> fPropZones;
    QList<TPropKAVEvent *> fPropEvents;
    QList<TPropKAVAnnunciator *> fPropAnnunciators;
    QList<TPropKAVLoop *> fPropLoops;
    TPropKAVPrinter *fPropPrinter = nullptr;
    TPropKAVTOLCDialer *fPropTOLCDialer = nullptr;
    TPropTCPIP *fPropTCPIP = nullptr;
    TPropKAVComPort *fPropComPort = nullptr;
    TPropKAVOffPremiseDefaults *fPropOffPremiseDefaults = nullptr;
    QList<TPropKAVIPDialer *> fPropIPDialers;
    QList<TPropKAVIPAccount *> fPropIPAccounts;
    QList<TPropKAVCorrelation *> fCorrelations;
    TPropKAVDialer *fPropKAVDialer = nullptr; // the family's dialer; the base's fPropDialer stays unset
    QList<TPropUserKey *> fUserKeys;
    TPropKAVCMSPath *fPropCMSPath = nullptr;
    TUserKeyObjectLists fUserKeyObjectLists;
    TDisplayPanelEvent fOnDisplayPanel;

private:
    // aStored (the document's COM port) as GetComPort gives it: the first port offered while it names
    // none.
    QString OfferedComPort(const QString &aStored) const;
    // The device list and the panel as its host (KAVPanelDevices.cpp); made at first use.
    friend class TKAVPanelDeviceUnit;
    std::shared_ptr<TKAVPanelDeviceUnit> fDeviceUnit;
    TDataUpgradeNotices fDecodeNotices;
};
