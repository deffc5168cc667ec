// Initialize of both conventional families: the groups, their order, names and numbers, what each
// model hides or locks, the fixed event-row names, the update handlers and switches, and the PLM
// cross-zone check.
#include "PanelFixture.h"

#include "file_formats/ConvPanelKeys.h"
#include "foundation/QeltError.h"
#include "panels/ConvPanel.h"
#include "panels/PLMPanel.h"
#include "support/TestFiles.h"

#include <span>

namespace {

// Keeps the order of the names, which matters because the results are joined into a list that is
// compared position by position. A name "Banner" with the prefix "X_" becomes "X_Banner", and an
// empty span gives an empty list.
QStringList Prefixed(const QString &aPrefix, std::span<const char *const> aNames)
{
    QStringList out;
    for (const char *name : aNames)
        out << aPrefix + QString::fromLatin1(name);
    return out;
}

// Counts from 1 and includes aCount: "NAC_Zone_" with 2 gives "NAC_Zone_1" and "NAC_Zone_2". A
// count of zero or less gives an empty list.
QStringList Numbered(const QString &aPrefix, int aCount)
{
    QStringList out;
    for (int n = 1; n <= aCount; ++n)
        out << aPrefix + QString::number(n);
    return out;
}

// Every group of a panel of the model, in the order Initialize creates them.
QStringList ExpectedGroups(TPanelType aModel, int aIDCZones, int aNACZones)
{
    const QString contact = QStringLiteral("Panel_Contact");
    // A KRO panel carries both sets of dialers and events side by side, so the second set needs
    // the "PLM_" prefix to keep the group names apart. The NAC zones come before "Banner" and
    // "PANEL", the IDC zones after them.
    if (IsKRO(aModel))
        return QStringList{contact,
                           "Account_1",
                           "Account_2",
                           "PLM_Account_1",
                           "PLM_Account_2",
                           "Dialer_Advanced_Configuration",
                           "PLM_Dialer_Advanced_Configuration",
                           "Dialer_Basic_Configuration",
                           "PLM_Dialer_Basic_Configuration"}
               + Numbered("NAC_Zone_", aNACZones) + QStringList{"Banner", "PANEL"}
               + Numbered("IDC_Zone_", aIDCZones) + Prefixed("Event_System_", KROSystemEventNames)
               + Prefixed("PLM_Event_System_", PLMSystemEventNames) + Prefixed("Event_IDC_", KROIDCEventNames)
               + Prefixed("PLM_Event_IDC_", PLMIDCEventNames) + Prefixed("Event_NAC_", KRONACEventNames)
               + Prefixed("PLM_Event_NAC_", PLMNACEventNames)
               + QStringList{"Event_Restore_Restore", "Remote_Module"};
    // Here the event groups use the PLM name lists but the plain "Event_" prefixes, while the two
    // accounts keep "PLM_Account_". There is no "Event_Restore_Restore" group, which agrees with
    // the empty PropRestoreEvents checked for PLMB further down.
    return QStringList{contact, "PLM_Account_1", "PLM_Account_2", "Dialer_Advanced_Configuration",
                       "Dialer_Basic_Configuration"}
           + Numbered("NAC_Zone_", aNACZones) + QStringList{"Banner", "PANEL"} + Numbered("IDC_Zone_", aIDCZones)
           + Prefixed("Event_System_", PLMSystemEventNames) + Prefixed("Event_IDC_", PLMIDCEventNames)
           + Prefixed("Event_NAC_", PLMNACEventNames) + QStringList{"Remote_Module"};
}

// One model's expected figures. The two counts feed ExpectedGroups and also set the bounds for the
// lookups by number.
struct TModelRow
{
    TPanelType Model;
    int IDCZones;
    int NACZones;
    const char *NACClass; // the NAC groups' class
};

// KROA is the one KRO model with a NAC class of its own; the three PLM models share theirs.
const TModelRow kModelRows[] = {
    {KROA, 3, 2, "TPropNAC3Zone"},   {KROB, 5, 2, "TPropNACZone"},    {KROC, 10, 4, "TPropNACZone"},
    {PLMA, 3, 2, "TPropPLMNACZone"}, {PLMB, 5, 2, "TPropPLMNACZone"}, {PLMC, 10, 4, "TPropPLMNACZone"},
};

// Every property the inspector shows is read-only.
bool EveryPropertyDisabled(TPropBase &aGroup)
{
    // One enabled property is enough for false. A group that lists no property names comes out as
    // true, so the answer means something only for a group that has properties.
    for (const QString &name : aGroup.PropNames())
        if (!aGroup.IsDisable(name))
            return false;
    return true;
}

} // namespace

