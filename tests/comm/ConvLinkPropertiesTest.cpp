// The conventional link over the real property group objects of both families: what a write sends
// is what a read brings back into them, enumerated values travel by their identifiers, the PLM
// market place is stored without the update notification, and the link settings come from
// "QELT.INI".
#include "ConvLinkFixture.h"

#include "comm/ConvDialer.h"
#include "comm/ConvEventCodes.h"
#include "property_model/PropertyComPort.h"
#include "sim/ConvPropPanel.h"

#include <QDir>

namespace {

using G = TConvGroup;
using L = TConvDialerLayout;

TConvValueReader ReaderOfGroups(sim::TConvPropPanel &p)
{
    return [&p](TConvGroup g, int i, const QString &n) { return p.Value(g, i, n); };
}

// Every byte the link would send for the panel: the block and each dialer write.
QList<QByteArray> Image(sim::TConvPropPanel &p)
{
    QList<QByteArray> image{EncodeConvBlock(p.Family(), p.IDCZoneCount(), p.NACCount(), ReaderOfGroups(p))};
    const L layout = ConvDialerLayoutOf(p);
    for (const TConvDialerStep &s : ConvDialerWriteSteps(layout, p.IDCZoneCount(), p.NACCount()))
        image << EncodeConvDialerStep(s, {layout, p.IDCZoneCount()}, ReaderOfGroups(p));
    return image;
}

// Values other than the defaults, through the setters.
void Customise(sim::TConvPropPanel &p)
{
    const bool kro = p.Family() == TConvFamily::KRO;
    const G dialer = ConvDialerLayoutOf(p) == L::PLMDACTOnKRO ? G::ConvPLMDialer : G::Dialer;
    const G account = ConvDialerLayoutOf(p) == L::PLMDACTOnKRO ? G::ConvPLMDialerAccount : G::Account;
    const auto set = [&](G g, int i, const char *n, const char *v) {
        EXPECT_TRUE(p.SetValue(g, i, QString::fromLatin1(n), QString::fromLatin1(v), false)) << n << "=" << v;
    };
    set(G::Panel, 0, "Reset_Inhibit", "ss1Minute");
    set(G::Panel, 0, "Marketplace", "Canada");
    set(G::IDCZone, 2, "IDC_Class", "A");
    set(G::IDCZone, 2, "NAC_Zone_2", "Yes");
    set(G::IDCZone, 3, "Act_Reporting", "Both");
    set(G::NACZone, 2, "Trbl_Reporting", "Account_2");
    set(account, 1, "Account_ID", "4321");
    set(account, 2, "Primary_Phone", "5550100");
    set(account, 2, "Event_Format", "rf42");
    set(dialer, 0, "Transmission_Test_Time", "03:30");
    set(dialer, 0, "Rings_To_Answer", "7");
    set(G::Banner, 0, "Line_1", "Line one");
    if (kro) {
        set(G::Panel, 0, "Auto_Signal_Silence", "as20Minutes");
        set(G::IDCZone, 1, "Zone_Type", "WaterFlow_Retard");
        set(G::NACZone, 1, "Output_Type", "Temporal");
    } else {
        set(G::Panel, 0, "AC_Fail_Delay", "1"); // the dialer reads it back as ac15_hours
        set(G::Panel, 0, "Panel_Operating_Mode", "FACom");
        set(G::Panel, 0, "DZW_Mode", "Matrix");
        set(G::IDCZone, 1, "Zone_Type", "ppSupervisory");
        set(G::IDCZone, 1, "Coder3", "9");
        set(G::IDCZone, 2, "Description", "Kitchen");
        set(G::NACZone, 1, "Output_Type", "ppTemporal");
        set(G::NACZone, 1, "NAC_Class", "ppParallel");
    }
    if (ConvDialerLayoutOf(p) == L::KRODACT) {
        set(G::IDCEvent, 2, "_42_Event_Digit_2", "Z");
        set(G::SystemEvent, 9, "CID", "1B2");
    } else {
        set(G::PLMIDCEvent, 3, "Res_42_Digit_1", "C");
        set(G::PLMSystemEvent, 9, "CID", "1B2");
        if (kro)
            set(G::SystemEvent, 9, "CID", "1B2");
    }
}

class ConvLinkPropertiesTest : public ConvLinkFixture
{};

TEST_F(ConvLinkPropertiesTest, WriteThenReadIntoTheRealGroups)
{
    struct Case
    {
        TPanelType Model;
        TDialerModel Dialer;
        uint8_t TypeCode;
        uint8_t DialerVersion;
    };
    const Case cases[] = {{KROC, KRODACT, 10, 1},
                          {KROB, PLMDACT, 5, 2},
                          {PLMC, PLMDACT, 11, 2},
                          {PLMA, PLMDACT, 4, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(EnumName(c.Model).toStdString() + " " + EnumName(c.Dialer).toStdString());
        TearDown();
        sim::TConvPanelConfig config;
        config.TypeCode = c.TypeCode;
        config.DialerVersion = {c.DialerVersion, 0, 0};
        StartServer(sim::TTransport::Pty, config);
        TCommunication &link = MakeLink(true);
        sim::TConvPropPanel source(c.Model, c.Dialer);
        Customise(source);
        source.SetValue(G::Panel, 0, "Passcode", "1234", false);
        source.SetValue(G::Panel, 0, "Old_Passcode", "1234", false);
        link.Panel = &source;
        fRec.clear();
        ASSERT_TRUE(Run(2));
        ASSERT_EQ(Errors(), QStringList());

        sim::TConvPropPanel back(c.Model, c.Dialer);
        back.SetValue(G::Panel, 0, "Passcode", "1234", false);
        back.SetValue(G::Panel, 0, "Old_Passcode", "1234", false);
        link.Panel = &back;
        fRec.clear();
        ASSERT_TRUE(Run(3));
        ASSERT_EQ(Errors(), QStringList());
        const QList<QByteArray> expected = Image(source);
        const QList<QByteArray> read = Image(back);
        ASSERT_EQ(read.size(), expected.size());
        for (qsizetype i = 0; i < read.size(); ++i)
            EXPECT_EQ(read[i].toHex(' '), expected[i].toHex(' ')) << "record " << i;
        EXPECT_EQ(back.Value(G::Panel, 0, "Marketplace"), "Canada");
        EXPECT_EQ(back.Value(G::Account, 2, "Primary_Phone").isEmpty(),
                  c.Dialer == PLMDACT && c.Model != PLMC && c.Model != PLMA);
        link.Panel = nullptr;
    }
}

TEST_F(ConvLinkPropertiesTest, PLMMarketPlaceIsStoredQuietly)
{
    sim::TConvPanelConfig config;
    config.TypeCode = 11;
    config.DialerVersion = {2, 0, 0};
    StartServer(sim::TTransport::Pty, config);
    TCommunication &link = MakeLink(true);
    sim::TConvPropPanel source(PLMC);
    source.SetValue(G::Panel, 0, "Marketplace", "Canada", false);
    source.SetValue(G::Panel, 0, "Passcode", "1234", false);
    source.SetValue(G::Panel, 0, "Old_Passcode", "1234", false);
    link.Panel = &source;
    ASSERT_TRUE(Run(5));
    sim::TConvPropPanel back(PLMC);
    back.SetValue(G::Panel, 0, "Passcode", "1234", false);
    back.SetValue(G::Panel, 0, "Old_Passcode", "1234", false);
    QStringList updates;
    TPropBase *panel = back.GroupOf(G::Panel, 0);
    panel->OnUpdate = [&](TPropBase *, const QString &name) {
        updates << name;
        return true;
    };
    link.Panel = &back;
    fRec.clear();
    ASSERT_TRUE(Run(65));
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_EQ(back.Value(G::Panel, 0, "Marketplace"), "Canada");
    EXPECT_FALSE(updates.contains("Marketplace"));
    EXPECT_TRUE(bool(panel->OnUpdate)); // restored
    link.Panel = nullptr;
}

TEST_F(ConvLinkPropertiesTest, SettingsFromQELTIni)
{
    StartServer(sim::TTransport::Pty);
    const QString ini = fDir.filePath(QStringLiteral("QELT.INI"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Communication]\r\nUseComport=Yes\r\nComPort=COM2\r\n");
    file.close();
    TPropComPort settings(ini);
    TConvLinkEnvironment env;
    env.PostMessage = [](int) {};
    env.Settings = ConvLinkSettingsOf(settings);
    env.StatusFileName = [](const QString &) { return QString(); };
    env.ComPorts = fComPorts.get();
    env.Timings = ConvTestTimings();
    {
        TCommunication link(env);
        EXPECT_TRUE(link.Connected());
        EXPECT_EQ(link.MainPort().Settings.Baud, 9600);
        EXPECT_EQ(link.MainPort().ComName(), QStringLiteral("COM3"));
        EXPECT_TRUE(link.MainPort().IsOpen());
    }
    settings.SetUseComPort(No);
    {
        TCommunication link(env);
        EXPECT_FALSE(link.Connected());
        EXPECT_EQ(link.MainPort().Settings.Baud, 2400);
    }
}

} // namespace
