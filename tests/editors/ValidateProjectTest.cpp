// Project validation over real panel objects: one small configuration per finding, the result file
// on disk, and the write gate's questions.
#include "editors/ValidateProject.h"

#include "devices/PropDetector.h"
#include "foundation/KAVFiles.h"
#include "sim/SimKAVWorld.h"
#include "support/ScriptedPrompt.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class ValidateProjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(World.Valid(error)) << error.toStdString();
        Panel = World.NewPanel(WXLC, 22, 1, QStringLiteral("V"), error);
        ASSERT_TRUE(Panel) << error.toStdString();
        ASSERT_TRUE(World.AddDevices(*Panel, 1, 2, 0, error)) << error.toStdString();
        // Quiet by default: every alarm device drives an output and every NAC is driven.
        for (int i = 0; i < 2; ++i)
            Device(i).SetCorrelation_IN1(QStringLiteral("1"));
        for (int n = 1; n <= Panel->GetNumNACZones(); ++n)
            Panel->GetPropKAVNACZone(n)->SetCorrelation_OUT(QStringLiteral("1"));
        Panel->GetPropPanel()->SetEvent_Notification(enDevice);
        for (int n = 1; n <= Panel->NumOfIPAccount(); ++n)
            Panel->GetPropKAVIPAccounts(n)->SetAccount_ID(QStringLiteral("FFFF"));
    }

    TPropDevice &Device(int aIndex) { return *Panel->GetDevice(1, aIndex); }

    // The records as "type:description".
    QStringList Run(TKAVPanel *aInstalled = nullptr, TChannel aChannel = KAV_NRV)
    {
        TValidateProject v(World.Files(), aChannel);
        v.SetKAVActualPanel(aInstalled);
        EXPECT_TRUE(v.SetKAVPanel(Panel.get())) << v.LastError().toStdString();
        EXPECT_TRUE(v.Validate()) << v.LastError().toStdString();
        Duplicates = v.DuplicateReceiverAccounts();
        // What is on disk, read back.
        IXMLProjectValidationType file = LoadProjectValidation(v.FileName());
        QStringList out;
        for (int i = 0; i < file->Count(); ++i)
            out << QString::number(file->Record(i)->Get_ErrorType()) + u':' + file->Record(i)->Get_Description();
        EXPECT_EQ(file->Count(), v.ErrorCount());
        return out;
    }

    sim::TKAVWorld World{KAV_NRV};
    std::unique_ptr<TKAVPanel> Panel;
    QString Duplicates;
};

TEST_F(ValidateProjectTest, AQuietConfigurationHasNoFinding)
{
    EXPECT_EQ(Run(), QStringList());
}

// Device notification: an alarm device without input correlation (0); an output nothing drives (4),
// here NAC 2 once NAC 1 is class B. "000" is empty and is written back as "0".
TEST_F(ValidateProjectTest, DeviceNotificationFindings)
{
    Device(1).SetCorrelation_IN1(QStringLiteral("000"));
    Panel->GetPropKAVNACZone(2)->SetCorrelation_OUT(QStringLiteral("00"));
    EXPECT_EQ(Run(), (QStringList{
                         QStringLiteral("0:Device at address 2 on loop 1 does not activate any signaling output. "
                                        "(See correlations)"),
                         QStringLiteral("4:NAC 2 is not activated by any alarm device. (See correlations)"),
                     }));
    EXPECT_EQ(Device(1).GetCorrelation_IN1(), QStringLiteral("0"));
}

// Zone notification: a device outside any zone is reported once, as 1; a zone with a device that
// drives nothing is 3; every NAC is 5 when no valid alarm zone exists.
TEST_F(ValidateProjectTest, ZoneNotificationFindings)
{
    Panel->GetPropPanel()->SetEvent_Notification(enZone);
    Device(0).SetCorrelation_IN1(QStringLiteral("0"));
    Device(1).SetZone(1);
    Panel->GetPropZone(1)->SetZone_Type(szAlarm);
    const QStringList found = Run();
    ASSERT_GE(found.size(), 3);
    EXPECT_EQ(found[0],
              QStringLiteral("1:Device at address 1 on loop 1 is not assigned to an alarm zone. (See zones)"));
    EXPECT_EQ(found[1], QStringLiteral("3:Alarm Zone 1 has devices, but does not activate any signaling output. "
                                       "(See correlations)"));
    EXPECT_EQ(found[2], QStringLiteral("5:NAC 1 is not activated by any alarm zone. (See correlations)"));
    EXPECT_EQ(found.filter(QStringLiteral("address 1 ")).size(), 1);
}

