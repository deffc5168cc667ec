// The loop device objects against a storage that logs what they store and ask: the edge cases of the
// device, detector and module rules in one table, then the conversions of the public values, the
// default notification rows and Clone.
#include "devices/DeviceComponent.h"
#include "devices/DeviceDoubles.h"
#include "foundation/QeltError.h"


#include <gtest/gtest.h>

#include <functional>

namespace {

// A detector bound to a recording storage.
struct TBoundDetector
{
    // Declared before Device because members are destroyed in reverse order: the device, with its
    // callbacks into the storage, goes first.
    TRecordingStorage Storage;
    TPropDetector Device;
    TBoundDetector() { BindDeviceStorage(Device, Storage); }
};

struct TBoundModule
{
    // TPropModule takes the catalogue in its initialiser, and members are built in the order they
    // are declared, so Catalogue has to stand above Device.
    TFakeIOCatalog Catalogue;
    TRecordingStorage Storage;
    TPropModule Device{Catalogue};
    TBoundModule() { BindDeviceStorage(Device, Storage); }
};

// One rule with its own checks. What is printed with a failure, and Run builds its own devices, so
// no case depends on another and a new one can go anywhere in the table.
struct TEdgeCase
{
    const char *What;
    std::function<void()> Run;
};

const TEdgeCase kEdgeCases[] = {
    {"a device without storage callbacks works on its fields",
     [] {
         // No storage is bound, so GetStorageValue answers false and the getters fall back on the
         // field the setter filled.
         TPropDetector d;
         EXPECT_EQ(d.GetFamily_Type(), 0);
         d.SetFamily_Type(16);
         EXPECT_EQ(d.GetFamily_Type(), 16);
         d.SetSensitivity(sgLess);
         EXPECT_EQ(d.GetSensitivity(), sgLess);
         QString text;
         EXPECT_FALSE(d.GetStorageValue("Family_Type", text));
     }},
    {"the family rule of serial numbers",
     [] {
         // A serial starting with 16 fits family 16 and fails for 17, while ten zeros pass for 17
         // and for 5. Family 5 has one digit and matches neither 05 nor 50 at the front.
         struct
         {
             qint32 Family;
             const char *Serial;
             bool Valid;
         } cases[] = {{16, "1600000003", true}, {17, "1600000003", false}, {17, "0000000000", true},
                      {5, "0500000003", false}, {5, "5000000003", false},  {5, "0000000000", true}};
         for (const auto &c : cases) {
             TPropDetector d;
             d.SetFamily_Type(c.Family);
             d.SetSerial_Number(c.Serial);
             EXPECT_EQ(d.ValidateSerialNumber(), c.Valid) << c.Family << " " << c.Serial;
         }
     }},
    {"only Serial_Number asks for duplicates",
     [] {
         const TFakeIOCatalog catalogue;
         TPropModule m{catalogue};
         QStringList asked;
         // The handler answers true whatever it is asked, so the false for Message_Line_1 can only
         // come from the key. With no handler set, the serial number does not count as a
         // duplicate.
         m.OnDuplicateSerialNumber = [&](TPropDevice *, const QString &s) {
             asked << s;
             return true;
         };
         EXPECT_FALSE(m.IsDuplicate("Message_Line_1", "1600000003"));
         EXPECT_TRUE(asked.isEmpty());
         EXPECT_TRUE(m.IsDuplicate("Serial_Number", "1600000003"));
         EXPECT_EQ(asked, QStringList{"1600000003"});
         m.OnDuplicateSerialNumber = nullptr;
         EXPECT_FALSE(m.IsDuplicateSerialNumber("1600000003"));
     }},
    {"the same device type again is pushed but changes nothing else",
     [] {
         TBoundDetector b;
         b.Device.SetZone(4);
         // A real change clears the zone, 4 to 0. Setting the same type again still writes
         // Device_Type to the storage but must not repeat the clearing, so the 4 set in between
         // stays.
         b.Device.SetDevice_Type(dtRemote_Drill); // 19: leaves its zone
         EXPECT_EQ(b.Device.GetZone(), 0);
         b.Device.SetZone(4);
         b.Storage.Log.clear();
         b.Device.SetDevice_Type(dtRemote_Drill);
         EXPECT_EQ(b.Storage.Sets(), QStringList{"Device_Type=dtRemote_Drill"});
         EXPECT_EQ(b.Device.GetZone(), 4);
     }},
    {"Operation 80 clears the zone too; the storage answers the device type for it",
     [] {
         TBoundDetector b;
         b.Device.SetZone(8);
         b.Device.SetOperation(dtUnlatchOutputs);
         EXPECT_EQ(b.Storage.Sets(), (QStringList{"Zone=8", "Operation=dtUnlatchOutputs", "Zone=0"}));
         b.Storage.Doc.insert("Operation", "dtSmoke"); // what the document answers: "dt" + DeviceType
         EXPECT_EQ(b.Device.GetOperation(), dtSmoke);
     }},
    {"an aborted type change leaves the field and the storage; a refresh never asks",
     [] {
         TBoundDetector b;
         int asked = 0;
         // Both setters ask this one handler before they store anything, which is why two refused
         // calls leave the log of sets empty.
         b.Device.OnBeforeDeviceTypeChange = [&](TPropDevice *, TDeviceTypes, bool &abort) {
             ++asked;
             abort = true;
         };
         b.Device.SetDevice_Type(dtSmoke);
         b.Device.SetOperation(dtSmoke);
         EXPECT_EQ(asked, 2);
         EXPECT_TRUE(b.Storage.Sets().isEmpty());
         EXPECT_EQ(b.Device.GetDevice_Type(), dtZone_Alarm);
         // A getter takes the stored text into the field first. The handler is left out of that,
         // since one that aborts would otherwise keep the object from following its document.
         b.Storage.Doc.insert("Device_Type", "dtHeat");
         EXPECT_EQ(b.Device.GetDevice_Type(), dtHeat);
         EXPECT_EQ(asked, 2);
         b.Device.SetDevice_Type(dtSmoke); // the handler is back after the refresh
         EXPECT_EQ(asked, 3);
     }},
    {"IsInput is TRUE in any letter case",
     [] {
         TBoundDetector b;
         // Reading goes by the word, not by number, so 1 gives false. The setter writes True or
         // False, and Coder1 follows the value: shown for an input, hidden otherwise.
         for (const auto &[text, value] : {std::pair{"true", true}, std::pair{"TRUE", true}, std::pair{"1", false},
                                           std::pair{"False", false}}) {
             b.Storage.Doc.insert("IsInput", text);
             EXPECT_EQ(b.Device.GetIsInput(), value) << text;
         }
         b.Device.SetIsInput(true);
         EXPECT_EQ(b.Storage.Doc.value("IsInput"), "True");
         EXPECT_FALSE(b.Device.IsHidden("Coder1"));
         b.Device.SetIsInput(false);
         EXPECT_EQ(b.Storage.Doc.value("IsInput"), "False");
         EXPECT_TRUE(b.Device.IsHidden("Coder1"));
     }},
    {"CalcStartAddressForDual",
     [] {
         // The smallest of the three addresses wins, and 0 or a negative number counts as no
         // address: 20, 21, 19 gives 19, while 20, -1, 0 gives 20.
         struct
         {
             qint32 Device, Parent, Child, Start;
         } cases[] = {{21, 20, 0, 20},  {20, 0, 21, 20}, {21, 0, 20, 20}, {5, 0, 0, 5},
                      {20, 21, 19, 19}, {20, -1, 0, 20}, {20, 20, 20, 20}};
         for (const auto &c : cases)
             EXPECT_EQ(TPropDevice::CalcStartAddressForDual(c.Device, c.Parent, c.Child), c.Start)
                 << c.Device << "," << c.Parent << "," << c.Child;
     }},
    {"types without a second input leave it; IsDiff compares published values",
     [] {
         TPropDetector d, other;
         d.SetCorrelation_IN2("5");
         d.SetSecZone(2);
         d.RemoveCorrelationIN2DeviceType(dtSmoke);
         d.RemoveSecondaryZoneDeviceType(dtSmoke);
         EXPECT_EQ(d.GetCorrelation_IN2(), "5");
         EXPECT_EQ(d.GetSecZone(), 2);
         // The Remove calls act by the type passed in: dtSmoke leaves both values,
         // dtSupervisory_Non_Latching resets Correlation_IN2 to the text 0, and dtSmoke_Verified
         // sets SecZone to 0.
         d.RemoveCorrelationIN2DeviceType(dtSupervisory_Non_Latching);
         d.RemoveSecondaryZoneDeviceType(dtSmoke_Verified);
         EXPECT_EQ(d.GetCorrelation_IN2(), "0");
         EXPECT_EQ(d.GetSecZone(), 0);
         other.SetSensitivity(sgLeast);
         EXPECT_TRUE(d.IsDiff(&other, "Sensitivity"));
         EXPECT_FALSE(d.IsDiff(&other, "Base"));
         EXPECT_FALSE(d.IsDiff(&other, "Family_Type")); // not published
         EXPECT_EQ(other.PropValue("Sensitivity"), "sgLeast");
     }},
    {"latched outputs are the types 81 to 87",
     [] {
         TPropDetector d;
         // dtUnlatchOutputs is 80, directly below the range, so a rule that began one type too
         // early would fail here.
         for (const auto &[type, latched] :
              {std::pair{dtContinuous_Non_Silenceable_Latched, true},
               std::pair{dtRelay_Non_Silence_NC_Latched, true}, std::pair{dtUnlatchOutputs, false},
               std::pair{dtAuto_Synch_Silenceable, false}}) {
             d.SetDevice_Type(type);
             EXPECT_EQ(d.IsLatchedOutput(), latched) << int(type);
         }
     }},
    {"help of a VM36 device type names the VM35 topic",
     [] {
         const TFakeIOCatalog catalogue;
         TPropModule m{catalogue};
         m.AddValueDisplayStr("Model", "QYX_VM36", "VM36");
         m.SetModel(QYX_VM36);
         const QString base = "KAV/";
         // The topic ends in the model for Device_Type and Model but not for Serial_Number. Of the
         // three, Device_Type is the one redirected to VM35; Model keeps VM36.
         EXPECT_EQ(m.HelpFileName("Device_Type"), base + "Device_Device_Type_VM35.HTM");
         EXPECT_EQ(m.HelpFileName("Model"), base + "Device_Model_VM36.HTM");
         EXPECT_EQ(m.HelpFileName("Serial_Number"), base + "Device_Serial_Number.HTM");
     }},
    {"an isolator base drops the output settings",
     [] {
         TBoundDetector b;
         b.Device.SetBase(Relay);
         b.Device.SetFollow_Option(foFollow_Alarm);
         b.Device.SetLatched(Yes);
         b.Device.SetCorrelation_OUT("1F");
         b.Storage.Log.clear();
         b.Device.SetBase(Isolator);
         // The new base is stored before the resets. Follow_CO=No is written although this
         // detector never had it set, so that reset does not wait for an earlier Yes.
         EXPECT_EQ(b.Storage.Sets(), (QStringList{"Base=Isolator", "Latched=No", "Correlation_OUT=0",
                                                  "Follow_Option=foFollow_None", "Follow_CO=No"}));
         EXPECT_EQ(b.Device.GetCorrelation_OUT(), "0");
         EXPECT_EQ(b.Device.GetFollow_Option(), foFollow_None);
         EXPECT_EQ(b.Device.GetLatched(), No);
         EXPECT_TRUE(b.Device.IsHidden("Follow_Option"));
         EXPECT_TRUE(b.Device.IsHidden("Latched"));
         EXPECT_FALSE(b.Device.GetIsOutput());
     }},
    {"a sounder offers the riser, a relay offers latching",
     [] {
         TPropDetector d;
         // Each base opens one thing the other hides: the riser choice for a sounder, Latched for
         // a relay.
         d.SetBase(Sounder);
         EXPECT_FALSE(d.IsEnumHidden("Follow_Option", "foFollow_Riser"));
         EXPECT_FALSE(d.IsHidden("Follow_Option"));
         EXPECT_TRUE(d.IsHidden("Latched"));
         EXPECT_TRUE(d.GetIsOutput());
         d.SetBase(Relay);
         EXPECT_TRUE(d.IsEnumHidden("Follow_Option", "foFollow_Riser"));
         EXPECT_FALSE(d.IsHidden("Latched"));
         EXPECT_TRUE(d.IsRelaySounder());
     }},
    {"Follow_CO follows the detector's own model and option",
     [] {
         TPropDetector co, plain;
         co.SetModel(KOVB_VQ31); // 80
         co.SetModelID(80);
         plain.SetModel(KOVA_VQ11);
         plain.SetModelID(1);
         co.SetFollow_Option(foFollow_Alarm);
         EXPECT_FALSE(co.IsHidden("Follow_CO"));
         EXPECT_TRUE(co.FollowCOCmpatibility());
         // Asking another detector changes nothing for this one.
         plain.SetFollow_Option(foFollow_Alarm);
         // co is asked before and after plain, so an answer kept in shared state instead of in
         // each object would show up as a wrong result.
         EXPECT_FALSE(plain.FollowCOCmpatibility());
         EXPECT_TRUE(co.FollowCOCmpatibility());
         // A detector not yet given a catalogue model still answers from its own Model.
         TPropDetector unset;
         unset.SetModel(QYX_VQ44);
         unset.SetFollow_Option(foFollow_Alarm_PreAlarm);
         EXPECT_TRUE(unset.FollowCOCmpatibility());
         co.SetFollow_CO(Yes);
         // Moving to the riser option hides Follow_CO and also takes its Yes back to No, so the
         // hidden setting does not stay on.
         co.SetFollow_Option(foFollow_Riser);
         EXPECT_TRUE(co.IsHidden("Follow_CO"));
         EXPECT_EQ(co.GetFollow_CO(), No);
     }},
    {"aborted base and follow-option changes; their refresh never asks",
     [] {
         TBoundDetector b;
         int asked = 0;
         b.Device.OnBeforeBaseTypeChange = [&](TPropDetector *, TKovaBaseType, bool &abort) {
             ++asked;
             abort = true;
         };
         b.Device.OnBeforeFollowOptionChange = [&](TPropDetector *, TKovaBaseFollowOption, bool &abort) {
             ++asked;
             abort = true;
         };
         b.Device.SetBase(Relay);
         b.Device.SetFollow_Option(foFollow_Alarm);
         EXPECT_EQ(asked, 2);
         EXPECT_TRUE(b.Storage.Sets().isEmpty());
         // These texts are put straight into the document. Reading them must not ask, as the
         // handlers would refuse and the getters would then answer the old base and option.
         b.Storage.Doc.insert("Base", "Sounder");
         b.Storage.Doc.insert("Follow_Option", "foFollow_Riser");
         EXPECT_EQ(b.Device.GetBase(), Sounder);
         EXPECT_EQ(b.Device.GetFollow_Option(), foFollow_Riser);
         EXPECT_EQ(asked, 2);
         // A refresh tells the storage nothing back.
         EXPECT_TRUE(b.Storage.Sets().isEmpty());
     }},
    {"a module moves its memberships as the catalogue marks the previous type",
     [] {
         // Panel model 29: dtMonitor (17) is an input; dtRealy_Silence (39) an output.
         TBoundModule b;
         // The catalogue marks pairs of panel model and type, while IsInput and Is_output describe
         // the module. The move of the sets depends on both: on the mark of the type being left
         // and on the module's own two flags.
         b.Catalogue.Inputs.insert({29, dtMonitor});
         b.Catalogue.Outputs.insert({29, dtRealy_Silence});
         b.Storage.Doc.insert("PanelModelID", "29");
         // The module is an input and an output.
         b.Storage.Doc.insert("IsInput", "True");
         b.Storage.Doc.insert("Is_output", "True");
         b.Device.SetDevice_Type(dtMonitor);
         b.Device.SetCorrelation_IN1("3");
         b.Device.SetCorrelation_OUT("4");
         b.Storage.Log.clear();
         b.Device.SetDevice_Type(dtMonitor); // the type it already has: no move
         EXPECT_EQ(b.Storage.Sets(), QStringList{"Device_Type=dtMonitor"});
         b.Storage.Log.clear();
         // From an input type: the output side differs, and the module, an input, takes both sets in.
         b.Device.SetDevice_Type(dtRealy_Silence);
         // The sets join as bits: 3 and 4 give 7. Correlation_OUT is not stored again and keeps
         // its 4 for the next step.
         EXPECT_EQ(b.Storage.Sets(), (QStringList{"Device_Type=dtRealy_Silence", "Correlation_IN1=7"}));
         // A module that is neither, from an output type: its output side is emptied.
         b.Storage.Doc.insert("IsInput", "False");
         b.Storage.Doc.insert("Is_output", "False");
         b.Device.SetZone(2);
         b.Storage.Log.clear();
         b.Device.SetDevice_Type(dtMonitor);
         // Correlation_IN1 keeps its 7 and the zone its 2; the next step starts from both.
         EXPECT_EQ(b.Storage.Sets(), (QStringList{"Device_Type=dtMonitor", "Correlation_OUT=0"}));
         b.Storage.Log.clear();
         b.Storage.Doc.insert("Is_output", "True");
         // An output only, from an input type: both sets go out, the zone and the input side are left.
         b.Device.SetDevice_Type(dtRealy_Silence);
         // The output side is empty by now, so 7 joined with 0 gives 7. The output set is written
         // before the zone and the input side are cleared, and the comparison holds that order.
         EXPECT_EQ(b.Storage.Sets(), (QStringList{"Device_Type=dtRealy_Silence", "Correlation_OUT=7", "Zone=0",
                                                  "Correlation_IN1=0"}));
         // A refresh that finds another stored type moves the sets in the object only: the move reads
         // the sets (refreshing them inside the refresh) and tells the storage nothing back.
         b.Storage.Doc.insert("IsInput", "True");
         b.Storage.Doc.insert("Device_Type", "dtMonitor");
         b.Storage.Log.clear();
         EXPECT_EQ(b.Device.GetDevice_Type(), dtMonitor);
         EXPECT_TRUE(b.Storage.Sets().isEmpty()) << b.Storage.Sets().join(" ").toStdString();
     }},
    {"Byte_Pool is announced as Coder1; Device_Address keeps the old address",
     [] {
         TBoundDetector b;
         b.Device.SetCoder1(7);
         b.Storage.Log.clear();
         // The call logs the value of Coder1, 7, and not the 00FF it was given; the getter still
         // reads by the key Byte_Pool.
         b.Device.SetByte_Pool("00FF");
         EXPECT_EQ(b.Storage.Sets(), QStringList{"Coder1=7"});
         b.Storage.Doc.insert("Byte_Pool", "AB");
         EXPECT_EQ(b.Device.GetByte_Pool(), "AB");
         b.Device.SetDevice_Address(12);
         b.Device.SetDevice_Address(14);
         // OrigAddr holds the address before the latest change: 12 after going from 12 to 14.
         EXPECT_EQ(b.Device.OrigAddr, 12);
         EXPECT_EQ(b.Storage.Doc.value("Device_Address"), "14");
     }},
};

} // namespace

