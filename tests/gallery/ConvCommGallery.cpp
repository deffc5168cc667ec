// The conventional communication windows in the gallery: the communication window in the middle of a
// read of the simulated conventional panel, the COM-port setting dialog, and the firmware transfer
// window listening and after a completed transfer.
#include "comm/Comm.h"
#include "comm/CommunicationModel.h"
#include "comm/ComportModel.h"
#include "comm/SimpleTFTServer.h"
#include "comm/forms/ComportForm.h"
#include "comm/forms/CommunicationForm.h"
#include "comm/forms/SimpleTFTServerForm.h"
#include "foundation/ComPortMap.h"
#include "foundation/RegIniComponent.h"
#include "gallery/Gallery.h"
#include "property_model/PropertyComPort.h"
#include "sim/ConvFakePanel.h"
#include "sim/SimConvPanel.h"
#include "sim/SimPanelServer.h"
#include "support/TFTPTestClient.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

// The simulated panel on a pty as "COM1", the link over it and the window's presenter.
struct TConvReadRig
{
    // Ports is built from PortsFile, which works because PortsFile is declared first; members are
    // initialised in order of declaration, whatever the order written here.
    explicit TConvReadRig(const QString &aFolder)
        : PortsFile(aFolder + QStringLiteral("/ports.ini")), Ports(PortsFile, [] { return QStringList(); })
    {
        sim::TConvPanelConfig config;
        config.TypeCode = 10; // KROC
        Sim = std::make_shared<sim::TConvPanelSim>(config);
        Server = std::make_unique<sim::TPanelServer>(Sim, sim::TTransport::Pty);
        QString error;
        // Ready stays false and Link stays null after this return, so the caller has to check
        // Ready before using the rig.
        if (!Server->Start(error))
            return;
        // Maps COM1 to the device path of the pty, which is known only once the server has
        // started. The temporary QSettings writes its value out when it is destroyed at the end of
        // the statement.
        QSettings(PortsFile, QSettings::IniFormat).setValue(QStringLiteral("ComPorts/COM1"), Server->DevicePath());
        TConvLinkEnvironment env;
        // Messages from the link are dropped, as the rig has nothing to receive them.
        env.PostMessage = [](int) {};
        env.Settings = [] { return TConvLinkSettings{.UseComPort = true}; };
        // A pointer to the rig's own member, so the rig must stay in place and outlive the link.
        env.ComPorts = &Ports;
        env.StatusFileName = [aFolder](const QString &aName) {
            return aFolder + QLatin1Char('/') + aName + ".STA";
        };
        env.Timings.SetupPause = 10;
        Link = std::make_unique<TCommunication>(env);
        Panel.Put(TConvGroup::Panel, 0, QStringLiteral("Passcode"), QStringLiteral("1234"));
        Panel.Put(TConvGroup::Panel, 0, QStringLiteral("Old_Passcode"), QStringLiteral("1234"));
        // Set last, so it is true only when server, link and panel data are all in place.
        Ready = true;
    }
    ~TConvReadRig()
    {
        // Link is null when the server failed to start. Otherwise the port is closed here, before
        // the members are destroyed, while the simulated panel is still at the other end.
        if (Link)
            Link->ClosePort();
    }
    QString PortsFile;
    TComPortMap Ports;
    std::shared_ptr<sim::TConvPanelSim> Sim;
    std::unique_ptr<sim::TPanelServer> Server;
    std::unique_ptr<TCommunication> Link;
    sim::TFakeConvPanel Panel{KROC};
    bool Ready = false;
};

