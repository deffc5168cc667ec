// The upgrade steps from data version 5 (or older) to version 10.
#include "panels/DataCompatibilitySteps.h"

#include "devices/DeviceRecordConversions.h"
#include "devices/DeviceTypes.h"
#include "file_formats/ILoopStatus.h"
#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobal.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "foundation/XMLTemplatesKAV.h"
#include "panels/DataCompatibilityFlags.h"
#include "panels/DataCompatibilityTexts.h"

using namespace IKAVPanel;
using namespace DataCompat;

namespace {

// Carries an addressable-panel document forward step by step: settings get defaults, stored values
// change form, and system events are inserted, renumbered or moved. An Execute edits the document
// at fXMLKAVPanel and finishes with WriteVersionAndSave, so a step that raises leaves its version
// unwritten. The steps depend on version order, because later ones look for events at positions or
// under IDs that earlier ones set up; the cloud events of version 10, for instance, go behind
// event 14004. Constant tables and helpers in the unnamed namespace supply the event rows, new
// loops and detector resets.
const QString kZero = QStringLiteral("0");
const QString kNone = QStringLiteral("None");
const QString kNo = QStringLiteral("No");

// One notification row, its fields in the parameter order of AddNotification. The tables fill it
// by position: {"Trouble", "Yes", "Yes", "Account_1", "255", "331"} puts 255 in IPAccount and 331
// in CID. All fields have the same type, so reordering them would shift the values without a
// compile error.
struct TRow
{
    const char *Name, *LCD, *Printer, *Account, *IPAccount, *CID;
};

// Appends the rows in the order given; an empty list adds nothing.
void AddRows(TXMLEventsType &events, std::initializer_list<TRow> rows)
{
    for (const TRow &r : rows)
        AddNotification(events, r.Name, r.LCD, r.Printer, r.Account, r.IPAccount, r.CID);
}

// A format whose "%d" takes the loop number, with the rows for that event. Rows only refers to its
// elements, which live as long as the constant table they are written in; a list taken from a
// temporary would be left dangling.
struct TLoopEvent
{
    const char *Format;
    std::initializer_list<TRow> Rows;
};

// The ten events of a loop, in list order.
const TLoopEvent kLoopEvents[] = {
    {QELT_TR_NOOP("Loop %d Initializing"), {{"Active", "Yes", "Yes", "None", "0", "000"}}},
    {QELT_TR_NOOP("Loop %d Fault"),
     {{"Disable", "Yes", "Yes", "None", "0", "500"}, {"Trouble", "Yes", "Yes", "Account_1", "255", "331"}}},
    {QELT_TR_NOOP("Loop %d Map Fault"), {{"Trouble", "Yes", "Yes", "Account_1", "255", "331"}}},
    {QELT_TR_NOOP("Loop %d Interface Card Fault"),
     {{"Disable", "Yes", "Yes", "None", "0", "500"}, {"Trouble", "Yes", "Yes", "Account_1", "255", "333"}}},
    {QELT_TR_NOOP("Loop %d Unconfigured Alarm"),
     {{"Active", "Yes", "Yes", "Account_1", "255", "110"}, {"Disable", "yes", "yes", "None", "0", "500"}}},
    {QELT_TR_NOOP("Loop %d Unconfigured Trouble"),
     {{"Disable", "No", "No", "None", "0", "500"}, {"Trouble", "No", "No", "None", "0", "331"}}},
    {QELT_TR_NOOP("Loop %d Map Mismatch"), {{"Trouble", "Yes", "Yes", "None", "0", "331"}}},
    {QELT_TR_NOOP("Loop %d Device Limit Exceeded"), {{"Trouble", "Yes", "Yes", "None", "0", "331"}}},
    {QELT_TR_NOOP("Loop %d Address Zero"), {{"Trouble", "Yes", "Yes", "None", "0", "331"}}},
    {QELT_TR_NOOP("Loop %d Map In Progress"), {{"Active", "Yes", "Yes", "None", "0", "000"}}},
};

// Carries its own ID, where the ID of a loop event is worked out from the loop number and the
// place in the table.
struct TFirmwareEvent
{
    int ID;
    const char *Text;
    TRow Row;
};

const TFirmwareEvent kFirmwareEvents[] = {
    {14001, QELT_TR_NOOP("Firmware Download Progress"), {"Active", "Yes", "Yes", "None", "0", "000"}},
    {14002, QELT_TR_NOOP("Firmware Download Aborted"), {"Trouble", "Yes", "Yes", "None", "0", "000"}},
    {14003, QELT_TR_NOOP("Firmware Download Failed"), {"Trouble", "Yes", "Yes", "None", "0", "000"}},
    {14004, QELT_TR_NOOP("Firmware Download Completed"), {"Trouble", "Yes", "Yes", "None", "0", "000"}},
};

// Appends loop n with its defaults; false when anything fails (the caller goes on without it).
bool AppendDefaultLoop(TXMLKAVPanelType &root, int n)
{
    // An EQeltError from any of these calls ends the attempt and becomes false; other exception
    // types pass through to the caller.
    try {
        const IXMLLoop loop = root.Get_Devices()->Get_Loops()->Add();
        loop->SetByName("Num", QString::number(n));
        loop->SetByName("Mapping", kNo);
        loop->SetByName("LoopClass", QStringLiteral("B"));
        // Provisional: the step later writes "1To25" on the second to fourth loops of the list.
        loop->SetByName("FastGroupRange", kNone);
        loop->Get_Detectors();
        loop->Get_Modules();
        return true;
    } catch (const EQeltError &) {
        // A document that takes no further loop keeps the ones it has: the step then saves nothing
        // for them and goes on with the loop events.
        return false;
    }
}

// Fills in the bytes of loop-status items stored before the four-loop layout.
void CompleteLoopStatus(const TKAVFiles &files, const QString &panelName)
{
    // The loop status is a file of its own, apart from the panel document, so it is loaded and
    // saved here.
    const IXMLLoopStatusType status = LoadLoopStatus(files.GetDiagLoopStatusFileName(panelName));
    for (int i = 0; i < status->Count(); ++i) {
        const IXMLLoopStatusItemType item = status->LoopStatusItem(i);
        // The number of attributes tells old items from complete ones. A short item gets its bytes
        // from 9 up to LoopStatusBytes set to 0, while 1 to 8 keep what is stored. An item with
        // the full count is not touched.
        if (item->AttributeCount() < ILoopStatus::LoopStatusBytes)
            for (int b = 9; b <= ILoopStatus::LoopStatusBytes; ++b)
                item->SetB(b, kZero);
    }
    // A failed save raises, which ends the step before version 6 is written.
    QString error;
    if (!status->OwnerDocument().Save(error))
        throw EQeltError(error);
}

template <class E>
E NamedValue(const QString &name, const char *what)
{
    // An unknown name raises with both the text and what it was meant to be, so the zero that
    // value starts with is not handed out for it.
    E value{};
    if (!TryEnumValue(name, value))
        throw EQeltError(QString(DataCompatMsg::UnknownName).arg(name, QLatin1String(what)));
    return value;
}

// Resets a detector to type t; with operation also its operation. Raises the smoke-verification
// notice on notice when there is one.
void ResetDetector(TXMLDetectorType &detector, TDeviceTypes t, bool withOperation, TDisplayMsg *notice)
{
    // The enumerator has a two-letter prefix that the stored form lacks: dtSmoke_Heat is written
    // as "Smoke_Heat".
    const QString type = EnumName(t).mid(2);
    detector.SetByName("DeviceType", type);
    // Without this, Operation and AltOperation keep their stored texts although the device type
    // changes.
    if (withOperation) {
        detector.SetByName("Operation", type);
        detector.SetByName("AltOperation", kNone);
    }
    // The sensitivity is stored without its two-character prefix too, and the same level goes into
    // the normal and the alternate setting.
    const QString least = EnumName(TKovaSensitivity(4)).mid(2);
    detector.SetByName("Sensitivity", least);
    detector.SetByName("AltSensitivity", least);
    detector.SetByName("PreAlarm", kNone);
    detector.SetByName("AltPreAlarm", kNone);
    detector.SetByName("Verification", kNo);
    detector.SetByName("AltVerification", kNo);
    if (notice)
        notice->SetShowVerifiedDeviceInfo(true);
}

// A stored code read with the built-in phrase and enciphered with the installation key. A code that
// the phrase cannot read, or that cannot be enciphered, fails the run: an empty code would lock the
// panel's users out of what they set.
QString Reencipher(const QString &stored, const char *attribute)
{
    // No code was set, so there is nothing to convert. Returning here keeps that case apart from
    // the empty results below, which mean failure.
    if (stored.isEmpty())
        return stored;
    // Expects a text still under the built-in phrase; a code this step has already converted must
    // not be passed in again.
    const QString plain = DecryptWithBuiltInPhrase(stored);
    if (plain.isEmpty())
        throw EQeltError(QString(DataCompatMsg::CodeNotReadable).arg(QLatin1String(attribute)));
    const QString cipher = EncryptWithInstallKey(plain);
    if (cipher.isEmpty())
        throw EQeltError(QString(DataCompatMsg::CodeNotEnciphered).arg(QLatin1String(attribute)));
    return cipher;
}

// A fixed (untranslated) format with "%s" replaced by text.
QString Format(const char *format, const QString &text)
{
    return QString::fromLatin1(format).replace(QLatin1String("%s"), text);
}

// Inserts the eight events id0 .. id0 + 7 after position `after`, n = 1 .. 8.
void InsertEightAfter(TXMLKAVPanelType &root, int after, int id0, const char *name, const char *description,
                      const TRow &row)
{
    // Position and ID rise together. With after = 30 and id0 = 6020, n = 1 goes to position 31 as
    // 6020 and n = 8 to position 38 as 6027. A caller that wants to continue behind the block must
    // add 8 to its own index.
    for (int n = 1; n <= 8; ++n) {
        const QString number = QString::number(n);
        const IXMLSystemEvent e = InsertSystemEvent(root, after + n, QString::number(id0 + n - 1),
                                                    Format(name, number), Format(description, number));
        AddRows(*e->Get_Events(), {row});
    }
}

} // namespace

