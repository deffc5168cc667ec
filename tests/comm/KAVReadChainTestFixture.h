#pragma once
// A read from a simulated panel over a real TCP/IP connection, into real addressable panel objects:
// the reference tables and the catalogue of the KAV_QYX edition in a project folder, four QYXF
// panels (expected, actual, mapping, diagnostic), the session manager, the shared chain helpers and
// the read chain, and a main window that records its calls.
#include "LinkFixture.h"

#include "comm/KAVChainHelpers.h"
#include "comm/KAVCommStatusLog.h"
#include "comm/KAVReadChain.h"
#include "comm/uKAVSessionManager.h"
#include "devices/ActualDeviceRecord.h"
#include "devices/BlockCopy.h"
#include "devices/DefaultDevicesComponent.h"
#include "devices/DeviceRecordCatalog.h"
#include "devices/PropDevice.h"
#include "foundation/Crypto.h"
#include "foundation/XMLTemplates.h"
#include "foundation/XMLTemplatesKAV.h"
#include "panels/KAVPanelModels.h"
#include "panels/PanelReports.h"
#include "property_model/EnumInfo.h"
#include "property_model/StatusComponent.h"
#include "sim/SimSessionHost.h"
#include "sim/SimSessionPanel.h"
#include "support/SuiteCrypto.h"
#include "support/TestFiles.h"
#include "support/TestProjectFolder.h"

#include <QBuffer>
#include <QHash>
#include <QMetaObject>

#include <functional>
#include <map>

namespace readtest {

using TNoReports = sim::TNoReports;

using TReadHost = sim::TSessionHost;

// A range reply: category, start and end, high byte first.
inline QByteArray RangeReply(int aCategory, int aStart, int aEnd)
{
    QByteArray b;
    b.append(char(aCategory));
    b.append(char(aStart >> 8)).append(char(aStart & 0xFF));
    b.append(char(aEnd >> 8)).append(char(aEnd & 0xFF));
    return b;
}

// A valid device list of 84 bytes with these configured and installed indices (the 66 bytes of a
// panel of database version 17 or lower for aVersion up to 17).
inline QByteArray ValidList(std::initializer_list<int> aConfigured, std::initializer_list<int> aInstalled,
                            int aVersion = 22)
{
    QByteArray b(kValidDeviceListSize, '\0');
    for (const int i : aConfigured)
        b[kConfiguredMapOffset + i / 8] = char(uint8_t(b[kConfiguredMapOffset + i / 8]) | (0x80 >> (i % 8)));
    for (const int i : aInstalled)
        b[kInstalledMapOffset + i / 8] = char(uint8_t(b[kInstalledMapOffset + i / 8]) | (0x80 >> (i % 8)));
    if (aVersion <= 17) // 1 unused byte and 32 of each map
        return b.left(1 + kValidDeviceMapBytesOld) + b.mid(kInstalledMapOffset - 1, 1 + kValidDeviceMapBytesOld);
    return b;
}

// An installed-device reply: three bytes, the record of a device at aAddress of catalogue model
// aModel, and a byte pool.
inline QByteArray InstalledReply(int aAddress, int aModel, int aModelAddress = 1)
{
    TActualDeviceRecord record;
    record.SetDeviceAddr(aAddress);
    record.SetModelType(aModel);
    record.SetChannelNumber(aModelAddress);
    record.SetRecordType(2);
    return QByteArray(kActualReplyHeader, '\0') + record.Bytes() + QByteArray::fromHex("0AFF");
}

class ReadChainFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { qelttest::TSuiteCrypto::Start(); }
    static void TearDownTestSuite() { qelttest::TSuiteCrypto::Stop(); }

    void SetUp() override
    {
        ASSERT_TRUE(Project.IsValid());
        QString error;
        ASSERT_TRUE(
            WriteReferenceTables(Project.Files(), DateTimeToDosDateTime(QDateTime::currentDateTime()), error))
            << error.toStdString();
        Builder.SetChannel(KAV_QYX);
        Builder.Initialize(false);
        Records = std::make_unique<TDeviceRecordCatalog>(Builder.Catalog(), Project.Files());
        fSettingsFile = Project.DataPath() + QStringLiteral("/settings.ini");
        fComPorts = std::make_unique<TComPortMap>(fSettingsFile, [] { return QStringList(); });
        fSettings = std::make_unique<TRegIniObj>(KAV_QYX, fSettingsFile, [] { return QStringList(); });
        SessionEncrypted = false;
        fHost.DisplayInfo = [this](const QString &Text, bool PopUp) {
            Lines << (PopUp ? QStringLiteral("!") : QString()) + Text;
            fLog.AddCommStatusLog(Text);
            if (OnLine)
                OnLine(Text);
        };
    }

    void TearDown() override
    {
        fHost.Session = nullptr;
        if (CurrentKAVLink)
            CurrentKAVLink->ClosePort();
        fRead.reset();
        fHelpers.reset();
        fSession.reset();
        fServer.reset();
        SessionEncrypted = false;
    }