TEST(DeviceEdgeCases, OfTheDeviceDetectorAndModuleRules)
{
    for (const TEdgeCase &c : kEdgeCases) {
        // Names the case in the output of a failed check. The cases use EXPECT checks, so after a
        // failure the loop goes on to the rest.
        SCOPED_TRACE(c.What);
        c.Run();
    }
}

// Each row first stores 1 through the setter, then replaces the stored text and reads the value
// back. The field therefore holds 1, which tells a text that turns into 0 from one that is
// ignored.
TEST(DeviceValues, EachPublicValueConvertsItsStoredTextAsTabled)
{
    // A value's typed getter (as a number) and its setter of the value 1.
    struct TAccess
    {
        double (*Get)(TPropDevice &);
        void (*SetOne)(TPropDevice &);
    };
// Builds both lambdas from the accessor's name. The 1 is cast to the type the getter returns, so
// one macro serves numbers, enums and dates. The key stands apart in the table because it can
// differ, as with EOL_Anchor and Eol_Anchor.
#define QELT_ACCESS(Name) \
    TAccess \
    { \
        [](TPropDevice &d) { return double(d.Get##Name()); }, \
            [](TPropDevice &d) { d.Set##Name(static_cast<decltype(d.Get##Name())>(1)); } \
    }
    // Value expects Number; Zero expects an unreadable text to become 0; Kept expects the field's
    // 1 to remain the answer; Raises expects an EQeltError.
    enum TExpect { Value, Zero, Kept, Raises };
    struct Case
    {
        const char *Key;
        TAccess Access;
        const char *Text;
        TExpect Expect;
        double Number = 0;
    };
    // Bad text has no common rule: x gives 0 for ModelID, leaves Family_Type alone and throws for
    // Parent_Address. State_Bits wraps at 32 bits: 4294967297 is 4294967296 + 1 and reads as 1,
    // and -1 reads as 4294967295.
    const Case cases[] = {
        {"ModelID", QELT_ACCESS(ModelID), "82", Value, 82},
        {"ModelID", QELT_ACCESS(ModelID), "x", Zero},
        {"DevTypeListID", QELT_ACCESS(DevTypeListID), "", Zero},
        {"Family_Type", QELT_ACCESS(Family_Type), "x", Kept},
        {"CoLifeTime", QELT_ACCESS(CoLifeTime), "", Kept}, // what a module's read of it answers
        {"Short_Address", QELT_ACCESS(Short_Address), "-2147483644", Value, -2147483644.0},
        {"Parent_Address", QELT_ACCESS(Parent_Address), "3", Value, 3},
        {"Parent_Address", QELT_ACCESS(Parent_Address), "x", Raises},
        {"Hourly_Retries", QELT_ACCESS(Hourly_Retries), "", Raises},
        {"Internal_Trouble_Bits", QELT_ACCESS(Internal_Trouble_Bits), "4294967295", Value, 4294967295.0},
        {"State_Bits", QELT_ACCESS(State_Bits), "4294967297", Value, 1}, // kept to 32 bits
        {"State_Bits", QELT_ACCESS(State_Bits), "-1", Value, 4294967295.0},
        {"State_Bits", QELT_ACCESS(State_Bits), "x", Raises},
        {"Production_Date", QELT_ACCESS(Production_Date), "45000.25", Value, 45000.25},
        {"Production_Date", QELT_ACCESS(Production_Date), "45000,25", Value, 45000.25},
        {"Maintenance_Date", QELT_ACCESS(Maintenance_Date), "1.234,5", Raises},
        {"Mapped", QELT_ACCESS(Mapped), "No", Value, 0},
        {"EOL_Anchor", QELT_ACCESS(Eol_Anchor), "maybe", Raises},
    };
#undef QELT_ACCESS
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Key) + " '" + c.Text + "'");
        TBoundDetector b;
        c.Access.SetOne(b.Device);
        // Exactly one write for each setter, with the 1 spelled Yes for the two yes-or-no values.
        EXPECT_EQ(b.Storage.Sets(),
                  QStringList{QStringLiteral("%1=%2").arg(c.Key, c.Key == QLatin1String("Mapped")
                                                                         || c.Key == QLatin1String("EOL_Anchor")
                                                                     ? "Yes"
                                                                     : "1")});
        b.Storage.Doc.insert(c.Key, c.Text);
        switch (c.Expect) {
        case Value: EXPECT_DOUBLE_EQ(c.Access.Get(b.Device), c.Number); break;
        case Zero: EXPECT_EQ(c.Access.Get(b.Device), 0); break;
        case Kept: EXPECT_EQ(c.Access.Get(b.Device), 1); break;
        case Raises:
            EXPECT_THROW(c.Access.Get(b.Device), EQeltError);
            // With the callback gone the getter can only answer its field, which shows that the
            // failed read did not overwrite the 1.
            b.Device.OnGetDetector = nullptr; // the field is what it was
            EXPECT_EQ(c.Access.Get(b.Device), 1);
            break;
        }
    }
    // Dates are written with "." whatever the locale.
    TBoundDetector b;
    b.Device.SetMaintenance_Date(45000.5);
    EXPECT_EQ(b.Storage.Doc.value("Maintenance_Date"), "45000.5");
}