// ---- up to 5 -> 6 ----

void TKAVToKAVExtended::Execute()
{
    TXMLKAVPanelType &root = *fXMLKAVPanel;
    // Loop 4 is tried only once loop 3 is in, and the document is saved and resynchronised only
    // when both were added. The rest of the step runs either way.
    if (AppendDefaultLoop(root, 3) && AppendDefaultLoop(root, 4)) {
        Save();
        root.Resync();
    }

    // Loop 4's events, then loop 3's in front of them, from position 20.
    for (int loop = 4; loop >= 3; --loop) {
        // Both passes start at the same position. Loop 4 first takes 20 to 29; loop 3 then takes
        // those places and pushes loop 4 to 30 to 39, so the list ends up in loop order.
        int position = 20;
        // Loop 3 gets 12001 to 12010 and loop 4 gets 13001 to 13010, counted along kLoopEvents.
        // Reordering that table would change which event an ID stands for.
        int id = (loop + 9) * 1000 + 1;
        for (const TLoopEvent &def : kLoopEvents) {
            const QString text = TranslatedFormat(def.Format, loop); // QELT_TR_NOOP: the table's formats
            const IXMLSystemEvent e = InsertSystemEvent(root, position++, QString::number(id++), text, text);
            AddRows(*e->Get_Events(), def.Rows);
        }
    }
    // Taken once, before the firmware events go in. Each insertion lengthens the list by one, so
    // end + i is its end again: with 100 events they take positions 100 to 103.
    const int end = root.Get_SystemEvents()->Count();
    for (int i = 0; i < 4; ++i) {
        const TFirmwareEvent &def = kFirmwareEvents[i];
        const QString text = TranslateText(QLatin1String(def.Text)); // QELT_TR_NOOP: the table's texts
        const IXMLSystemEvent e = InsertSystemEvent(root, end + i, QString::number(def.ID), text, text);
        AddRows(*e->Get_Events(), {def.Row});
    }

    root.SetByName("StandAlone", kNo);
    const IXMLLoops loops = root.Get_Devices()->Get_Loops();
    // The first loop gets "None" and the next three "1To25", which replaces what AppendDefaultLoop
    // wrote. Loops beyond the fourth would keep their value.
    for (int l = 0; l < loops->Count() && l < 4; ++l)
        loops->Loop(l)->SetByName("FastGroupRange", l == 0 ? kNone : QStringLiteral("1To25"));
    for (int l = 0; l < loops->Count(); ++l) {
        const IXMLDetectors detectors = loops->Loop(l)->Get_Detectors();
        for (int i = 0; i < detectors->Count(); ++i)
            detectors->Detector(i)->SetByName("Follow_CO", kNo);
    }

    // The owner supplies the files and the panel name that lead to the loop status; without one
    // that file is left alone.
    if (fOwner)
        CompleteLoopStatus(fOwner->Files(), fOwner->PanelName());

    // The dialer's test frequency, from days to hours.
    const IXMLDialer dialer = root.Get_Dialer();
    // A text that is no number counts as 0 days and is written back as 0 hours.
    const int days = ToIntDef(dialer->AttributeText("TransmissionTestFrequency"), 0);
    // Only values up to 45 are converted; a larger number stays as stored.
    if (days <= 45) {
        // Ten days is the longest period that is kept: 10 becomes 240, while 11 would give 264 and
        // is set to 6 instead.
        if (days * 24 <= 240) {
            dialer->SetByName("TransmissionTestFrequency", QString::number(days * 24));
        } else {
            dialer->SetByName("TransmissionTestFrequency", QStringLiteral("6"));
            // The flag is only read here; setting and clearing it is up to the code that owns the
            // notices.
            if (fOwner && fOwner->Notices().TestFrequencyDefaulted)
                fPrompt.Inform(TranslateText(DataCompatMsg::TestFrequencyDefaulted));
        }
    }

    // Unlike the test frequency, a loop count that is no integer raises and ends the step. Zero or
    // a negative count becomes 1.
    if (ToInt(root.AttributeText("NumberOfLoop"), "NumberOfLoop") < 1)
        root.SetByName("NumberOfLoop", QStringLiteral("1"));
    // TKAV6ToKAV7 reads this mark: with "1" it leaves the IDs of the events at positions 68 to 71
    // alone.
    root.SetByName("KAVExtended", QStringLiteral("1"));
    WriteVersionAndSave(QStringLiteral("6"));
}