// Builds a panel for each table row and compares the whole list of group names, so a missing,
// extra or misplaced group fails as much as a misnamed one. The counts and the lookups by number
// are then checked against the same row.
TEST_F(PanelTest, InitializeMakesTheModelsGroupsInOrder)
{
    for (const TModelRow &row : kModelRows) {
        SCOPED_TRACE(EnumName(row.Model).toStdString());
        const auto panel = NewPanel(row.Model);
        EXPECT_EQ(GroupNames(*panel), ExpectedGroups(row.Model, row.IDCZones, row.NACZones));
        EXPECT_EQ(panel->NumIDCZones(), row.IDCZones);
        EXPECT_EQ(panel->NumNACZones(), row.NACZones);
        EXPECT_EQ(panel->Panel_Type(), row.Model);
        // The name is read from the document's PanelName attribute, not taken from the file name.
        EXPECT_EQ(panel->PanelName(), QStringLiteral("description"));
        for (int n = 1; n <= row.NACZones; ++n)
            EXPECT_EQ(panel->GetPropNACZone(n)->ClassName(), QString::fromLatin1(row.NACClass));
        // Numbered groups are reached from 1; any other number raises the list-index error.
        EXPECT_EQ(panel->GetPropAccount(2)->AccountNum, 2);
        // The two numbers lie just outside the valid accounts 1 and 2, one on each side.
        for (const int bad : {0, 3}) {
            try {
                panel->GetPropAccount(bad);
                // Reached only when the lookup did not throw; without this line a missing
                // exception would pass unnoticed.
                ADD_FAILURE() << "account " << bad;
            } catch (const EQeltError &e) {
                // The message holds the zero-based index, not the number asked for: account 0
                // reports -1 and account 3 reports 2.
                EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (%1)").arg(bad - 1));
            }
        }
        // One past the last NAC: a model with 2 is asked for 3, a model with 4 is asked for 5.
        EXPECT_THROW(panel->GetPropNACZone(row.NACZones + 1), EQeltError);
    }
}

