#pragma once
// The status, diagnostics, mapping and report chains under test: a session manager with its chains
// over a loopback socket to the simulated panel, whose replies to chosen commands may follow a
// script (one reply after another), the panel-status object and the report data objects as small fakes,
// and a diagnostics dispatcher that records every record and hands the report records to their
// data object.
#include "KAVSessionFixture.h"

#include "comm/KAVChainHelpers.h"
#include "comm/KAVDiagnosticsView.h"
#include "comm/KAVReportChain.h"
#include "comm/KAVStatusChain.h"
#include "devices/BlockCopy.h"
#include "devices/DeviceCatalog.h"
#include "devices/DeviceRecordCatalog.h"
#include "foundation/KAVFiles.h"
#include "foundation/XMLTemplates.h"


class TFakePanelStatus final : public TKAVPanelStatusView
{
public:
    bool MappingInProgress() const override { return Mapping; }
    QString FirstLoopStatusAttribute(const QString &Name) const override { return Attributes.value(Name); }

    bool Mapping = false;
    QMap<QString, QString> Attributes;
};

// A report document: the records handed to it since it was emptied, and what was saved.
class TFakeReportData final : public TKAVReportData
{
public:
    void Clear() override
    {
        ++Clears;
        Records.clear();
    }
    bool Save(QString &Error) override
    {
        ++Saves;
        if (FailSave) {
            Error = QStringLiteral("disk full");
            return false;
        }
        Saved = Records;
        return true;
    }

    QList<QByteArray> Records;
    QList<QByteArray> Saved;
    int Clears = 0;
    int Saves = 0;
    bool FailSave = false;
};

class TRoutingDiagnostics final : public TKAVDiagnosticsSink
{
public:
    void DispatchDiagnosticsRecord(int Kind, const QByteArray &Stream) override
    {
        Kinds << Kind;
        if (TFakeReportData *data = Reports.value(Kind))
            data->Records << Stream;
    }
    QList<int> Kinds;
    QMap<int, TFakeReportData *> Reports;
};

// The built-in reference tables on disk and the record lookups over them, made once for the test
// program (the installed-device decoding needs them).
struct TChainReferenceTables
{
    TChainReferenceTables() : Files(Dir.path()), Catalog(Files)
    {
        QString error;
        if (!WriteReferenceTables(Files, DateTimeToDosDateTime(QDateTime::currentDateTime()), error))
            ADD_FAILURE() << error.toStdString();
        Catalog.Initialize(false);
        Records = std::make_unique<TDeviceRecordCatalog>(Catalog, Files);
    }
    static TChainReferenceTables &Get()
    {
        static TChainReferenceTables tables;
        return tables;
    }
    QTemporaryDir Dir;
    TKAVFiles Files;
    TDeviceCatalog Catalog;
    std::unique_ptr<TDeviceRecordCatalog> Records;
};

class StatusChainFixture : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        fDiagnosticsSink.Reports = {{kHistoryRecordKind, &History},
                                    {kWalkTestRecordKind, &WalkTest},
                                    {kSensitivityRecordKind, &Sensitivity},
                                    {kDeviceStatusRecordKind, &DeviceStatus}};
        MakeChains();
    }
    void TearDown() override
    {
        fReports.reset();
        fStatus.reset();
        fHelpers.reset();
        SessionFixture::TearDown();
    }

    // The chains anew, with the loops every panel of the session has (0: each panel object's own).
    void MakeChains(int loops = 1)
    {
        fReports.reset();
        fStatus.reset();
        Loops = loops;
        TKAVChainEnvironment helpers;
        helpers.Files = &TChainReferenceTables::Get().Files;
        helpers.Copies = &fCopies;
        helpers.Records = TChainReferenceTables::Get().Records.get();
        helpers.Channel = [this] { return Channel; };
        helpers.Builder = Catalogue;
        fHelpers = std::make_unique<TKAVChainHelpers>(*fSession, helpers);
        TKAVStatusChainEnvironment status;
        status.StatusLog = &fLog;
        status.Diagnostics = &fDiagnosticsSink;
        status.PanelStatus = &PanelStatus;
        status.Helpers = fHelpers.get();
        status.Channel = [this] { return Channel; };
        if (Loops > 0)
            status.NumberOfLoops = [this](TKAVSessionPanel &) { return Loops; };
        fStatus = std::make_unique<TKAVStatusChain>(*fSession, status);
        TKAVReportChainEnvironment reports;
        reports.StatusLog = &fLog;
        reports.Diagnostics = &fDiagnosticsSink;
        reports.History = &History;
        reports.WalkTest = &WalkTest;
        reports.DeviceStatus = &DeviceStatus;
        reports.Sensitivity = &Sensitivity;
        if (Loops > 0)
            reports.NumberOfLoops = [this](TKAVSessionPanel &) { return Loops; };
        fReports = std::make_unique<TKAVReportChain>(*fSession, reports);
    }

    // The simulated panel behind a loopback socket, at database version Version.
    void StartScripted(uint8_t Version = 22)
    {
        sim::TPanelConfig config;
        config.DBVersion = {0, 0, uint8_t(Version / 10), uint8_t(Version % 10)};
        StartServer(sim::TTransport::Tcp, config);
    }
    sim::TPanel &Sim() { return fServer->Panel(); }
    // The next requests of Command get Replies, one each, in order.
    void Script(uint8_t Command, const QList<QByteArray> &Replies)
    {
        for (const QByteArray &reply : Replies)
            Sim().QueueReply(Command, reply);
    }
    // StartScripted, connect, and forget what the connect did.
    void ConnectScripted(uint8_t Version = 22)
    {
        StartScripted(Version);
        Connect();
        ASSERT_TRUE(WaitState(ctConnected));
        fSession->PanelStatusTimer().Stop();
        Lines.clear();
        fHost.Calls.clear();
        fDiagnosticsSink.Kinds.clear();
        Ready = 0;
        fFirstRequest = Sim().RequestCount();
    }

    // The requests since the connect, as "command:argument bytes" in hexadecimal ("146:05010000 04").
    QStringList Requests() const
    {
        QStringList out;
        for (const QByteArray &r : fServer->Panel().Requests().mid(fFirstRequest))
            out << QStringLiteral("%1:%2").arg(uint8_t(r[3])).arg(QString::fromLatin1(r.mid(4).toHex()));
        return out;
    }
    int RequestsOf(uint8_t Command) const
    {
        const QString prefix = QStringLiteral("%1:").arg(Command);
        const QStringList all = Requests();
        return int(std::count_if(all.begin(), all.end(), [&](const QString &r) { return r.startsWith(prefix); }));
    }
    // The requests as one readable text.
    std::string RequestText() const { return Requests().join(QLatin1Char(' ')).toStdString(); }
    bool Pending() const { return CurrentKAVLink && CurrentKAVLink->OnDataReady; }

    TFakePanelStatus PanelStatus;
    TFakeReportData History, WalkTest, DeviceStatus, Sensitivity;
    TRoutingDiagnostics fDiagnosticsSink;
    TChannel Channel = KAV_QYX;
    int Loops = 1;
    TDefaultDevices *Catalogue = nullptr; // the chains' device catalogue, when a test has one
    TBlockCopies fCopies{fDir.path()};
    std::unique_ptr<TKAVChainHelpers> fHelpers;
    std::unique_ptr<TKAVStatusChain> fStatus;
    std::unique_ptr<TKAVReportChain> fReports;
    int fFirstRequest = 0;
};