// ---- 6 -> 7 ----

void TKAV6ToKAV7::Execute()
{
    TXMLKAVPanelType &root = *fXMLKAVPanel;
    // The events at 68 to 71 become 14001 to 14004 by position, whatever IDs they had. This must
    // come before the insertion below, which pushes them to 69 to 72; done afterwards, it would
    // renumber the new event 3029 itself.
    if (root.AttributeText("KAVExtended") == kZero) {
        const IXMLSystemEvents events = root.Get_SystemEvents();
        for (int i = 0; i < 4; ++i)
            events->SystemEvent(68 + i)->SetByName("ID", QString::number(14001 + i));
    }
    const QString alarmOn = TranslateText(QStringLiteral("Alarm ON"));
    // TKAV8ToKAV9 later finds this event by its ID and uses it as the anchor for moving the events
    // that follow it.
    const IXMLSystemEvent e3029 = InsertSystemEvent(root, 68, QStringLiteral("3029"), alarmOn, alarmOn);
    AddRows(*e3029->Get_Events(), {{"Active", "Yes", "Yes", "Account_1", "255", "115"}});

    // Both sides are upper-cased, so the letter case of the stored market does not matter.
    if (root.AttributeText("MarketPlace").toUpper() == EnumName(Canada).toUpper()) {
        const IXMLUserKey key = root.Get_UserKeys()->UserKey(0);
        const QString function = key->AttributeText("UserKeyFunction").toUpper();
        // The stored identifier, or its translation as older files may hold it.
        const bool none =
            function == kNone.toUpper() || function == TranslateText(QStringLiteral("None")).toUpper();
        // The test stops at a key without a function, so the question comes up only when a
        // function would be overwritten. Any answer but paYes leaves the key as it is.
        if (none || fPrompt.Ask(TranslateText(DataCompatMsg::UserKeyAlarmOn), false) == TPromptAnswer::paYes)
            key->SetByName("UserKeyFunction", QStringLiteral("AlarmOn"));
    }
    WriteVersionAndSave(QStringLiteral("7"));
}

