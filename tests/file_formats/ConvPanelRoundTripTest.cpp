// A KRO and a PLM panel file keep one change per property group through save and reload, with the
// groups bound to the documents through the key stores as the panel model binds them; the event
// rows take the panel model's names at opening.
#include "ConvPanelOwner.h"

#include "foundation/Crypto.h"
#include "foundation/XMLTemplates.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>

namespace {

using TMake = std::function<std::unique_ptr<TPropBase>()>;
// Gives a factory and not an object, so a table row can be used twice: once to set the value and
// once, with a fresh object, to read it back.
template <class C>
TMake Make()
{
    return [] { return std::make_unique<C>(); };
}

// One property set on one row of one group. Index is 0 for groups without rows and counts from 1
// otherwise.
template <class TGroup>
struct TChange
{
    TMake Create;
    TGroup Group;
    int Index;
    const char *Prop;
    const char *Value;
    // Left null when the value reads back as it was set. The KRO comment needs it, since
    // "two\nlines" returns as "two\r\nlines".
    const char *ReadBack = nullptr; // when the stored form reads back otherwise
};

// Returns the path, because the same file is loaded twice: once to be changed and once to be
// checked.
QString Save(const QTemporaryDir &aDir, const QString &aName, const QString &aText)
{
    const QString path = aDir.filePath(aName);
    qelttest::WriteWholeFile(path, aText.toLatin1());
    return path;
}

// Sets every change through a fresh group bound to aRoot, names the event rows, then saves.
template <class TRoot, class TGroup, class TOwner>
void Apply(TRoot &aRoot, TOwner aOwner, std::span<const TChange<TGroup>> aChanges,
           const std::function<void(TOwner &)> &aNameRows)
{
    for (const TChange<TGroup> &c : aChanges) {
        // A new object for each change, so the document is the one thing that carries values from
        // one change to the next.
        const auto obj = c.Create();
        // Binding has to come first; without the hooks the value would stay in the object and not
        // reach the document.
        aOwner.Bind(*obj, c.Group, c.Index);
        obj->SetPropValue(QString::fromLatin1(c.Prop), QString::fromLatin1(c.Value));
    }
    // The rows are named before Refused is looked at, so a refused event name fails the test as
    // well. Naming after the changes also shows that it leaves the other values of a row alone.
    aNameRows(aOwner);
    EXPECT_TRUE(aOwner.Refused.isEmpty()) << aOwner.Refused.join(", ").toStdString();
    QString error;
    // ASSERT_TRUE leaves this function but not the test that called it, so the later checks still
    // run after a failed save and then report the old file.
    ASSERT_TRUE(aRoot.OwnerDocument().Save(error)) << error.toStdString();
}

// Reads with fresh objects through a new owner over the reloaded document, so no value can come
// from memory left by Apply.
template <class TGroup, class TOwner>
void Check(TOwner aOwner, std::span<const TChange<TGroup>> aChanges)
{
    for (const TChange<TGroup> &c : aChanges) {
        const auto obj = c.Create();
        aOwner.Bind(*obj, c.Group, c.Index);
        // The class and property are added to the message because one loop serves the whole table.
        EXPECT_EQ(obj->GetPropValue(QString::fromLatin1(c.Prop)), c.ReadBack ? c.ReadBack : c.Value)
            << obj->ClassName().toStdString() << " " << c.Prop;
    }
}

// Event groups of a list, named as the panel model names them at each opening.
template <class TEvent, class TOwner, class TGroup, size_t N>
void NameRows(TOwner &aOwner, TGroup aGroup, const char *const (&aNames)[N])
{
    // Rows count from 1 and the array from 0, so row n takes aNames[n - 1]. N comes from the array
    // itself: a name too many would address a row beyond the list.
    for (size_t n = 1; n <= N; ++n) {
        TEvent row;
        aOwner.Bind(row, aGroup, int(n));
        row.SetEvent(QString::fromLatin1(aNames[n - 1]));
    }
}

// Takes the names from the document in list order, straight from the attribute and not through a
// property group.
template <class TList>
QStringList Names(TList &aList)
{
    QStringList out;
    for (int i = 0; i < aList.Count(); ++i)
        out << aList.ItemNode(i)->GetByName("Name");
    return out;
}

// Turns a name array into the same type as the overload above, so one comparison covers the
// length, the order and each name.
template <size_t N>
QStringList Names(const char *const (&aNames)[N])
{
    QStringList out;
    for (const char *n : aNames)
        out << QString::fromLatin1(n);
    return out;
}

} // namespace