    // A new QYXF panel of database version aVersion with aLoops loops, as panel aName.
    std::unique_ptr<TKAVPanel> NewPanel(const QString &aName, const QString &aVersion, int aLoops)
    {
        const QString text =
            BuildNewKAVPanelXML(aName, QStringLiteral("QYXF"), QDateTime(QDate(2026, 1, 5), QTime(9, 0)),
                                ReadKAVDefaultCodes(fSettingsFile),
                                [](const QString &p) { return EncryptWithInstallKey(p); });
        qelttest::WriteWholeFile(Project.Files().GetPanelFileName(aName), text.toUtf8());
        std::unique_ptr<TKAVPanel> panel = MakeKAVPanel(QYXF, Deps);
        EXPECT_TRUE(panel->OpenPanel(Project.Files().GetPanelFileName(aName)))
            << panel->GetLastError().toStdString();
        panel->Initialize();
        panel->GetPropPanel()->SetDatabase_Version(aVersion);
        panel->GetPropPanel()->SetNumber_of_Loops(TNumLoop(aLoops - 1));
        panel->GetPropPanel()->SetConnection_Type(ctTcpIp);
        panel->GetPropTCPIP()->SetIP1(127);
        panel->GetPropTCPIP()->SetIP2(0);
        panel->GetPropTCPIP()->SetIP3(0);
        panel->GetPropTCPIP()->SetIP4(1);
        return panel;
    }

    // The four panels, the session, the helpers and the read chain, and the simulated panel of
    // database version aVersion holding the blocks of the expected panel.
    void MakeSession(int aVersion, int aLoops)
    {
        const QString v = QString::number(aVersion);
        Expected = NewPanel(QStringLiteral("E"), v, aLoops);
        Actual = NewPanel(QStringLiteral("A"), v, 1);
        Mapping = NewPanel(QStringLiteral("M"), v, 1);
        Diagnostic = NewPanel(QStringLiteral("D"), v, 1);
        fHost.Expected = Expected.get();
        fHost.Actual = Actual.get();
        fHost.Mapping = Mapping.get();
        fHost.Diagnostic = Diagnostic.get();

        TKAVSessionEnvironment env;
        env.Host = &fHost;
        env.StatusLog = &fLog;
        env.ComPorts = fComPorts.get();
        env.Prompt = &fPrompt;
        env.Settings = fSettings.get();
        env.TraceFolder = Project.DataPath();
        env.Channel = [] { return KAV_QYX; };
        env.LinkTimings = TestTimings();
        env.Timings.BusyInterval = 50;
        env.Timers = fClock.Timers();
        fSession = std::make_unique<TKAVSessionManager>(env);
        fHost.Session = fSession.get();

        TKAVChainEnvironment chain;
        chain.Files = &Project.Files();
        chain.Copies = &Copies;
        chain.Records = Records.get();
        chain.Builder = &Builder;
        chain.Channel = [] { return KAV_QYX; };
        chain.OnLog = [](const QString &) {};
        chain.StepProgress = [this] { ++ProgressSteps; };
        fHelpers = std::make_unique<TKAVChainHelpers>(*fSession, chain);
        TKAVReadChainEnvironment read;
        read.MappingInProgress = [this] { return MappingInProgress; };
        fRead = std::make_unique<TKAVReadChain>(*fSession, *fHelpers, read);

        sim::TPanelConfig config;
        // The session itself always runs at version 22 (the connect refuses versions below 18); a
        // test reads at another version by setting the actual panel's once connected.
        config.DBVersion = {0, 0, 2, 2};
        fServer = std::make_unique<sim::TPanelServer>(sim::TTransport::Tcp, config);
        QString error;
        ASSERT_TRUE(fServer->Start(error)) << error.toStdString();
        Expected->GetPropTCPIP()->SetTCP_IP_Port(fServer->TcpPort());
        PutBlocks(aVersion);
    }