// ---- 7 -> 8 ----

void TKAV7ToKAV8::Execute()
{
    TXMLKAVPanelType &root = *fXMLKAVPanel;
    if (IsPanelDocument()) {
        // Worked out before the loops are walked, so a model name that is not known raises before
        // any detector has been changed.
        const bool smallModel = [&] {
            const TPanelType model = NamedValue<TPanelType>(root.AttributeText("Model"), "panel model");
            return model == QYXE || model == WXLB || model == PVNB;
        }();
        const IXMLLoops loops = root.Get_Devices()->Get_Loops();
        for (int l = 0; l < loops->Count(); ++l) {
            const IXMLDetectors detectors = loops->Loop(l)->Get_Detectors();
            for (int i = 0; i < detectors->Count(); ++i) {
                const IXMLDetector d = detectors->Detector(i);
                // The stored type lacks the enumerator's prefix, so it is put back for the lookup:
                // "Smoke_Verified" becomes dtSmoke_Verified. Type and model are both read before
                // the edits below, and an unknown name in either raises.
                const auto t = NamedValue<TDeviceTypes>("dt" + d->AttributeText("DeviceType"), "device type");
                const auto m = NamedValue<TDeviceModel>(d->AttributeText("Model"), "device model");
                if (IsSupervisoryDeviceType(t)) {
                    d->SetByName("PreAlarm", kNone);
                    d->SetByName("AltPreAlarm", kNone);
                }
                // The first pair of models is reset only from exactly dtSmoke_Verified, and its
                // operation changes too. The second pair is reset from any type that
                // IsVerifiedSmokeDeviceType accepts and keeps its operation. Detectors of other
                // models are not reset.
                if ((m == KOVA_VQ12 || m == QYX_VQ23) && t == dtSmoke_Verified)
                    ResetDetector(*d, dtSmoke_Heat, true, fNotice);
                else if ((m == KOVB_VQ32 || m == QYX_VQ43) && IsVerifiedSmokeDeviceType(t))
                    ResetDetector(*d, dtSmokeHeat_CO_Supv_Latching, false, fNotice);
            }
            if (smallModel) {
                const IXMLModules modules = loops->Loop(l)->Get_Modules();
                // The index moves on only past a module that stays, because Delete brings the next
                // one to position i. With DZQ modules at 0 and 1, i remains 0 for both deletions;
                // counting up each time would skip the second.
                for (int i = 0; i < modules->Count();) {
                    if (modules->Module(i)->AttributeText("Model").contains(QLatin1String("DZQ")))
                        modules->Delete(i);
                    else
                        ++i;
                }
            }
        }
    }
    // Companion documents get the new version as well, though nothing else in them has changed.
    WriteVersionAndSave(QStringLiteral("8"));
}