// What each model hides or locks on its zones and NACs.
TEST_F(PanelTest, ModelsHideAndLockTheirZoneSettings)
{
    const auto kroa = NewPanel(KROA);
    // The cast is to a reference, so a panel of the wrong family throws std::bad_cast here instead
    // of leading to a null pointer later.
    auto &a = dynamic_cast<TConvPanel &>(*kroa);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(a.GetPropIDCZone(n)->IsPermanentDisable(QStringLiteral("IDC_Class")));
        // KROA has two NACs, so a zone must not offer the third or fourth. KROB also has two and
        // hides the fourth, while KROC has four and shows it.
        EXPECT_TRUE(a.GetPropIDCZone(n)->IsHidden(QStringLiteral("NAC_Zone_3")));
        EXPECT_TRUE(a.GetPropIDCZone(n)->IsHidden(QStringLiteral("NAC_Zone_4")));
    }
    // All panels of this test stay open until its end, so each further one gets a name of its own.
    const auto krob = NewPanel(KROB, QStringLiteral("P2"));
    auto &b = dynamic_cast<TConvPanel &>(*krob);
    // With five zones, 1 and 2 form a pair and so do 3 and 4. Zone 5 is left without a partner and
    // its class is locked.
    EXPECT_FALSE(b.GetPropIDCZone(4)->IsDisable(QStringLiteral("IDC_Class")));
    EXPECT_TRUE(b.GetPropIDCZone(5)->IsDisable(QStringLiteral("IDC_Class")));
    EXPECT_TRUE(b.GetPropIDCZone(1)->IsHidden(QStringLiteral("NAC_Zone_4")));
    const auto kroc = NewPanel(KROC, QStringLiteral("P3"));
    auto &c = dynamic_cast<TConvPanel &>(*kroc);
    EXPECT_FALSE(c.GetPropIDCZone(10)->IsHidden(QStringLiteral("NAC_Zone_4")));
    // The two dialers of a KRO panel differ here: the PLM one hides AC_Fail_Delay, the other shows
    // it and hides Addr_AC_Fail_Delay.
    EXPECT_TRUE(c.PropPLMDialer()->IsHidden(QStringLiteral("AC_Fail_Delay")));
    EXPECT_FALSE(c.PropDialer()->IsHidden(QStringLiteral("AC_Fail_Delay")));
    EXPECT_TRUE(c.PropDialer()->IsHidden(QStringLiteral("Addr_AC_Fail_Delay")));

    // PLM: ppCross_Zone_Alarm is not offered on a zone without partner (PLMA zone 3, PLMB zone 5).
    const QString cross = QStringLiteral("ppCross_Zone_Alarm");
    const QString type = QStringLiteral("Zone_Type");
    const auto plma = NewPanel(PLMA, QStringLiteral("P4"));
    auto &pa = dynamic_cast<TPLMPanel &>(*plma);
    EXPECT_TRUE(pa.GetPropIDCZone(3)->IsEnumHidden(type, cross));
    EXPECT_FALSE(pa.GetPropIDCZone(1)->IsEnumHidden(type, cross));
    EXPECT_TRUE(pa.GetPropIDCZone(2)->IsPermanentDisable(QStringLiteral("IDC_Class")));
    EXPECT_TRUE(pa.GetPropNACZone(1)->IsDisable(QStringLiteral("NAC_Class")));
    EXPECT_TRUE(pa.PropDialer()->IsHidden(QStringLiteral("Addr_AC_Fail_Delay")));
    const auto plmb = NewPanel(PLMB, QStringLiteral("P5"));
    auto &pb = dynamic_cast<TPLMPanel &>(*plmb);
    // A PLMB panel is also a TPanelPLMA. The checks below show where the two differ: NAC_Class is
    // locked on PLMA but open on PLMB.
    EXPECT_NE(dynamic_cast<TPanelPLMA *>(&pb), nullptr);
    EXPECT_TRUE(pb.GetPropIDCZone(5)->IsEnumHidden(type, cross));
    EXPECT_FALSE(pb.GetPropIDCZone(3)->IsEnumHidden(type, cross));
    EXPECT_TRUE(pb.GetPropIDCZone(5)->IsDisable(QStringLiteral("IDC_Class")));
    EXPECT_FALSE(pb.GetPropNACZone(1)->IsDisable(QStringLiteral("NAC_Class")));
    EXPECT_TRUE(pb.PropRestoreEvents().isEmpty());
}

// Every opening brings the event rows' names to the fixed lists.
TEST_F(PanelTest, InitializeWritesTheFixedEventNames)
{
    for (const TPanelType model : {KROC, PLMC}) {
        SCOPED_TRACE(EnumName(model).toStdString());
        // The differing name has to be on disk before the panel is opened, because the opening is
        // what replaces it.
        qelttest::WriteWholeFile(PanelFile(),
                                 WithAttribute(NewPanelBytes(model), "/Panel/Events/System/SystemEvent[9]/@Name",
                                               "Phone_Delivery_Failure"));
        const auto panel = OpenPanel(model);
        const QByteArray document = DocumentBytes(*panel);
        // Searches the whole document, so the old name may not survive in any list, not just in
        // the row that was changed.
        EXPECT_FALSE(document.contains("Phone_Delivery_Failure"));
        EXPECT_EQ(XPathText(document, "/Panel/Events/System/SystemEvent[9]/@Name"),
                  QStringLiteral("Dialer_Delivery_Failure"));
        if (IsKRO(model)) {
            EXPECT_EQ(XPathText(document, "/Panel/Events/PLMSystem/PLMSystemEvent[9]/@Name"),
                      QStringLiteral("Dialer_Delivery_Failure"));
            auto &kro = dynamic_cast<TConvPanel &>(*panel);
            // XPath positions and these lookups both count from 1, so SystemEvent[9] and
            // GetPropSystemEvent(9) mean the same row.
            EXPECT_EQ(kro.GetPropSystemEvent(9)->EventID, 9);
            EXPECT_EQ(kro.GetPropRestoreEvent(1)->GetEvent(), QStringLiteral("Restore"));
        }
    }
}

