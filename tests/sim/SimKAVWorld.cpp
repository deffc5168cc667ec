/*
 * Sets up, in a temporary folder, the surroundings that real panel objects need, then makes and
 * fills panels there. The constructor's steps build on each other: paths and dependencies, cipher
 * keys, reference tables, then the catalogue. A failure it detects leaves its reason in fError, so
 * callers check Valid before using the rest. NewPanel takes a panel through a file on disk, and
 * AddDevices then populates its loops from the shared catalogue.
 */
#include "sim/SimKAVWorld.h"

#include "devices/DefaultDevicesComponent.h"
#include "devices/DeviceRecordCatalog.h"
#include "devices/PropDevice.h"
#include "foundation/Crypto.h"
#include "foundation/SafeWrite.h"
#include "foundation/UserPrompt.h"
#include "foundation/XMLTemplates.h"
#include "foundation/XMLTemplatesKAV.h"
#include "panels/KAVDeviceList.h"
#include "panels/KAVPanelModels.h"
#include "panels/PanelReports.h"
#include "property_model/EnumInfo.h"
#include "sim/QuietPrompt.h"

#include <QDateTime>
#include <QDir>

namespace sim {

namespace {

// Entries without a device are passed over, and ILLEGAL comes back when none fits. With
// aSingleAddress set, a model passes when the catalogue gives it at most one address.
TDeviceModel FirstModel(const TDefaultDevices &aCatalogue, const QList<TDefaultDeviceEntry> &aEntries,
                        bool aSingleAddress)
{
    for (const TDefaultDeviceEntry &e : aEntries) {
        if (!e.Device)
            continue;
        const TDeviceModel model = e.Device->GetModel();
        if (!aSingleAddress || aCatalogue.GetModelNumAddress(qint32(model)) <= 1)
            return model;
    }
    return ILLEGAL;
}

} // namespace

// fDir is declared before fFiles, so the folder exists when its path is taken here.
TKAVWorld::TKAVWorld(TChannel aChannel) : fFiles(fDir.path())
{
    fProjectFolder = fDir.path() + QStringLiteral("/Projects/Sim/01_00_00/");
    fFiles.SetProjectFolderSource([this] { return fProjectFolder; });
    fPrompt = std::make_unique<TQuietPrompt>();
    fDeps = std::make_unique<TPanelDeps>(TPanelDeps{fFiles, *fPrompt, fStatus, ReportHost()});
    fDeps->Channel = aChannel;
    // Read at each call, so a test can change ProgramProjectName after construction.
    fDeps->ProgramProjectName = [this] { return ProgramProjectName; };
    fCopies = std::make_unique<TBlockCopies>(fDir.filePath(QStringLiteral("sim")));
    if (!fDir.isValid() || !QDir().mkpath(fProjectFolder)) {
        fError = QStringLiteral("cannot make the folders");
        return;
    }
    InitCrypto(fDir.path());
    QString error;
    if (!WriteReferenceTables(fFiles, DateTimeToDosDateTime(QDateTime::currentDateTime()), error)) {
        fError = error;
        return;
    }
    try {
        fCatalogue = std::make_unique<TDefaultDevices>(fFiles);
        fCatalogue->SetChannel(aChannel);
        fCatalogue->Initialize(false);
        // A bare pointer: fCatalogue keeps ownership. It is set after Initialize, so a throw there
        // leaves fDeps without this catalogue.
        fDeps->Catalogue = fCatalogue.get();
        fRecordCatalogue = std::make_unique<TDeviceRecordCatalog>(fCatalogue->Catalog(), fFiles);
    } catch (const std::exception &e) {
        fError = QString::fromLocal8Bit(e.what());
    }
}

TKAVWorld::~TKAVWorld()
{
    FreeCrypto();
}

bool TKAVWorld::Valid(QString &aError) const
{
    aError = fError;
    return fError.isEmpty();
}

std::unique_ptr<TKAVPanel> TKAVWorld::NewPanel(TPanelType aModel, int aVersion, int aLoops, const QString &aName,
                                               QString &aError)
{
    const QString file = fFiles.GetPanelFileName(aName);
    const QString text =
        BuildNewKAVPanelXML(aName, EnumName(aModel), QDateTime::currentDateTime(), ReadKAVDefaultCodes(),
                            [](const QString &plain) { return EncryptWithInstallKey(plain); });
    // The text must be on disk before OpenPanel is given the file name.
    if (!SafeWriteFile(file, text.toUtf8(), aError))
        return nullptr;
    std::unique_ptr<TKAVPanel> panel = MakeKAVPanel(aModel, *fDeps);
    if (!panel || !panel->OpenPanel(file)) {
        aError = panel ? panel->GetLastError() : QStringLiteral("no panel object for the model");
        return nullptr;
    }
    panel->Initialize();
    panel->GetPropPanel()->SetDatabase_Version(QString::number(aVersion));
    // The count is stored from zero and held to 1-4 loops: 4 is stored as 3, and 0 as 0.
    panel->GetPropPanel()->SetNumber_of_Loops(TNumLoop(qBound(1, aLoops, 4) - 1));
    return panel;
}

bool TKAVWorld::AddDevices(TKAVPanel &aPanel, int aLoops, int aDetectors, int aModules, QString &aError)
{
    if (!fCatalogue) {
        aError = fError;
        return false;
    }
    QList<TDefaultDeviceEntry> detectors, modules;
    fCatalogue->GetAllDetectors(detectors);
    fCatalogue->GetAllModules(modules);
    const TDeviceModel detector = FirstModel(*fCatalogue, detectors, false);
    // Modules are placed on consecutive addresses, so one that took several would run into the
    // next.
    const TDeviceModel module = FirstModel(*fCatalogue, modules, true);
    for (int loop = 1; loop <= aLoops; ++loop) {
        for (int i = 0; i < aDetectors + aModules; ++i) {
            const bool isDetector = i < aDetectors;
            // With 125 of each kind, i 0-124 gives addresses 1-125 and i 125-249 gives 201-325.
            const int address = isDetector ? 1 + i : 201 + (i - aDetectors);
            // A failure stops at once and leaves the devices added so far on the panel.
            if (!aPanel.AddDevice(loop, address, isDetector ? detector : module, true, 1)) {
                aError = QStringLiteral("loop %1 address %2: %3")
                             .arg(loop)
                             .arg(address)
                             .arg(aPanel.DeviceList().LastError());
                return false;
            }
        }
    }
    return true;
}

} // namespace sim