TEST(ConvPanelRoundTrip, AKROFileKeepsOneChangePerGroup)
{
    using G = TKROGroup;
    // The rows are written for the largest panel; the zone and NAC rows are brought into range
    // below. Two Panel rows show that a later change to a group does not undo an earlier one.
    const TChange<G> changes[] = {
        {Make<TPropPanel>(), G::Panel, 0, "Reset_Inhibit", "ss1Minute"},
        {Make<TPropPanel>(), G::Panel, 0, "Passcode", "1234567"},
        {Make<TPropBanner>(), G::Banner, 0, "Line_1", "Lobby"},
        {Make<TPropPanelContact>(), G::Contact, 0, "City", "Springfield"},
        {Make<TPropPanelContact>(), G::Comment, 0, "Comment", "two\nlines", "two\r\nlines"},
        {Make<TPropDialer>(), G::Dialer, 0, "Phone_Number", "5551234"},
        {Make<TPropDialerConfig>(), G::DialerConfig, 0, "Line_2_Cut_Duration", "150"},
        {Make<TPropAccount>(), G::Account, 2, "Account_ID", "1A2B"},
        {Make<TPropConvPLMDialer>(), G::PLMDialer, 0, "DST_Start_Hour", "3"},
        {Make<TPropConvPLMDialerConfig>(), G::PLMDialerConfig, 0, "Dial_Tone_TimeOut", "25"},
        {Make<TPropConvPLMDialerAccount>(), G::PLMAccount, 1, "Retry_Count", "7"},
        {Make<TPropIDCZone>(), G::IDCZone, 10, "NAC_Zone_4", "No"},
        {Make<TPropNACZone>(), G::NACZone, 4, "Output_Type", "Temporal"},
        {Make<TPropSystemEvent>(), G::SystemEvent, 3, "Account", "Both"},
        {Make<TPropIDCEvent>(), G::IDCEvent, 5, "CID", "114"},
        {Make<TPropNACEvent>(), G::NACEvent, 1, "_42_Event_Digit_1", "7"},
        {Make<TPropRestoreEvent>(), G::RestoreEvent, 1, "IDC_42_Restore_First_Digit", "C"},
        {Make<TPropPLMSystemEvent>(), G::PLMSystemEvent, 22, "Res_42_Digit_2", "B"},
        {Make<TPropPLMIDCEvent>(), G::PLMIDCEvent, 2, "Act_42_Digit_1", "9"},
        {Make<TPropPLMNACEvent>(), G::PLMNACEvent, 2, "CID", "321"},
        {Make<TPropRemoteModule>(), G::RemoteModule, 0, "DZQ1_B", "Present"},
    };
    QTemporaryDir dir;
    const QString file = Save(dir, "K.XML",
                              BuildNewKROPanelXML(TKROModel::KROA, QDateTime::currentDateTime(),
                                                  EncryptWithBuiltInPhrase("4960327")));
    // KROA has 3 zones and 2 NACs: move the zone and NAC changes in range.
    std::vector<TChange<G>> kroa(std::begin(changes), std::end(changes));
    // Zone 10 and NAC 4 both become row 2, which exists on a KROA. Other groups keep their index,
    // so IDC event 5 stays as it is.
    for (TChange<G> &c : kroa)
        if (c.Group == G::IDCZone || c.Group == G::NACZone)
            c.Index = 2;
    {
        // The inner block ends the life of the first document before the file is read again, so
        // the checks below see what was saved.
        const auto root = LoadConvPanel(file);
        Apply<IConvPanel::TXMLPanelType, G>(*root, KROOwner(*root), std::span<const TChange<G>>(kroa),
                                            std::function<void(TKROOwner &)>([](TKROOwner &o) {
                                                // The PLM event lists of a KRO file are named as
                                                // well, from the same name arrays the PLM panel
                                                // uses.
                                                NameRows<TPropSystemEvent>(o, G::SystemEvent, KROSystemEventNames);
                                                NameRows<TPropIDCEvent>(o, G::IDCEvent, KROIDCEventNames);
                                                NameRows<TPropNACEvent>(o, G::NACEvent, KRONACEventNames);
                                                NameRows<TPropPLMSystemEvent>(o, G::PLMSystemEvent,
                                                                              PLMSystemEventNames);
                                                NameRows<TPropPLMIDCEvent>(o, G::PLMIDCEvent, PLMIDCEventNames);
                                                NameRows<TPropPLMNACEvent>(o, G::PLMNACEvent, PLMNACEventNames);
                                            }));
    }
    // A second load of the same file, and the one source for the checks from here on.
    const auto root = LoadConvPanel(file);
    Check<G>(KROOwner(*root), std::span<const TChange<G>>(kroa));
    const auto events = root->Get_Events();
    EXPECT_EQ(Names(*events->Get_System()), Names(KROSystemEventNames));
    EXPECT_EQ(Names(*events->Get_PLMSystem()), Names(PLMSystemEventNames));
    // Position 8 is the ninth row. Naming it must change the name alone, so its code still has the
    // value from the new file.
    EXPECT_EQ(events->Get_System()->SystemEvent(8)->GetByName("CID"), "354"); // codes unchanged
    EXPECT_EQ(events->Get_PLMSystem()->PLMSystemEvent(10)->GetByName("CID"), "110");
    EXPECT_EQ(Names(*events->Get_PLMNAC()), Names(PLMNACEventNames));
    // Looks at the attribute itself: the "C" set as IDC_42_Restore_First_Digit is stored under a
    // different name.
    EXPECT_EQ(events->Get_Restore()->GetByName("IDC_Restore_Code"), "C");
    // Searches the raw bytes of the file. Check has already read "1234567" back through the
    // cipher, so the code is there but not in plain digits.
    EXPECT_FALSE(qelttest::ReadWholeFile(file).contains("1234567")); // the access code only as cipher text
}