// KRO zones are handled in pairs: the IDC handler reaches zones 1 … count rounded down to even; PLM
// reaches every zone; the NAC handler every NAC.
TEST_F(PanelTest, UpdateHandlersReachTheModelsZones)
{
    struct TRow
    {
        TPanelType Model;
        QList<int> IDCZones;
    };
    // The odd zone counts make the rounding visible: KROA's 3 zones give 2 and KROB's 5 give 4,
    // while PLMA and PLMB reach all of theirs.
    const TRow rows[] = {{KROA, {1, 2}}, {KROB, {1, 2, 3, 4}}, {PLMA, {1, 2, 3}}, {PLMB, {1, 2, 3, 4, 5}}};
    for (const TRow &row : rows) {
        SCOPED_TRACE(EnumName(row.Model).toStdString());
        const auto panel = NewPanel(row.Model);
        QList<int> reached;
        QStringList nacs;
        const TOnUpdateProperty onIDC = [&](TPropBase *s, const QString &) {
            // "IDC_Zone_" is nine characters long, so "IDC_Zone_4" yields 4. A name without a
            // number at that place would be recorded as 0 and fail the comparison.
            reached << s->objectName().mid(9).toInt();
            return true;
        };
        const TOnUpdateProperty onNAC = [&](TPropBase *s, const QString &) {
            nacs << s->objectName();
            return true;
        };
        // TPLMPanel does not derive from TConvPanel, so a null result here selects the PLM branch.
        if (auto *kro = dynamic_cast<TConvPanel *>(panel.get()))
            kro->SetOnUpdateIDC(onIDC), kro->SetOnUpdateNAC(onNAC);
        else
            dynamic_cast<TPLMPanel &>(*panel).SetOnUpdateIDC(onIDC),
                dynamic_cast<TPLMPanel &>(*panel).SetOnUpdateNAC(onNAC);
        // Writes once to every zone in ascending order, including those the handler should not
        // reach. A skipped zone, an extra one or a double call therefore shows up in the list.
        for (int n = 1; n <= panel->NumIDCZones(); ++n)
            Group(*panel, QStringLiteral("IDC_Zone_%1").arg(n))->SetPropValue(u"Description", QStringLiteral("Z"));
        for (int n = 1; n <= panel->NumNACZones(); ++n)
            panel->GetPropNACZone(n)->SetPropValue(u"Description", QStringLiteral("N"));
        EXPECT_EQ(reached, row.IDCZones);
        // A fixed list is enough because each model in the rows has two NACs.
        EXPECT_EQ(nacs, (QStringList{"NAC_Zone_1", "NAC_Zone_2"}));
    }
}

// EnableUpdate switches exactly the groups of the lists: on KRO every group but "PANEL", on PLM
// every group. Writes still reach the document while the notifications are off.
TEST_F(PanelTest, EnableUpdateMutesTheListedGroups)
{
    // Each of these models has at least five IDC zones and two NACs, which the document checks on
    // IDCZone[5] and NACZone[2] below depend on.
    for (const TPanelType model : {KROC, KROB, PLMC}) {
        SCOPED_TRACE(EnumName(model).toStdString());
        const auto panel = NewPanel(model);
        int notified = 0;
        // Takes the groups that are direct children of the panel, "PANEL" among them, and not
        // objects nested deeper.
        const auto groups = panel->findChildren<TPropBase *>(Qt::FindDirectChildrenOnly);
        for (TPropBase *group : groups)
            group->OnUpdate = [&](TPropBase *, const QString &) { return ++notified, true; };

        panel->EnableUpdate(false);
        for (TPropBase *group : groups)
            EXPECT_EQ(group->EnableUpdate(), IsKRO(model) && group->objectName() == QStringLiteral("PANEL"))
                << group->objectName().toStdString();
        for (int n = 1; n <= panel->NumIDCZones(); ++n)
            Group(*panel, QStringLiteral("IDC_Zone_%1").arg(n))
                ->SetPropValue(u"Description", QStringLiteral("Z%1").arg(n));
        for (int n = 1; n <= panel->NumNACZones(); ++n)
            panel->GetPropNACZone(n)->SetPropValue(u"Description", QStringLiteral("N%1").arg(n));
        // "PANEL" still notifies on KRO, but nothing was written to it, so the count stays at zero
        // there too.
        EXPECT_EQ(notified, 0);
        const QByteArray document = DocumentBytes(*panel);
        // The Description property is stored under another name in the document: NACName for a
        // NAC, IDCName for a zone.
        EXPECT_EQ(XPathText(document, "/Panel/NACZones/NACZone[2]/@NACName"), QStringLiteral("N2"));
        EXPECT_EQ(XPathText(document, "/Panel/IDCZones/IDCZone[5]/@IDCName"), QStringLiteral("Z5"));

        panel->EnableUpdate(true);
        for (TPropBase *group : groups)
            EXPECT_TRUE(group->EnableUpdate());
        panel->GetPropNACZone(1)->SetPropValue(u"Description", QStringLiteral("again"));
        // Exactly one: the writes made while the groups were muted are not notified afterwards.
        EXPECT_EQ(notified, 1);
    }
}