// Zone and device: neither an output nor a valid zone (2); an output driven by neither (6). A zone
// whose input meets an output's output set is valid, and its device is then quiet.
TEST_F(ValidateProjectTest, ZoneAndDeviceNotificationFindings)
{
    Panel->GetPropPanel()->SetEvent_Notification(enZoneDevice);
    Device(0).SetCorrelation_IN1(QStringLiteral("0"));
    Device(1).SetCorrelation_IN1(QStringLiteral("0"));
    Device(1).SetZone(2);
    Panel->GetPropZone(2)->SetZone_Type(szWaterFlow);
    Panel->GetPropZone(2)->SetCorrelation_IN1(QStringLiteral("1"));
    for (int n = 1; n <= Panel->GetNumNACZones(); ++n)
        Panel->GetPropKAVNACZone(n)->SetCorrelation_OUT(n == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    const QStringList found = Run();
    EXPECT_EQ(found.first(), QStringLiteral("2:Device at address 1 on loop 1 does not activate a signaling output "
                                            "or is not assigned to an alarm zone."));
    EXPECT_TRUE(found.filter(QStringLiteral("address 2 ")).isEmpty());
    EXPECT_TRUE(found.contains(
        QStringLiteral("6:NAC 2 is not activated by any alarm device or alarm zone. (See correlations)")));
    EXPECT_TRUE(found.filter(QStringLiteral("NAC 1 ")).isEmpty());
}

TEST_F(ValidateProjectTest, ClassANacOneTakesNacThreeOutOfTheOutputs)
{
    if (Panel->GetNumNACZones() < 3)
        GTEST_SKIP() << "the model has fewer than three NACs";
    for (int n = 1; n <= Panel->GetNumNACZones(); ++n)
        Panel->GetPropKAVNACZone(n)->SetCorrelation_OUT(QStringLiteral("0"));
    Panel->GetPropKAVNACZone(1)->SetNAC_Class(A);
    const QStringList found = Run();
    EXPECT_TRUE(found.filter(QStringLiteral("NAC 3 ")).isEmpty());
    EXPECT_FALSE(found.filter(QStringLiteral("NAC 1 ")).isEmpty());
}

TEST_F(ValidateProjectTest, DetectorsFollowingTheirBaseAreSkipped)
{
    auto *detector = dynamic_cast<TPropDetector *>(&Device(0));
    ASSERT_TRUE(detector);
    detector->SetBase(Relay);
    detector->SetFollow_Option(foFollow_Head);
    Device(0).SetCorrelation_IN1(QStringLiteral("0"));
    if (detector->GetBase() != Relay)
        GTEST_SKIP() << "the model offers no relay base";
    EXPECT_EQ(Run(), QStringList());
}

// Configured but not installed (7), installed but not configured (8); by address in KAV_QYX. No
// installed panel: neither.
TEST_F(ValidateProjectTest, ConfiguredAndInstalledDevicesAreMatched)
{
    QString error;
    std::unique_ptr<TKAVPanel> installed = World.NewPanel(WXLC, 22, 1, QStringLiteral("I"), error);
    ASSERT_TRUE(installed) << error.toStdString();
    ASSERT_TRUE(World.AddDevices(*installed, 1, 3, 0, error)) << error.toStdString();
    installed->DeleteDevice(1, 1, true);
    EXPECT_EQ(Run(installed.get(), KAV_QYX),
              (QStringList{QStringLiteral("7:Device at address 1 on loop 1 is configured but not installed."),
                           QStringLiteral("8:Device at address 3 on loop 1 is installed but not configured.")}));
    EXPECT_EQ(Run(nullptr, KAV_QYX), QStringList());
}

// Two disabling keys that both reach a correlation fed by "Reset": one finding 9.
TEST_F(ValidateProjectTest, UserKeysDisablingBlockedCorrelationsGiveOneFinding)
{
    TPropKAVEvent *reset = nullptr;
    for (TPropKAVEvent *e : Panel->PropEvents())
        if (e->GetEvent().compare(QStringLiteral("Reset"), Qt::CaseInsensitive) == 0)
            reset = e;
    if (!reset)
        GTEST_SKIP() << "no Reset event in the panel";
    reset->SetCorrelation_IN1(QStringLiteral("3"));
    for (int k = 0; k < 2; ++k) {
        Panel->GetUserKey(k)->SetUser_Key_Function(ufDisable);
        Panel->GetUserKey(k)->SetCorrelation_Groups(QStringLiteral("3"));
    }
    EXPECT_TRUE(CannotDisableCorrelation(1, Panel->GetUserKey(0), Panel.get()));
    EXPECT_FALSE(CannotDisableCorrelation(3, Panel->GetUserKey(0), Panel.get()));
    const QStringList found = Run();
    EXPECT_EQ(found.filter(QRegularExpression(QStringLiteral("^9:"))).size(), 1);
    EXPECT_EQ(Run().size(), found.size()); // a second run starts from an empty result
}

// Finding 10 only for an active dialer whose account is not "FFFF"; the list has no trailing comma.
TEST_F(ValidateProjectTest, DuplicateSecondaryReceiversAndTheWriteQuestion)
{
    for (int n : {1, 2, 4}) {
        TPropKAVIPAccount &a = *Panel->GetPropKAVIPAccounts(n);
        a.SetAccount_ID(n == 2 ? QStringLiteral("FFFF") : QStringLiteral("1234"));
        a.SetIP1(10), a.SetIP2(1), a.SetIP3(2), a.SetIP4(3), a.SetTCP_IP_Port(3061);
        a.SetSecIP1(10), a.SetSecIP2(1), a.SetSecIP3(2), a.SetSecIP4(3), a.SetSec_TCP_IP_Port(3061);
        a.SetSecReceiver(Yes);
        Panel->GetPropKAVIPDialers(n)->SetReceiver_Type(Active);
    }
    Panel->GetPropKAVIPDialers(4)->SetReceiver_Type(Inactive);
    QStringList found = Run();
    EXPECT_EQ(found, QStringList{QStringLiteral("10:For Panels with FW version 4.30 or higher, IP Account 1 has "
                                                "matching Primary and Secondary IP and Port Configurations.")});
    EXPECT_EQ(Duplicates, QStringLiteral("1"));

    TScriptedPrompt prompt;
    const TValidationContext context{World.Files(), prompt, KAV_NRV};
    prompt.Answers = {TPromptAnswer::paNo};
    EXPECT_FALSE(CanWriteToPanel(Panel.get(), nullptr, context)); // the continue question: No
    prompt.Answers = {TPromptAnswer::paYes, TPromptAnswer::paYes};
    EXPECT_TRUE(CanWriteToPanel(Panel.get(), nullptr, context));
    EXPECT_EQ(prompt.Asked.last(),
              QStringLiteral("Panels with FW version 4.20 or lower do not support a Secondary Receiver.\r\n\r\n"
                             "For Panels with FW version 4.30 or higher, IP Account 1 has \r\n"
                             "matching Primary and Secondary IP address and Port numbers.\n\r"
                             "Would you like to proceed with download operation?"));

    Panel->GetPropKAVIPDialers(4)->SetReceiver_Type(Active);
    Run();
    EXPECT_EQ(Duplicates, QStringLiteral("1,4"));
    prompt.Answers = {TPromptAnswer::paYes, TPromptAnswer::paNo};
    EXPECT_FALSE(CanWriteToPanel(Panel.get(), nullptr, context));
    EXPECT_TRUE(prompt.Asked.last().contains(QStringLiteral("IP Accounts 1,4 have \r\n")));

    Panel->GetPropPanel()->SetMarketplace(Canada);
    prompt.Asked.clear();
    EXPECT_FALSE(CanWriteToPanel(Panel.get(), nullptr, context));
    EXPECT_TRUE(prompt.Asked.isEmpty());
}

// The result file is written only when its bytes change: a run with the same findings as the last
// leaves it as it was, its time included; a run with another finding writes it. Every run rewrote it
// (emptied, then filled again) with the same bytes.
TEST_F(ValidateProjectTest, TheResultFileIsWrittenOnlyWhenItsBytesChange)
{
    const QString file = World.Files().GetKAVProjectValidationFileName(QStringLiteral("V"));
    const auto state = [&file] {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return std::pair(f.readAll(), f.fileTime(QFileDevice::FileModificationTime).toString(Qt::ISODateWithMs));
    };
    const QDateTime aged(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    const auto age = [&file, &aged] {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(aged, QFileDevice::FileModificationTime));
    };
    Device(1).SetCorrelation_IN1(QStringLiteral("0"));
    ASSERT_EQ(Run().size(), 1);
    ASSERT_NO_FATAL_FAILURE(age());
    const auto before = state();
    ASSERT_EQ(before.second, aged.toString(Qt::ISODateWithMs));

    ASSERT_EQ(Run().size(), 1);
    EXPECT_EQ(state(), before) << "the same findings were written again";

    Device(0).SetCorrelation_IN1(QStringLiteral("0"));
    ASSERT_GT(Run().size(), 1);
    const auto after = state();
    EXPECT_NE(after.first, before.first);
    EXPECT_NE(after.second, before.second) << "another finding was not written";
}

// A result file that does not parse is started anew, with a clear note of why.
TEST_F(ValidateProjectTest, AnUnreadableResultFileIsReplaced)
{
    const QString file = World.Files().GetKAVProjectValidationFileName(QStringLiteral("V"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<ProjectValidation><Record");
    f.close();
    TValidateProject v(World.Files(), KAV_NRV);
    EXPECT_TRUE(v.SetKAVPanel(Panel.get()));
    EXPECT_TRUE(v.LoadError().contains(file));
    EXPECT_TRUE(v.Validate());
    EXPECT_EQ(LoadProjectValidation(file)->Count(), 0);
}

} // namespace
