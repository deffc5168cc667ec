// What the addressable configuration report reads: the panel document through "KAVPanel.xtr" and
// the correlation document (".COR") it builds from the panel's sets, read back through
// "Correlations.xtr".
#include "KAVReportFixtures.h"
#include "reports/ICorrelations.h"
#include "reports/ReportDataSets.h"
#include "support/TestFiles.h"

#include <QRegularExpression>

using namespace reporttest;

namespace {

// The field of a data set's definitions by path ("Loop/Detector/StartAddress"); null when missing.
const TFieldDef *FieldAt(const TFieldDefList &defs, const QString &path)
{
    // Walks one level per step: for "Loop/Detector/StartAddress" it finds Loop, goes down into its
    // child definitions, finds Detector, goes down again and returns StartAddress. A step that is
    // missing, or that has no children when more steps follow, gives null. The result points into
    // defs and lives only as long as they do.
    const QStringList steps = path.split('/');
    const TFieldDefList *level = &defs;
    for (int i = 0; i < steps.size(); ++i) {
        const int at = FieldDefIndex(*level, steps[i]);
        if (at < 0)
            return nullptr;
        const TFieldDef &def = (*level)[size_t(at)];
        if (i == steps.size() - 1)
            return &def;
        if (!def.ChildDefs)
            return nullptr;
        level = def.ChildDefs.get();
    }
    return nullptr;
}

QString XPathText(const QByteArray &xml, const char *xpath)
{
    pugi::xml_document doc;
    doc.load_buffer(xml.constData(), size_t(xml.size()));
    // An expression that selects nothing gives an empty string, since pugixml's empty handles can
    // be read without harm.
    return QString::fromUtf8(doc.select_node(xpath).attribute().value());
}

QStringList Names(const TFieldDefList &defs)
{
    QStringList names;
    for (const TFieldDef &d : defs)
        names << d.Name;
    return names;
}

class KAVReportDataTest : public KAVReportTest
{
protected:
    // The panel file as edit leaves it, written beside it as panel "P2".
    QString Edited(const std::function<void(pugi::xml_document &)> &edit)
    {
        // Each call parses the saved "P1" file anew and overwrites "P2", so edits from an earlier
        // call do not add up and the original stays as it was. The panel must therefore be saved
        // before the first call.
        pugi::xml_document doc;
        const QByteArray bytes = qelttest::ReadWholeFile(PanelFile());
        EXPECT_TRUE(doc.load_buffer(bytes.constData(), size_t(bytes.size())));
        edit(doc);
        const QString file = fWorld->Files().GetPanelFileName(QStringLiteral("P2"));
        EXPECT_TRUE(doc.save_file(file.toLocal8Bit().constData(), "", pugi::format_raw, pugi::encoding_latin1));
        return file;
    }
    TClientDataSet &Read(const QString &file)
    {
        // Opened under the name "Panel", which the Nest calls in the tests give as the parent. The
        // tests use the same name for each file they open, so read what you need from one file
        // before opening the next.
        return fData.OpenFile(QStringLiteral("Panel"), fWorld->Files().KAVPanelTransformFile(), file);
    }
    QStringList CorrelationBands(TKAVPanel &panel)
    {
        QStringList out;
        // Bands saves the panel and prepares the report, and that run writes the correlation file.
        // Tests must call this before they load the file.
        for (const QString &b : Bands(panel))
            if (b.startsWith("QRSubDetailCorr"))
                out << b;
        return out;
    }

    TReportData fData;
};

} // namespace