    // The expected panel's blocks in the simulated panel: panel, dialer, off-premises, the receiver
    // block of every IP account (each with its own port, 5000 + account) and both user keys (key 1
    // activates, key 2 disables), so that a block read under the wrong account or key shows.
    void PutBlocks(int aVersion)
    {
        sim::TPanel &panel = fServer->Panel();
        const auto encode = [&](const std::function<bool(QIODevice &, QString &)> &aSave) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QString error;
            EXPECT_TRUE(aSave(buffer, error)) << error.toStdString();
            return bytes;
        };
        // The panel block asks whether the link's address should become the panel's: it should not.
        fPrompt.Answers = {TPromptAnswer::paNo};
        panel.SetBlock(0, 0, 0,
                       encode([&](QIODevice &b, QString &e) { return Expected->SaveToStream(b, Copies, e); }));
        fPrompt.Answers.clear();
        panel.SetBlock(1, 0, 0, encode([&](QIODevice &b, QString &e) {
                           return Expected->SaveDACTConfigToStream(b, Copies, e);
                       }));
        panel.SetBlock(3, 0, 0, encode([&](QIODevice &b, QString &e) {
                           return Expected->SaveOPConfigToStream(b, Copies, e);
                       }));
        for (int account = 1; account <= TKAVPanel::kNumIPAccounts; ++account) {
            Expected->GetPropKAVIPAccounts(account)->SetTCP_IP_Port(5000 + account);
            panel.SetKeyedBlock(4, uint8_t(account), encode([&](QIODevice &b, QString &e) {
                                    return aVersion > 20
                                               ? Expected->SaveOHorQuorvelConfigToStream(b, account, Copies, e)
                                               : Expected->SaveOHConfigToStream(b, account, Copies, e);
                                }));
        }
        Expected->GetUserKey(0)->SetUser_Key_Function(ufActivate);
        Expected->GetUserKey(1)->SetUser_Key_Function(ufDisable);
        for (int k = 0; k < TKAVPanel::kNumUserKeys; ++k) {
            QByteArray key;
            QString error;
            EXPECT_TRUE(Expected->SaveUserKeyConfigToStream(k, key, Copies, error)) << error.toStdString();
            panel.SetKeyedBlock(5, uint8_t(k + 1), key);
        }
    }

    // A configured device record of loop aLoop, encoded from a device of the expected panel.
    void PutDeviceRecord(int aLoop, TPropDevice &aDevice)
    {
        TDeviceRecordContext context(*Expected, *Records, Copies);
        context.Channel = KAV_QYX;
        context.OnLog = [](const QString &) {};
        QByteArray bytes;
        aDevice.SaveExpectedToStream(bytes, context);
        fServer->Panel().SetConfiguredRecord(uint8_t(aLoop), uint16_t(aDevice.GetDevice_Address() - 1), bytes);
    }

    // Runs the read (connected first when aConnectFirst) and waits for its Ready event.
    void Read(bool aConnectFirst = true)
    {
        if (aConnectFirst) {
            fSession->ConnectToPanel(Mapping.get(), Actual.get(), Diagnostic.get(), Expected.get(),
                                     fHost.DisplayInfo, [] {});
            ASSERT_TRUE(WaitFor([&] { return fSession->SMConnectionStatus() == ctConnected; }, kGuardMs));
        } else {
            fPrompt.Answers.push_back(TPromptAnswer::paYes);
        }
        fSession->Configuration_Upload([this] { ++Ready; });
    }
    [[nodiscard]] bool WaitReady(int aTimeoutMs = kGuardMs)
    {
        return WaitFor([&] { return Ready > 0 || fSession->SessionError(); }, aTimeoutMs);
    }

    // The chain's requests as the panel received them, session control left out: "132:k,l,id",
    // "159:c", "156:l", "151:l,id".
    QStringList Requests() const
    {
        QStringList out;
        for (const QByteArray &r : fServer->Panel().Requests()) {
            const auto at = [&](int i) { return int(uint8_t(r[i])); };
            switch (at(3)) {
            case 132: out << QStringLiteral("132:%1,%2,%3").arg(at(4)).arg(at(5)).arg(at(6) << 8 | at(7)); break;
            case 159: out << QStringLiteral("159:%1").arg(at(4)); break;
            case 156: out << QStringLiteral("156:%1").arg(at(4)); break;
            case 151: out << QStringLiteral("151:%1,%2").arg(at(4)).arg(at(5) << 8 | at(6)); break;
            default: break;
            }
        }
        return out;
    }

    // The session's timers and the panel's delays (made first, gone last).
    qelttest::TSettledClock fClock;
    TTestProjectFolder Project;
    TScriptedPrompt fPrompt;
    TStatus StatusObject;
    TNoReports Reports;
    TPanelDeps Deps{Project.Files(), fPrompt, StatusObject, Reports, {}, {}, &Builder, KAV_QYX};
    TDefaultDevices Builder{Project.Files()};
    std::unique_ptr<TDeviceRecordCatalog> Records;
    TBlockCopies Copies{Project.DataPath()};
    std::unique_ptr<TKAVPanel> Expected, Actual, Mapping, Diagnostic;

    QString fSettingsFile;
    std::unique_ptr<TComPortMap> fComPorts;
    std::unique_ptr<TRegIniObj> fSettings;
    TKAVCommStatusLog fLog{fPrompt};
    TReadHost fHost;
    std::unique_ptr<TKAVSessionManager> fSession;
    std::unique_ptr<TKAVChainHelpers> fHelpers;
    std::unique_ptr<TKAVReadChain> fRead;
    std::unique_ptr<sim::TPanelServer> fServer;

    // Called with every information line.
    std::function<void(const QString &)> OnLine;
    QStringList Lines;
    int Ready = 0;
    int ProgressSteps = 0;
    bool MappingInProgress = false;
};

} // namespace readtest