TEST(DeviceNotifications, EachDeviceHasItsOwnEightRowsAndNumbersThemWhenBound)
{
    TPropDetector first;
    TFakeIOCatalog catalogue;
    TPropModule second(catalogue);
    ASSERT_EQ(first.Event_Notification_Count(), 8);
    ASSERT_EQ(second.Event_Notification_Count(), 8);
    const char *const events[] = {"Active",    "Active3", "Alarm Verify", "Disable", "Maintenance Alert",
                                  "Pre Alarm", "Test",    "Trouble"};
    const char *const cids[] = {"110", "200", "118", "500", "393", "118", "614", "373"};
    // Rows are numbered from 1 to 8 and the arrays from 0, hence n - 1. The events stand in
    // alphabetical order, which puts Active3 second.
    for (int n = 1; n <= 8; ++n) {
        TPropNotification *row = first.GetEventNotification(n);
        EXPECT_NE(row, second.GetEventNotification(n));
        EXPECT_EQ(row->parent(), &first);
        EXPECT_EQ(row->GetEvent(), events[n - 1]);
        EXPECT_EQ(row->GetCID(), cids[n - 1]);
        EXPECT_EQ(row->NotificationNum, n);
        EXPECT_EQ(row->GetLCD(), Yes);
        EXPECT_EQ(row->GetPrinter(), Yes);
        EXPECT_EQ(row->GetTelco_Account(), atAccount_1);
        EXPECT_EQ(row->GetIP_Account(), "1,2,3,4,5,6,7,8");
        EXPECT_EQ(row->GetCoder4(), 0);
    }

    // Binding gives every row the device's loop and address and the handlers.
    TRecordingStorage storage;
    // Loop and address are set before binding, because binding is what hands them to the rows as
    // LoopNum and ParentNum.
    first.LoopNum = 3;
    first.SetDevice_Address(17);
    BindDeviceStorage(first, storage);
    for (int n = 1; n <= 8; ++n) {
        const TPropNotification *row = first.GetEventNotification(n);
        EXPECT_EQ(row->LoopNum, 3);
        EXPECT_EQ(row->ParentNum, 17);
        EXPECT_EQ(row->NotificationNum, n);
    }
    storage.Log.clear();
    first.GetEventNotification(5)->SetCID("394");
    // The row's number travels with the write, since CID alone does not say which of the eight
    // rows changed.
    EXPECT_EQ(storage.Log, QStringList{"set#5 CID=394"});
}