// A zone n of ppCross_Zone_Alarm locks every property of its partner n + 1, for the zones the model
// checks; the value is read from the document.
TEST_F(PanelTest, CrossZoneLocksThePartnerZone)
{
    struct TRow
    {
        TPanelType Model;
        int Zone;
        bool PartnerLocked;
    };
    // Zone + 1 must exist, so 9 is the highest usable zone on PLMC with its ten. Zone 4 is the
    // second half of the pair 3 and 4, so its alarm type leaves zone 5 unlocked.
    const TRow rows[] = {{PLMC, 3, true}, {PLMC, 9, true}, {PLMA, 1, true}, {PLMB, 3, true}, {PLMC, 4, false}};
    for (const TRow &row : rows) {
        SCOPED_TRACE(QStringLiteral("%1 zone %2").arg(EnumName(row.Model)).arg(row.Zone).toStdString());
        const std::string path = "/Panel/IDCZones/IDCZone[" + std::to_string(row.Zone) + "]/@ReportType";
        // The document spells the value "Cross_Zone_Alarm" in ReportType, while the property uses
        // ppCross_Zone_Alarm in Zone_Type. It is written before the opening, so the lock must come
        // from the file and not from an edit.
        qelttest::WriteWholeFile(PanelFile(),
                                 WithAttribute(NewPanelBytes(row.Model), path.c_str(), "Cross_Zone_Alarm"));

        const auto panel = OpenPanel(row.Model);
        auto &plm = dynamic_cast<TPLMPanel &>(*panel);
        EXPECT_EQ(EveryPropertyDisabled(*plm.GetPropIDCZone(row.Zone + 1)), row.PartnerLocked);
        // The zone that holds the alarm type must keep at least one enabled property; the full
        // lock is for its partner alone.
        EXPECT_FALSE(EveryPropertyDisabled(*plm.GetPropIDCZone(row.Zone)));
        // Zone 1 has no lower neighbour. For the others this shows that the lock does not reach
        // downwards: an alarm on zone 3 leaves zone 2 open.
        if (row.Zone > 1) {
            EXPECT_FALSE(EveryPropertyDisabled(*plm.GetPropIDCZone(row.Zone - 1)));
        }
    }
}

// The base fixes the operations; its four file operations belong to the families.
TEST(PanelBase, FileOperationsAreTheFamiliesOwn)
{
    // These three are checked by the compiler, so a change to the class hierarchy stops the build
    // instead of failing a run.
    static_assert(std::is_abstract_v<TPanelBase>);
    static_assert(std::is_base_of_v<TPanelBase, TPLMPanel> && !std::is_base_of_v<TConvPanel, TPLMPanel>);
    static_assert(std::is_base_of_v<TPanelPLMA, TPanelPLMB>);
    TRELErrors errors;
    errors.m_listCoorelationWrong.push_back(std::make_unique<TRELError>());
    // A new record starts with -1 in both fields, so 0 is not the value of an unset one.
    EXPECT_EQ(errors.m_listCoorelationWrong.front()->m_nloop, -1);
    EXPECT_EQ(errors.m_listCoorelationWrong.front()->m_nAddress, -1);
    EXPECT_TRUE(errors.m_listNoCoorelation.empty());
}