TEST_F(KAVReportDataTest, PanelTransformDeclaresEveryFieldWithItsWidth)
{
    struct Case
    {
        const char *Path;
        int Width;
    };
    // clang-format off
    const Case cases[] = {
        {"Model", 10}, {"PanelVersion", 5}, {"Panel_IP", 15}, {"TCPIP_Port", 5}, {"Comment", 2000},
        {"ContactName", 32}, {"DialerDialerVersion", 5}, {"DialerDialer_RefreshRate", 1}, {"DialerDTMT_Level", 10},
        {"IPDialerReceiverType", 30}, {"IPDialerIPAccountNumber", 10}, {"IPDialerSecSecureCommunication", 3},
        {"TCPIP_AccountID", 1}, {"ComPort_RefreshRate", 1}, {"Modem_PhoneNumber", 32}, {"Device_Type", 30},
        {"SwingerShutDown", 5}, {"CMSPath", 30}, {"UserKey1Type", 15}, {"PanelLockRemoteRead", 5},
        {"Password", 44}, {"AnnunciatorPassword", 32}, {"LastModified", 10},
        {"Zone/Coder4", 5}, {"Zone/Event/Zone", 10}, {"NACZone/NACType", 60}, {"Account/AccountReporting", 6},
        {"IPSetting/ReceiverType", 8}, {"IPSetting/BytePool", 32}, {"IPSetting/Number", 4},
        {"SystemEvent/ID", 5}, {"SystemEvent/Name", 50}, {"Annunciator/AnnunciatorType", 14},
        {"Loop/FastGroupRange", 15}, {"Loop/Detector/StartAddress", 3}, {"Loop/Detector/AltOperation", 60},
        {"Loop/Detector/Event/Zone", 10}, {"Loop/Module/SecZone", 10}, {"Loop/Module/Input3Type", 2},
        {"Correlation/ActivationCount", 5}, {"Correlation/Event/Account", 12}, {"UserKey/CorrelationDevices", 50},
        {"OPDEvent/Zone", 10},
    };
    // clang-format on
    auto panel = NewPanel();
    ASSERT_TRUE(panel && panel->SavePanel());
    const TFieldDefList &defs = Read(PanelFile()).FieldDefs();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Path);
        const TFieldDef *def = FieldAt(defs, QString::fromLatin1(c.Path));
        // Stops at a missing field, because the next line reads through the pointer. The trace
        // names the path that failed.
        ASSERT_TRUE(def);
        EXPECT_EQ(def->Size, c.Width);
    }
    // Only definitions with children are gathered, in the order declared, so both the set of
    // nested tables and their order are fixed here.
    QStringList nested;
    for (const TFieldDef &d : defs)
        if (d.ChildDefs)
            nested << d.Name;
    EXPECT_EQ(nested.join(','),
              "Zone,NACZone,Account,IPSetting,SystemEvent,Annunciator,Loop,Correlation,UserKey,OPDEvent");
    // The correlations' events declare six fields, every other event seven.
    EXPECT_EQ(Names(*FieldAt(defs, "Correlation/Event")->ChildDefs).join(','),
              "Name,LCD,Printer,CID,IPAccount,Account");
    EXPECT_EQ(FieldAt(defs, "Loop/Detector/Event")->ChildDefs->size(), 7u);

    // The skeleton's second block is data, differing as it does (a field of both blocks is named twice).
    const QString text = QString::fromLatin1(qelttest::ReadWholeFile(fWorld->Files().KAVPanelTransformFile()));
    struct Named
    {
        const char *Field;
        int Times;
    };
    // The name is searched with both of its quotes, so "DialerPhoneNumber" is not found inside
    // "DialerDialerPhoneNumber". A count of 1 means that only one block declares the field, 2 that
    // both do.
    for (const Named &n :
         {Named{"PanelLockRemoteRead", 1}, Named{"CMSPath", 1}, Named{"DialerDialerPhoneNumber", 1},
          Named{"DialerPhoneNumber", 1}, Named{"IPDialerIPReceiver", 1}, Named{"FollowLocalAlarm", 1},
          Named{"IPDialerIP", 2}, Named{"Panel_IP", 2}})
        EXPECT_EQ(text.count(QStringLiteral("attrname=\"%1\"").arg(n.Field)), n.Times) << n.Field;
    // The data set above reports width 15 for this same field, so the 7 belongs to a definition
    // that must stay in the text without deciding the width read.
    EXPECT_TRUE(text.contains("attrname=\"UserKey1Type\" fieldtype=\"string\" WIDTH=\"7\""));
    EXPECT_TRUE(text.contains("<Transform Direction=\"ToCds\" DataEncoding=\"ISO-8859-1\">"));
    EXPECT_TRUE(text.contains("<XmlSchema RootName=\"KAVPanel\">"));
    EXPECT_TRUE(text.contains("dest=\"OPDEvent\\ROWEvent\""));
}

