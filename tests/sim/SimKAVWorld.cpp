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

TDeviceModel FirstModel(const QList<TDefaultDeviceEntry> &entries, bool singleAddress)
{
    for (const TDefaultDeviceEntry &e : entries) {
        if (!e.Device)
            continue;
        const TDeviceModel model = e.Device->GetModel();
        if (!singleAddress || DefaultDevices->GetModelNumAddress(qint32(model)) <= 1)
            return model;
    }
    return ILLEGAL;
}

} // namespace

TKAVWorld::TKAVWorld(TChannel Channel) : fFiles(fDir.path()), fPreviousChannel(CurrentChannel)
{
    fPreviousCatalogue = DefaultDevices;
    CurrentChannel = Channel;
    fProjectFolder = fDir.path() + QStringLiteral("/Projects/Sim/01_00_00/");
    fFiles.SetProjectFolderSource([this] { return fProjectFolder; });
    fPrompt = std::make_unique<TQuietPrompt>();
    fDeps = std::make_unique<TPanelDeps>(TPanelDeps{fFiles, *fPrompt, fStatus, ReportHost()});
    fDeps->Channel = Channel;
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
        fCatalogue->SetChannel(Channel);
        fCatalogue->Initialize(false);
        DefaultDevices = fCatalogue.get();
        fDeps->Catalogue = fCatalogue.get();
        fRecordCatalogue = std::make_unique<TDeviceRecordCatalog>(fCatalogue->Catalog(), fFiles);
    } catch (const std::exception &e) {
        fError = QString::fromLocal8Bit(e.what());
    }
}

TKAVWorld::~TKAVWorld()
{
    DefaultDevices = fPreviousCatalogue;
    CurrentChannel = fPreviousChannel;
    FreeCrypto();
}

bool TKAVWorld::Valid(QString &Error) const
{
    Error = fError;
    return fError.isEmpty();
}

std::unique_ptr<TKAVPanel> TKAVWorld::NewPanel(TPanelType Model, int Version, int Loops, const QString &Name,
                                               QString &Error)
{
    const QString file = fFiles.GetPanelFileName(Name);
    const QString text =
        BuildNewKAVPanelXML(Name, EnumName(Model), QDateTime::currentDateTime(), ReadKAVDefaultCodes(),
                            [](const QString &plain) { return EncryptWithInstallKey(plain); });
    if (!SafeWriteFile(file, text.toUtf8(), Error))
        return nullptr;
    std::unique_ptr<TKAVPanel> panel = MakeKAVPanel(Model, *fDeps);
    if (!panel || !panel->OpenPanel(file)) {
        Error = panel ? panel->GetLastError() : QStringLiteral("no panel object for the model");
        return nullptr;
    }
    panel->Initialize();
    panel->GetPropPanel()->SetDatabase_Version(QString::number(Version));
    panel->GetPropPanel()->SetNumber_of_Loops(TNumLoop(qBound(1, Loops, 4) - 1));
    return panel;
}

bool TKAVWorld::AddDevices(TKAVPanel &Panel, int Loops, int Detectors, int Modules, QString &Error)
{
    if (!fCatalogue) {
        Error = fError;
        return false;
    }
    QList<TDefaultDeviceEntry> detectors, modules;
    fCatalogue->GetAllDetectors(detectors);
    fCatalogue->GetAllModules(modules);
    const TDeviceModel detector = FirstModel(detectors, false);
    const TDeviceModel module = FirstModel(modules, true);
    for (int loop = 1; loop <= Loops; ++loop) {
        for (int i = 0; i < Detectors + Modules; ++i) {
            const bool isDetector = i < Detectors;
            const int address = isDetector ? 1 + i : 201 + (i - Detectors);
            if (!Panel.AddDevice(loop, address, isDetector ? detector : module, true, 1)) {
                Error = QStringLiteral("loop %1 address %2: %3")
                            .arg(loop)
                            .arg(address)
                            .arg(Panel.DeviceList().LastError());
                return false;
            }
        }
    }
    return true;
}

} // namespace sim