// ---- up to 8 -> 9 ----

void TKAV8ToKAV9::Execute()
{
    // Without a document the step ends quietly, and no version is written.
    if (!fXMLKAVPanel)
        return;
    TXMLKAVPanelType &root = *fXMLKAVPanel;
    // Every document's codes: a companion left under the old cipher could not be read afterwards.
    for (const char *code : {"Password", "OldPassword", "Level1Password", "Level2Password", "AnnunciatorPassword"})
        if (root.HasAttribute(code))
            root.SetByName(code, Reencipher(root.AttributeText(code), code));

    root.Get_CMSSetting()->SetByName("CMSPath", QStringLiteral("TelcoandIP"));

    // Enciphered once and used for both key attributes of the eight settings. The check stands
    // before the loop, so a failure raises before any IP setting has been edited.
    const QString noKey = EncryptWithInstallKey(QLatin1String(KAVNoIPAccountKey));
    if (noKey.isEmpty())
        throw EQeltError(QString(DataCompatMsg::CodeNotEnciphered).arg(QStringLiteral("EncryptionKey")));
    const IXMLIPSettings settings = root.Get_IPSettings();
    // The values are written without looking at what is there, so whatever a setting already holds
    // under these names is replaced.
    for (int i = 0; i < 8; ++i) {
        const IXMLIPSetting setting = settings->IPSetting(i);
        const IXMLIPAccount account = setting->Get_IPAccount();
        // The values are QString because noKey is only known at run time; the dialer table below
        // manages with plain literals.
        const std::pair<const char *, QString> accountValues[] = {{"ResponseTime", "5"},
                                                                  {"ReceiverAccountCode", "0000000000"},
                                                                  {"SecureCommunication", "No"},
                                                                  {"SecondaryReceiver", "No"},
                                                                  {"SecIP", "192.168.1.255"},
                                                                  {"SecTCPIPPort", "3061"},
                                                                  {"SecResponseTime", "5"},
                                                                  {"SecReceiverAccountCode", "0000000000"},
                                                                  {"SecSecureCommunication", "No"},
                                                                  {"EncryptionKey", noKey},
                                                                  {"SecEncryptionKey", noKey}};
        for (const auto &[name, value] : accountValues)
            account->SetByName(name, value);
        const IXMLIPDialer dialer = setting->Get_IPDialer();
        // "CID" is the stored identifier of the protocol, whatever the user's language.
        const std::pair<const char *, const char *> dialerValues[] = {{"IPReceiver", "Vorndal"},
                                                                      {"Protocol", "CID"},
                                                                      {"MaximumAttempts", "5"},
                                                                      {"NormalMessage", "160200000"},
                                                                      {"AbnormalMessage", "160800000"},
                                                                      {"MaskOutEvents", "No"},
                                                                      {"DNIS", "No"},
                                                                      {"DNISNum", "0000000000"},
                                                                      {"TestMode", "No"},
                                                                      {"TransmissionTestTime", "12:00"},
                                                                      {"TransmissionTestFrequency", "1"}};
        for (const auto &[name, value] : dialerValues)
            dialer->SetByName(name, QLatin1String(value));
    }

    root.SetByName("IPMode", QStringLiteral("Static"));
    root.SetByName("DNSMode", QStringLiteral("Static"));
    root.SetByName("Supervised_DHCP", kNo);
    root.SetByName("Supervised_DNS", kNo);
    root.SetByName("Preferred_DNS_Server", QStringLiteral("0.0.0.0"));
    root.SetByName("Alternate_DNS_Server", QStringLiteral("0.0.0.0"));
    root.Get_ComPort()->SetByName("ComPortNumber", QStringLiteral("No_Active_ComPort"));
    root.SetByName("BaudRate", QStringLiteral("115200"));

    // Events 3029 .. 3032 and the firmware events behind the anchor move to the end as 14001 .. 14004.
    const IXMLSystemEvents events = root.Get_SystemEvents();
    // Each pass takes the event right behind the anchor, because moving one away brings up the
    // next. If f1 to f4 are the last events, the first pass gives f2 f3 f4 f1, and after four
    // passes the order is f1 to f4 again. The limit of four matters: a fifth pass would pick up f1
    // once more. The first event with an ID outside both ranges ends the loop early.
    if (const int a = FindSystemEventByID(root, QStringLiteral("3029")); a >= 0) {
        for (int i = 1; i <= 4 && a + 1 < events->Count(); ++i) {
            const IXMLSystemEvent e = events->SystemEvent(a + 1);
            const int id = ToIntDef(e->AttributeText("ID"), 0);
            if (!((id >= 3029 && id <= 3032) || (id >= 14001 && id <= 14004)))
                break;
            events->MoveToEnd(a + 1);
            // e still refers to the moved event, while a + 1 already names its successor, so the
            // ID has to be written through e. The number follows the pass and not the old ID: an
            // event stored as 3029 and met first becomes 14001.
            e->SetByName("ID", QString::number(14000 + i));
            const IXMLEvents rows = e->Get_Events();
            if (rows->Count() > 0) {
                const IXMLEvent first = rows->Event(0);
                first->SetByName("LCD", QStringLiteral("Yes"));
                // Only the fourth event changes its row name, and only from "Active"; another name
                // stays as stored.
                if (i == 4
                    && first->AttributeText("Name").compare(QLatin1String("Active"), Qt::CaseInsensitive) == 0)
                    first->SetByName("Name", QStringLiteral("Trouble"));
            }
        }
    }
    if (const int a = FindSystemEventByID(root, QStringLiteral("6001")); a >= 0) {
        for (int n = 1; n <= 8; ++n) {
            // The eight events are taken by position from 6001 on, without a look at their IDs, so
            // they must stand together in receiver order.
            const IXMLSystemEvent e = events->SystemEvent(a + n - 1);
            e->SetByName("Name", Format("Net Receiver %s Primary Communication Trouble", QString::number(n)));
            e->SetByName("Description", Format("Net Recvr %s Pry Comm Fault", QString::number(n)));
        }
    }
    // The new events go behind 6017; if it is missing, none of them is added. With 6017 at p, 6018
    // and 6019 take p + 1 and p + 2, the 6020 block p + 3 to p + 10, the 6028 block p + 11 to p +
    // 18 and the 6036 block p + 19 to p + 26.
    PrevEvntIndx = FindSystemEventByID(root, QStringLiteral("6017"));
    if (PrevEvntIndx >= 0) {
        const TRow trouble{"Trouble", "Yes", "Yes", "Account_1", "0", "354"};
        const char *ip[] = {"DHCP", "DNS"};
        for (int k = 0; k < 2; ++k) {
            const IXMLSystemEvent e = InsertSystemEvent(root, PrevEvntIndx + 1 + k, QString::number(6018 + k),
                                                        Format("%s Communication Fault", QLatin1String(ip[k])),
                                                        Format("%s Comm Fault", QLatin1String(ip[k])));
            AddRows(*e->Get_Events(), {trouble});
        }
        // Moves the index to the last event inserted so far, which is where the next block has to
        // attach. The two additions of 8 below do the same.
        PrevEvntIndx += 2;
        InsertEightAfter(root, PrevEvntIndx, 6020, "Net Receiver %s Secondary Communication Trouble",
                         "Net Recvr %s Sec Comm Fault", trouble);
        PrevEvntIndx += 8;
        InsertEightAfter(root, PrevEvntIndx, 6028, "IP Dialer Account %s Normal Test",
                         "IP Dialer Account %s Normal Test", {"Trouble", "No", "No", "Account_1", "0", "602"});
        PrevEvntIndx += 8;
        InsertEightAfter(root, PrevEvntIndx, 6036, "IP Dialer Account %s Abnormal Test",
                         "IP Dialer Account %s Abnormal Test", {"Trouble", "No", "No", "Account_1", "0", "608"});
    }

    // The printer's old type becomes its device type; the stored identifier or its translation.
    const IXMLPrinter printer = root.Get_Printer();
    QString type;
    // The old attribute goes whatever it held. Its text is kept for the comparisons below, and one
    // that matches neither name gives "None".
    if (printer->HasAttribute("PrinterType")) {
        type = printer->AttributeText("PrinterType");
        printer->RemoveAttribute("PrinterType");
    }
    const auto is = [&](const QString &identifier, const QString &translated) {
        return type.compare(identifier, Qt::CaseInsensitive) == 0
               || type.compare(translated, Qt::CaseInsensitive) == 0;
    };
    if (is(QStringLiteral("Unsupervised"), TranslateText(QStringLiteral("Unsupervised"))))
        printer->SetByName("Device_Type", QStringLiteral("PrinterUnsupervised"));
    else if (is(QStringLiteral("Supervised"), TranslateText(QStringLiteral("Supervised"))))
        printer->SetByName("Device_Type", QStringLiteral("PrinterSupervised"));
    else
        printer->SetByName("Device_Type", kNone);

    const IXMLLoops loops = root.Get_Devices()->Get_Loops();
    for (int l = 0; l < loops->Count(); ++l) {
        const IXMLDetectors detectors = loops->Loop(l)->Get_Detectors();
        for (int i = 0; i < detectors->Count(); ++i) {
            const IXMLDetector d = detectors->Detector(i);
            const QString model = d->AttributeText("Model");
            // The model is compared as text and not looked up, so a model name that is not known
            // is passed over here and does not raise.
            if (model == EnumName(QYX_VQ22_ALM) || model == EnumName(QYX_VQ22_ACT)) {
                d->SetByName("PreAlarm", kNone);
                d->SetByName("AltPreAlarm", kNone);
            }
        }
    }

    const IXMLDialer dialer = root.Get_Dialer();
    // Durations below 60 are raised to 60: "45" becomes "60", while "90" stays. The fallback is 60
    // as well, so a text that is no number is left as it stands.
    for (const char *cut : {"LineCut1Duration", "LineCut2Duration"})
        if (ToIntDef(dialer->AttributeText(cut), 60) < 60)
            dialer->SetByName(cut, QStringLiteral("60"));

    WriteVersionAndSave(QStringLiteral("9"));
}

// ---- up to 9 -> 10 ----

void TKAV9ToKAV10::Execute()
{
    if (!fXMLKAVPanel)
        return;
    TXMLKAVPanelType &root = *fXMLKAVPanel;
    root.SetByName("Cloud_Connectivity", kNo); // the stored identifier, whatever the user's language
    // Without event 14004 no cloud events are added, but the connectivity setting and the new
    // version are still written.
    PrevEvntIndx = FindSystemEventByID(root, QStringLiteral("14004"));
    if (PrevEvntIndx >= 0) {
        const char *names[] = {"Cloud Provision", "Cloud Communication", "Panel Certificate"};
        // With 14004 at p, events 15001 to 15003 take p + 1 to p + 3. PrevEvntIndx is not moved
        // on, so after the step it still gives the position of 14004.
        for (int k = 0; k < 3; ++k) {
            const QString text = Format("%s Fault", QLatin1String(names[k]));
            const IXMLSystemEvent e =
                InsertSystemEvent(root, PrevEvntIndx + 1 + k, QString::number(15001 + k), text, text);
            AddRows(*e->Get_Events(), {{"Trouble", "Yes", "Yes", "None", "0", "354"}});
        }
    }
    WriteVersionAndSave(QStringLiteral("10"));
}