TEST_F(KAVReportDataTest, PanelRecordTakesItsSourcesAndEmptiesWhatIsMissing)
{
    auto panel = NewPanel();
    ASSERT_TRUE(panel);
    Add(*panel, 1, 5, KOVA_VQ12);
    // Differs from the detector's address 5, so a start address filled from the wrong attribute
    // would be noticed.
    Set(*panel, Detector(1, 5) + "/@StartAddress", "7");
    ASSERT_TRUE(panel->SavePanel());
    // A root IP dialer without accounts, and no CMS path setting.
    const QString file = Edited([](pugi::xml_document &doc) {
        pugi::xml_node root = doc.child("KAVPanel");
        root.remove_child("CMSSetting");
        root.append_child("IPDialer").append_attribute("ReceiverType").set_value("Network");
    });
    TClientDataSet &record = Read(file);
    const QByteArray xml = qelttest::ReadWholeFile(file);
    // Expected values are taken from the same file by XPath, so the test checks where a field
    // comes from, not a fixed default.
    EXPECT_EQ(record.AsString("PanelVersion"), XPathText(xml, "/KAVPanel/@Version"));
    EXPECT_EQ(record.AsString("Panel_IP"), XPathText(xml, "/KAVPanel/@IP"));
    EXPECT_EQ(record.AsString("TCPIP_Port"), XPathText(xml, "/KAVPanel/TCPIP/@TCPIPPort"));
    EXPECT_EQ(record.AsString("CMSPath"), "");
    EXPECT_EQ(record.AsString("IPDialerReceiverType"), "Network");
    // The new root dialer has no accounts, so its address stays empty even though the IP settings
    // have addresses of their own; those must not leak into the root fields.
    EXPECT_EQ(record.AsString("IPDialerIP"), "");
    // The IP settings keep their own accounts.
    TClientDataSet &settings = fData.Nest("IPSetting", "Panel", "IPSetting");
    EXPECT_EQ(settings.RecordCount(), 8);
    EXPECT_EQ(settings.AsString("IP"), "192.168.1.254");
    EXPECT_EQ(settings.AsString("IPReceiver"), "SurGard");
    // A detector's start address from its own attribute.
    fData.Nest("Loop", "Panel", "Loop");
    TClientDataSet &detectors = fData.Nest("Detector", "Loop", "Detector");
    ASSERT_EQ(detectors.RecordCount(), 1);
    EXPECT_EQ(detectors.AsString("StartAddress"), "7");

    // With accounts, the first one's values.
    const QString withAccount = Edited([](pugi::xml_document &doc) {
        doc.child("KAVPanel")
            .append_child("IPDialer")
            .append_child("IPAccounts")
            .append_child("IPAccount")
            .append_attribute("IP")
            .set_value("10.0.0.9");
    });
    EXPECT_EQ(Read(withAccount).AsString("IPDialerIP"), "10.0.0.9");
}

TEST_F(KAVReportDataTest, PanelWithoutMembershipsWrites199EmptyCorrelations)
{
    auto panel = NewPanel();
    ASSERT_TRUE(panel);
    // Rubbish at the target path: the load below succeeds only if preparing the report replaced
    // the file.
    qelttest::WriteWholeFile(CorFile(), "left from before");
    EXPECT_TRUE(CorrelationBands(*panel).isEmpty()); // pruned: nothing to print

    const ICorrelations::IXMLCorrelationsType root = ICorrelations::LoadCorrelations(CorFile());
    // All 199 correlations are written whether used or not, numbered from 1, so item i holds
    // number i + 1. Each has an Input and then an Output element, both without children here.
    ASSERT_EQ(root->Count(), 199);
    for (int i = 0; i < root->Count(); ++i) {
        const ICorrelations::IXMLCorrelationType c = root->Item(i);
        ASSERT_EQ(c->Get_Number(), QString::number(i + 1));
        ASSERT_EQ(c->Count(), 2);
        EXPECT_EQ(c->Item(0)->Get_MemberType(), "Input");
        EXPECT_EQ(c->Item(1)->Get_MemberType(), "Output");
        EXPECT_TRUE(c->Item(0)->DOMNode().first_child().empty());
        EXPECT_TRUE(c->Item(1)->DOMNode().first_child().empty());
    }
}