// Cloning into a bound device has to reach both the object and its storage, so the first checks
// read the object and the later ones the log of sets.
TEST(DeviceClone, CopiesThePublishedAndPublicValuesIntoABoundDevice)
{
    TPropDetector source;
    source.SetModel(KOVB_VQ32); // 82: a CO model
    source.SetModelID(82);
    source.SetPanelModelID(82);
    source.SetDevice_Type(dtSmoke_CO_Alarm);
    source.SetSensitivity(sgLess);
    source.SetFamily_Type(16);
    source.SetProduction_Date(45000.5);
    source.SetIsOutput(true);
    source.SetParent_Address(9);
    source.SetAlt_Input_3_Type(4);
    // LoopNum and Group are assigned directly, and the description and the hidden mark are display
    // settings; Clone has to carry these besides the values that go through setters.
    source.LoopNum = 2;
    source.Group = 6;
    source.AddDescDisplayStr("Model", "Sensor");
    source.Hidden("Sensitivity");

    TBoundDetector b;
    b.Device.Clone(&source);
    EXPECT_EQ(b.Device.LoopNum, 2);
    EXPECT_EQ(b.Device.Group, 6);
    EXPECT_EQ(b.Device.GetModel(), KOVB_VQ32);
    EXPECT_TRUE(b.Device.FollowCOCapable());
    EXPECT_EQ(b.Device.GetSensitivity(), sgLess);
    EXPECT_EQ(b.Device.DisplayDesc("Model"), "Sensor");
    EXPECT_TRUE(b.Device.IsHidden("Sensitivity"));
    // Every value reached the storage: the published ones first, then the public ones in their order.
    const QStringList sets = b.Storage.Sets();
    EXPECT_TRUE(sets.contains("Sensitivity=sgLess"));
    // The zeros belong to values the source never set: Clone writes defaults as well. A value
    // moved within the copying order breaks this comparison.
    const QStringList publicOrder = {"DevTypeListID=0", "DependentAddress=0", "NumberAddresses=0",
                                     "Model=KOVB_VQ32", "PanelModelID=82",    "ModelID=82",
                                     "IsInput=False",   "Is_output=True",     "Family_Type=16"};
    const qsizetype at = sets.indexOf("DevTypeListID=0");
    ASSERT_GE(at, 0);
    EXPECT_EQ(sets.mid(at, publicOrder.size()), publicOrder);
    EXPECT_EQ(sets.last(), "Alt_Input_3_Type=4");
    EXPECT_TRUE(sets.contains("Production_Date=45000.5"));
    EXPECT_TRUE(sets.contains("Parent_Address=9"));
    EXPECT_FALSE(sets.contains("Start_Address=0")); // not among the copied values

    // A device of another model is not CO-capable, whatever was cloned before.
    TPropDetector other;
    other.SetModel(KOVA_VQ11);
    // Capability has to come from the model being cloned and live in the object: this copy answers
    // false while b, cloned earlier from a CO model, still answers true.
    TPropDetector copy;
    copy.Clone(&other);
    EXPECT_FALSE(copy.FollowCOCapable());
    EXPECT_TRUE(b.Device.FollowCOCapable());
}