TEST(ConvPanelRoundTrip, APLMFileKeepsOneChangePerGroup)
{
    using G = TPLMGroup;
    // The file has 10 zones, so IDC zone 10 and NAC zone 4 are in range and the table is used
    // unchanged. It mixes values stored without their prefix, such as "wd150", with plain ones
    // such as "Matrix".
    const TChange<G> changes[] = {
        {Make<TPropPLMPanel>(), G::Panel, 0, "WaterFlow_Delay", "wd150"},
        {Make<TPropPLMPanel>(), G::Panel, 0, "DZW_Mode", "Matrix"},
        {Make<TPropPLMPanel>(), G::Panel, 0, "Passcode", "2468"},
        {Make<TPropPLMBanner>(), G::Banner, 0, "Line_2", "Front door"},
        {Make<TPropPanelContact>(), G::Contact, 0, "Country", "Canada"},
        {Make<TPropPanelContact>(), G::Comment, 0, "Comment", "checked"},
        {Make<TPropPLMDialer>(), G::Dialer, 0, "Ground_Fault", "No"},
        {Make<TPropPLMDialer>(), G::Dialer, 0, "Addr_AC_Fail_Delay", "fd5_hours"},
        {Make<TPropPLMDialerConfig>(), G::DialerConfig, 0, "Calling_Party_Disconnect", "40"},
        {Make<TPropPLMAccount>(), G::Account, 2, "Event_Format", "rf42"},
        {Make<TPropPLMIDCZone>(), G::IDCZone, 10, "Coder3", "12"},
        {Make<TPropPLMNACZone>(), G::NACZone, 4, "NAC_Class", "ppParallel"},
        {Make<TPropPLMSystemEvent>(), G::SystemEvent, 22, "Account", "Account_2"},
        {Make<TPropPLMIDCEvent>(), G::IDCEvent, 6, "CID", "115"},
        {Make<TPropPLMNACEvent>(), G::NACEvent, 2, "Act_42_Digit_2", "5"},
        {Make<TPropRemoteModule>(), G::RemoteModule, 0, "DZW4_A", "Not_Present"},
    };
    QTemporaryDir dir;
    // Starts from the finished new-file text, where the KRO test builds its own, so the passcode
    // that comes with it is replaced by one of the changes.
    const QString file = Save(dir, "P.XML", GetNew10ZonePanelXML("PLMC"));
    {
        // As in the KRO test, this document is gone before the file is loaded again.
        const auto root = LoadPLMPanel(file);
        Apply<IPLMPanel::TXMLPanelType, G>(*root, PLMOwner(*root), std::span<const TChange<G>>(changes),
                                           std::function<void(TPLMOwner &)>([](TPLMOwner &o) {
                                               NameRows<TPropPLMSystemEvent>(o, G::SystemEvent,
                                                                             PLMSystemEventNames);
                                               NameRows<TPropPLMIDCEvent>(o, G::IDCEvent, PLMIDCEventNames);
                                               NameRows<TPropPLMNACEvent>(o, G::NACEvent, PLMNACEventNames);
                                           }));
    }
    const auto root = LoadPLMPanel(file);
    Check<G>(PLMOwner(*root), std::span<const TChange<G>>(changes));
    // Names are compared as a whole list, so a missing, extra or swapped row fails.
    EXPECT_EQ(Names(*root->Get_Events()->Get_System()), Names(PLMSystemEventNames));
    EXPECT_EQ(root->Get_Events()->Get_System()->SystemEvent(8)->GetByName("CID"), "354");
    // Check saw "wd150" through the property; the file holds the bare "150", so the prefix is
    // added on reading and is not saved.
    EXPECT_EQ(root->GetByName("WaterFlowDelay"), "150");
}