std::unique_ptr<QWidget> CommunicationMidRead(qelttest::TGalleryFixture &f)
{
    auto &rig = f.Keep(std::make_unique<TConvReadRig>(f.DataPath()));
    // An empty pointer tells the gallery that there is no window to show.
    if (!rig.Ready)
        return {};
    // The model refers to the link inside the rig and the form refers to the model, so both are
    // handed to the fixture, which keeps them beyond this function.
    auto &model = f.Keep(std::make_unique<TCommunicationModel>(*rig.Link, f.Prompt()));
    auto form = std::make_unique<TFormCommunication>(model);
    model.FormShow();
    model.SetPanel(&rig.Panel);
    model.SetCommand(3);
    model.Dial();
    // Waits for four requests at the simulator, so the picture shows a read in progress and not
    // the moment of dialling.
    if (!GalleryReached([&] { return rig.Sim->RequestCount() >= 4; }, "the read under way"))
        return {};
    return form;
}

std::unique_ptr<QWidget> ComportDialog(qelttest::TGalleryFixture &f)
{
    auto &comPort = f.Keep(std::make_unique<TPropComPort>(f.DataPath() + QStringLiteral("/QELT.INI")));
    auto &settings = f.Keep(std::make_unique<TRegIniObj>(ZMB, f.DataPath() + QStringLiteral("/Halvorn.conf")));
    // The port values are set before the model is built and shown, so the dialog opens on COM1 in
    // use.
    comPort.SetUseComPort(Yes);
    comPort.SetComPort(TComPort(1));
    auto &model = f.Keep(std::make_unique<TComportModel>(comPort, settings));
    auto form = std::make_unique<TFormComport>(model);
    model.FormShow();
    return form;
}

std::unique_ptr<QWidget> FirmwareWindow(qelttest::TGalleryFixture &f, bool aTransfer)
{
    // The trailing slash is needed: the file name is appended directly to this folder.
    const QString folder = f.DataPath() + QStringLiteral("/fw/");
    QDir().mkpath(folder);
    QFile image(folder + QStringLiteral("Image.bin"));
    // At TFTP's default block size of 512 bytes this makes three full blocks and a last one of
    // 464, whose short length ends the transfer.
    if (image.open(QIODevice::WriteOnly))
        image.write(QByteArray(2000, 'F'));
    // Closing writes out buffered data, so the file is complete before a client can ask for it.
    image.close();
    auto &settings = f.Keep(std::make_unique<TRegIniObj>(KAV_QYX, f.DataPath() + QStringLiteral("/Halvorn.conf")));
    settings.SetFirmwarePath(folder);
    auto &model = f.Keep(std::make_unique<TTFTPServerModel>(settings, f.Prompt(), nullptr, nullptr,
                                                            f.DataPath() + QStringLiteral("/data")));
    model.Server().Settings().Address = QHostAddress::LocalHost;
    // Port 0 lets the system pick a free port; the client below asks the server for the number it
    // really got.
    model.Server().Settings().Port = 0;
    auto form = std::make_unique<TFormTFTPServer>(model);
    if (aTransfer) {
        TTFTPTestClient client(model.Server().BoundPort());
        client.Fetch("fw/Image.bin");
        TFTPWaitUntil([&] { return model.StatusText() == QStringLiteral("Transfer completed successfully"); });
    }
    // The picture shows the folder as a technician keeps it in the home folder, whatever the name of
    // the temporary folder the transfer was served from.
    model.SetFilePath(QStringLiteral("/home/technician/Firmware/QYX-TOLC 4.41/"));
    // Brings the form up to date with the changed path and, after a transfer, with the final
    // status.
    form->Refresh();
    return form;
}

} // namespace

QELT_GALLERY_WINDOW("conv_communication_mid_read", CommunicationMidRead);
QELT_GALLERY_WINDOW("comport_setting", ComportDialog);
// The gallery calls a window function with the fixture alone, so a lambda supplies the transfer
// flag.
QELT_GALLERY_WINDOW("firmware_listening", [](qelttest::TGalleryFixture &f) { return FirmwareWindow(f, false); });
QELT_GALLERY_WINDOW("firmware_completed", [](qelttest::TGalleryFixture &f) { return FirmwareWindow(f, true); });