TEST_F(KAVReportDataTest, MembersFollowTheModelAndCountRules)
{
    auto panel = NewPanel();
    ASSERT_TRUE(panel);
    Add(*panel, 1, 1, KOVA_VQ12);
    Add(*panel, 1, 2, KOVA_VQ12);
    Add(*panel, 2, 10, KOVB_VQ32);
    Add(*panel, 1, 201, KOVB_VM35);
    Add(*panel, 1, 202, KOVB_VM35);
    // Correlation 4: a heat-typed VQ12 through both inputs; correlation 1 only through the second.
    Set(*panel, Detector(1, 1) + "/@DeviceType", "Heat_Supv_Smoke_Latching");
    Set(*panel, Detector(1, 1) + "/@CorrelationIN1", "8");
    // Bits count from correlation 1: "8" is correlation 4 alone, while "9" is 1 and 4. The
    // detector thus enters correlation 4 twice, as HEAT through the first input and SMOKE through
    // the second, but correlation 1 only as SMOKE.
    Set(*panel, Detector(1, 1) + "/@CorrelationIN2", "9");
    // Correlation 2: two inputs against an activation count of 3; the VQ32 as an output.
    Set(*panel, Detector(1, 2) + "/@CorrelationIN1", "2");
    Set(*panel, Module(1, 201) + "/@CorrelationIN1", "2");
    Set(*panel, "/KAVPanel/Correlations/Correlation[@Number='2']/@ActivationCount", "3");
    // Correlation 3 stores the same count but gets no inputs, to contrast with correlation 2,
    // whose count of 3 is cut to its two inputs.
    Set(*panel, "/KAVPanel/Correlations/Correlation[@Number='3']/@ActivationCount", "3");
    Set(*panel, Detector(2, 10) + "/@CorrelationOUT", "2");
    // VM35 modules with and without a parent, in correlation 3's outputs; a bit for correlation 200.
    Set(*panel, Module(1, 201) + "/@CorrelationOUT", "4");
    // Fifty hexadecimal digits. The leading 8 is bit 199, correlation 200, which lies past the 199
    // that are written, so it must leave no trace; the final 4 is bit 2, correlation 3.
    Set(*panel, Module(1, 202) + "/@CorrelationOUT", "8" + QString(48, '0') + "4");
    // The parent address decides the module's printed type: with one it is listed as VM35-CO, and
    // module 201 without one as VM35-Fire.
    Set(*panel, Module(1, 202) + "/@ParentAddress", "12");
    // A system event in both inputs of correlation 5; a set that is not hexadecimal.
    Set(*panel, "/KAVPanel/SystemEvents/SystemEvent[1]/@CorrelationIN1", "10");
    Set(*panel, "/KAVPanel/SystemEvents/SystemEvent[1]/@CorrelationIN2", "10");
    Set(*panel, "/KAVPanel/SystemEvents/SystemEvent[2]/@CorrelationIN1", "XYZ");
    const QStringList bands = CorrelationBands(*panel);

    const ICorrelations::IXMLCorrelationsType root = ICorrelations::LoadCorrelations(CorFile());
    ASSERT_EQ(root->Count(), 199);
    // Side 0 is the input and side 1 the output, and the number is the printed one, so it is
    // lowered by one to index the list. A group that is absent gives an empty list.
    const auto models = [&](int number, int side, bool modules) {
        QStringList out;
        const ICorrelations::IXMLMembersType m = root->Item(number - 1)->Item(side);
        if (!m->HasChildElement(modules ? "Modules" : "Detectors"))
            return out;
        if (modules)
            for (int i = 0; i < m->Modules()->Count(); ++i)
                out << m->Modules()->Item(i)->Get_Model();
        else
            for (int i = 0; i < m->Detectors()->Count(); ++i)
                out << m->Detectors()->Item(i)->Get_Model();
        return out;
    };
    EXPECT_EQ(models(4, 0, false), QStringList({"VQ12-HEAT", "VQ12-SMOKE"}));
    EXPECT_EQ(models(1, 0, false), QStringList({"VQ12-SMOKE"}));
    EXPECT_EQ(models(2, 0, false), QStringList({"VQ12"}));
    // The VQ32 is listed among the detectors, not the modules, and under its full model name.
    EXPECT_EQ(models(2, 1, false), QStringList({"KOVB_VQ32"}));
    EXPECT_EQ(models(3, 1, true), QStringList({"VM35-Fire", "VM35-CO"}));
    EXPECT_EQ(root->Item(1)->Get_ActivationCount(), "2");
    EXPECT_EQ(root->Item(2)->Get_ActivationCount(), "3"); // no inputs: the stored count
    const ICorrelations::IXMLMembersType events = root->Item(4)->Item(0);
    ASSERT_TRUE(events->HasChildElement("SystemEvents"));
    // The event is in both inputs of correlation 5 but is listed once, unlike the heat-typed VQ12
    // in correlation 4.
    EXPECT_EQ(events->SystemEvents()->Count(), 1);
    // The device members carry the device's own type text; the VQ32 reached the output side only.
    EXPECT_FALSE(root->Item(3)->Item(0)->Detectors()->Item(0)->Get_DeviceType().isEmpty());
    EXPECT_FALSE(root->Item(1)->Item(1)->HasChildElement("Modules"));

    // The printed members: only correlations with members, only groups that have some.
    EXPECT_EQ(bands.filter(QRegularExpression("^QRSubDetailCorrelation:")).size(), 5);
    EXPECT_TRUE(
        bands.contains("QRSubDetailCorrMembers: Output | Group | Description | Loop | Address | Type | Messages"));
    // One fewer than the correlations printed, because correlation 3 has outputs only and so gets
    // no input caption.
    EXPECT_EQ(bands.filter("QRSubDetailCorrMembers: Input").size(), 4); // 1, 2, 4, 5
}
