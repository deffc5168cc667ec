/*
 * Edits which devices belong to which zone of a panel, together with each zone's name, type and
 * message lines. Membership is not kept on the zone: a device carries two zone masks, one for its
 * first part and one for the second part of a combined detector, such as its CO sensor. The
 * selected zone number fRelationNum is the shared state; CurrentZone turns it into the zone object
 * that the property setters write to. AddSelectedItems moves source rows into that zone: it checks
 * refusals, asks about devices already in another zone, adds the destination row, rewrites the
 * mask and finally rebuilds the member lists.
 */
#include "editors/ZoneModel.h"

#include "devices/EventNotification.h"
#include "devices/PropDevice.h"
#include "file_formats/IKAVPanelKeys.h"
#include "foundation/EnumInfo.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "panels/KAVPanel.h"

#include <QDebug>

namespace {

// Device types that may not join a zone; both RefusesModule and AddSelectedItems rely on this one
// list.
bool IsRemoteType(TDeviceTypes aType)
{
    return aType == dtRemote_Reset || aType == dtRemote_Drill || aType == dtRemote_Signal_Silence
           || aType == dtRemote_ACFail;
}

} // namespace

QString TZoneModel::Caption() const
{
    return TranslateText(QStringLiteral("Zones"));
}

QString TZoneModel::SourceTitle() const
{
    return TranslateText(QStringLiteral("Available inputs"));
}

QString TZoneModel::DragAndDropHint() const
{
    return TranslateText(QStringLiteral("Drag and drop available inputs to zones"));
}

QString TZoneModel::DestinationTitle() const
{
    return TranslateText(QStringLiteral("Zones"));
}

QStringList TZoneModel::RelationColumns() const
{
    return {TranslateText(QStringLiteral("Number")), TranslateText(QStringLiteral("Name"))};
}

QString TZoneModel::NotificationHeader()
{
    return TranslateText(QStringLiteral("Properties/ Event notifications for zone "));
}

// ZoneTypeIndex and SetZoneType convert between index and TKAVZoneType by a plain cast, so the
// order of these texts has to follow the order of the enum.
QStringList TZoneModel::ZoneTypes()
{
    return {TranslateText(QStringLiteral("Alarm")), TranslateText(QStringLiteral("Monitor")),
            TranslateText(QStringLiteral("Supervisory")), TranslateText(QStringLiteral("Water Flow"))};
}

// Zones are numbered from 1. The result is null when nothing valid is selected, so callers test it
// before use.
TPropKAVZone *TZoneModel::CurrentZone() const
{
    return fRelationNum >= 1 && fRelationNum <= fPanel.NumZones() ? fPanel.GetPropZone(fRelationNum) : nullptr;
}

QString TZoneModel::ZoneLabel() const
{
    return fRelationNum >= 1 ? QString::number(fRelationNum) : TranslateText(QStringLiteral("N/A"));
}

QString TZoneModel::MessageLine(int aLine) const
{
    TPropKAVZone *zone = CurrentZone();
    if (!zone)
        return {};
    // Any line number other than 1 means the second line.
    return aLine == 1 ? zone->GetMessage_Line_1() : zone->GetMessage_Line_2();
}

int TZoneModel::ZoneTypeIndex() const
{
    TPropKAVZone *zone = CurrentZone();
    return zone ? int(zone->GetZone_Type()) : -1;
}

void TZoneModel::SetMessageLine(int aLine, const QString &aText)
{
    TPropKAVZone *zone = CurrentZone();
    if (!zone || fReadOnly)
        return;
    // Longer text is cut silently to the length limit before it is stored.
    const QString text = aText.left(kMessageLineLength);
    if (aLine == 1)
        zone->SetMessage_Line_1(text);
    else
        zone->SetMessage_Line_2(text);
    Changed();
}

// Choosing a type also overwrites five properties of the zone's first event notification with the
// defaults of that type, so earlier edits to them are lost. An index outside the enum, a read-only
// model or no zone leaves everything as it was.
void TZoneModel::SetZoneType(int aIndex)
{
    TPropKAVZone *zone = CurrentZone();
    if (!zone || fReadOnly || aIndex < 0 || aIndex >= EnumCount<TKAVZoneType>())
        return;
    const auto type = TKAVZoneType(aIndex);
    zone->SetZone_Type(type);
    const TEventNotificationRec rec = GetZoneTypeEventNotification(type);
    TPropNotification *first = zone->GetEventNotification(1);
    first->SetPropValue(u"Printer", rec.Printer);
    first->SetPropValue(u"LCD", rec.LCD);
    first->SetPropValue(u"Telco_Account", QStringLiteral("at") + rec.Account);
    bool ok = false;
    // The account mask arrives as decimal text; blank or unreadable text counts as 0.
    const uint mask = rec.IPAccount.trimmed().toUInt(&ok);
    first->SetPropValue(u"IP_Account", IPAccountByteToStr(QString::number(ok ? mask : 0)));
    first->SetPropValue(u"CID", rec.CID);
    Changed();
}

void TZoneModel::ShowZones()
{
    // The two input filters are switched off as well as hidden, because a hidden filter left on
    // could not be cleared by the user.
    for (TRelationFilter f : {rfInputEvent, rfInputZone}) {
        fFilters[f] = false;
        fFilterVisible[f] = false;
    }
    Show();
}

int TZoneModel::GetRelationCount()
{
    return fPanel.NumZones();
}

void TZoneModel::InitializeData()
{
    TRelationModel::InitializeData();
    // The last selection is restored only if the panel still has that zone: a remembered 12 on a
    // panel with 8 zones falls back to zone 1.
    const int zone = fLastSelected > 0 && fLastSelected <= fPanel.NumZones() ? fLastSelected : 1;
    // Rows count from 0 and FillRelationList adds the zones in ascending order, so zone z sits in
    // row z - 1.
    SelectRelationRow(zone - 1);
    FillSourceLists(true, false);
    RebuildMemberLists();
}

void TZoneModel::FillRelationList()
{
    ClearRelationList();
    for (int z = 1; z <= fPanel.NumZones(); ++z)
        AddRelation(z, fPanel.GetPropZone(z)->GetZoneName());
}

// A blank name is refused with a message, a missing selection without one. The trimmed name goes
// to both the list and the panel's zone, which keeps the two in step.
bool TZoneModel::RenameRelation(const QString &aName)
{
    const QString name = aName.trimmed();
    if (name.isEmpty()) {
        fPrompt.Inform(TranslateText(QStringLiteral("Invalid Zone Name")));
        return false;
    }
    if (SelectedRelationRow() < 0)
        return false;
    const int number = RelationRow(SelectedRelationRow()).Number;
    SetRelationName(number, name);
    fPanel.GetPropZone(number)->SetZoneName(name);
    return true;
}

void TZoneModel::SetRelationNum(int aValue)
{
    TRelationModel::SetRelationNum(aValue);
    TPropKAVZone *zone = CurrentZone();
    if (!zone)
        return;
    // The lines are stored again without their trailing blanks when they had any.
    for (int line = 1; line <= 2; ++line) {
        const QString stored = MessageLine(line);
        const QString trimmed = TrimTrailing(QStringLiteral(" "), stored);
        // Writing only on a difference keeps the mere selection of a zone from calling Changed.
        if (trimmed != stored && !fReadOnly)
            SetMessageLine(line, trimmed);
    }
}

QString TZoneModel::GetMembership(TPropBase *aObj)
{
    auto *relation = dynamic_cast<TPropRelation *>(aObj);
    return relation ? MaskHex(relation->GetZone()) : QStringLiteral("0");
}

// The text is read in base 10, so "0" empties the mask. Text that does not parse, or an object
// that is not a TPropRelation, changes nothing.
void TZoneModel::SetMembership(TPropBase *aObj, const QString &aText)
{
    auto *relation = dynamic_cast<TPropRelation *>(aObj);
    bool ok = false;
    const qint64 value = aText.trimmed().toLongLong(&ok, 10);
    if (relation && ok)
        relation->SetZone(value);
}

QString TZoneModel::GetSecondZones(TPropBase *aObj)
{
    auto *relation = dynamic_cast<TPropRelation *>(aObj);
    return relation ? MaskHex(relation->GetSecZone()) : QStringLiteral("0");
}

void TZoneModel::SetSecondZone(TPropBase *aObj, qint64 aValue)
{
    if (auto *relation = dynamic_cast<TPropRelation *>(aObj))
        relation->SetSecZone(aValue);
}

// mpFirst writes only the first mask, mpSecond only the second, and any other value writes both.
void TZoneModel::ClearInputMember(TPropBase *aObj, TMemberPart aPart, const TMemberSet &aFirst,
                                  const TMemberSet &aSecond)
{
    if (aPart != mpSecond)
        SetMembershipValue(aObj, aFirst.Mask());
    if (aPart != mpFirst)
        SetSecondZone(aObj, aSecond.Mask());
}

bool TZoneModel::RefusesModule(TPropDevice &aDevice) const
{
    const TDeviceTypes type = aDevice.GetDevice_Type();
    return IsRemoteType(type) || type == dtUnlatchOutputs;
}

void TZoneModel::AddMemberRows(TPropBase *aObj, bool aAsInput, bool aAsOutput, bool aCheckDuplicate)
{
    if (!aObj || fRelationNum < 1)
        return;
    const int count = GetRelationCount();
    const bool inFirst = TMemberSet(GetMembership(aObj), count, aObj->Name()).Has(fRelationNum);
    const bool inSecond = TMemberSet(GetSecondZones(aObj), count, aObj->Name()).Has(fRelationNum);
    if (aAsInput)
        AddSplitInputRows(aObj, inFirst, inSecond, aCheckDuplicate);
    // Outputs are looked up in the first mask alone; the second mask matters only for input rows.
    if (aAsOutput && inFirst)
        AddListItem(rvDestinationOutputs, aObj, aCheckDuplicate, false, false);
}

// Returns the lowest correlation that the zone feeds and a user key also refers to, or 0 if there
// is none. With zone inputs 3 and 7 and a key holding 7 and 9, the result is 7.
int TZoneModel::UserKeyCorrelationOfZone(int aZone) const
{
    TPropKAVZone *zone = aZone >= 1 && aZone <= fPanel.NumZones() ? fPanel.GetPropZone(aZone) : nullptr;
    if (!zone)
        return 0;
    const TMemberSet inputs(zone->GetCorrelation_IN1(), kCorrelationBits, zone->Name());
    QList<TMemberSet> keySets;
    for (int k = 0; k < fPanel.GetNumUserKey(); ++k)
        if (TPropUserKey *key = fPanel.GetUserKey(k)) {
            // Device and group masks are collected separately; a hit in either is enough.
            keySets << TMemberSet(key->GetCorrelation_Devices(), kCorrelationBits, key->Name());
            keySets << TMemberSet(key->GetCorrelation_Groups(), kCorrelationBits, key->Name());
        }
    for (int c = 1; c <= kCorrelationBits; ++c) {
        if (!inputs.Has(c))
            continue;
        for (const TMemberSet &s : keySets)
            if (s.Has(c))
                return c;
    }
    return 0;
}

TZoneModel::TAnswer TZoneModel::AskMove(TPropDevice &aDevice, int aZone, bool aMulti)
{
    const QString text = TranslateText(QStringLiteral("Devices can only be part of one zone.")) + QLatin1Char('\r')
                         + aDevice.DisplayValue(QStringLiteral("Model"), EnumName(aDevice.GetModel()))
                         + TranslateText(QStringLiteral(" at address "))
                         + QString::number(aDevice.GetDevice_Address())
                         + TranslateText(QStringLiteral(" is already part of zone ")) + QString::number(aZone)
                         + QStringLiteral(".\r\r")
                         + TranslateText(QStringLiteral("Would you like to change the zone for this Device?"));
    QStringList buttons{TranslateText(QStringLiteral("Yes")), TranslateText(QStringLiteral("No"))};
    // The button order has to match TAnswer, since the choice is cast to it. The two "All" answers
    // are offered only when several rows are selected.
    if (aMulti)
        buttons << TranslateText(QStringLiteral("No to All")) << TranslateText(QStringLiteral("Yes to All"));
    const int choice = fPrompt.Choose(text, buttons);
    // A choice outside the known answers counts as No, so the device stays where it is.
    return choice >= anYes && choice <= anYesToAll ? TAnswer(choice) : anNo;
}

// Works through the selected rows in order. A row that is skipped, or not reached after a break,
// stays selected, and rows added before a break are kept.
void TZoneModel::AddSelectedItems(TRelationView aSource)
{
    QList<TRelationListRow> &rows = fRows[aSource];
    const int count = GetRelationCount();
    int selected = 0;
    for (const TRelationListRow &r : rows)
        selected += r.Selected ? 1 : 0;
    const bool multi = selected > 1;
    bool yesToAll = false;
    for (int i = 0; i < rows.size() && fRelationNum >= 1; ++i) {
        if (!rows[i].Selected)
            continue;
        // A copy is taken because fAddingRow points at it during AddListItem, and a reference into
        // the list might not survive a change to that list.
        const TRelationListRow source = rows[i];
        auto *device = dynamic_cast<TPropDevice *>(source.Obj);
        if (!device)
            continue;
        const TDeviceModel m = device->GetModel();
        if (m == KOVA_REL) {
            // The conflict belongs to the zone, not to this one device, so it ends the whole run.
            if (const int c = UserKeyCorrelationOfZone(fRelationNum)) {
                QString text = TranslateText(QStringLiteral(
                    "REL device(s) can not be controlled by a User Key. Remove Zone %d from Correlation %d then try again."));
                // Each pass replaces the first "%d" still left, so the zone number must come
                // before the correlation number in translated texts too.
                for (int value : {fRelationNum, c})
                    if (const qsizetype at = text.indexOf(QLatin1String("%d")); at >= 0)
                        text.replace(at, 2, QString::number(value));
                fPrompt.Inform(text);
                break;
            }
        }
        if (IsRemoteType(device->GetDevice_Type())) {
            fPrompt.Inform(TranslateText(QStringLiteral("This device type cannot be part of a zone")));
            continue;
        }
        const QString model = ModelText(*device);
        // Decides which of the two masks tells where this part is now: the second for CO-only
        // models, "-CO" rows and the "-SMOKE" rows of models split by type.
        const bool secondPart =
            IsCOOnly(m) || source.Description.contains(model + QStringLiteral("-CO"))
            || (IsSplitByTypeModel(m) && source.Description.contains(model + QStringLiteral("-SMOKE")));
        const TMemberSet present(secondPart ? GetSecondZones(device) : GetMembership(device), count,
                                 device->Name());
        const int presentZone = present.Lowest();
        int oldZone = 0;
        // Only a different zone raises the question. A part in zone 3 being added to zone 5 asks
        // about 3 and sets oldZone to 3; a part whose lowest zone is already 5 goes on without
        // asking.
        if (presentZone != 0 && presentZone != fRelationNum) {
            if (!yesToAll) {
                const TAnswer answer = AskMove(*device, presentZone, multi);
                if (answer == anNo)
                    continue;
                if (answer == anNoToAll)
                    break;
                if (answer == anYesToAll && multi)
                    yesToAll = true;
            }
            oldZone = presentZone;
        }
        // The part this row adds and its destination text.
        QString description;
        bool second = false;
        if (IsSplitByTypeModel(m) && IsHeatSmokeType(device->GetDevice_Type())) {
            second = source.Description.contains(QLatin1String("-SMOKE"));
            description = model + (second ? QStringLiteral("-SMOKE") : QStringLiteral("-HEAT"));
        } else if (IsCOFamily(m) && IsSecondInputRow(source.Description)) {
            second = true;
            description = model + QStringLiteral("-CO");
        } else if (IsCOFamily(m)) {
            // The first part of a CO detector is named after its other sensor: smoke, smoke and
            // heat, or heat.
            description = model
                          + (IsPhotoCO(m)       ? QStringLiteral("-SMOKE")
                             : IsPhotoHeatCO(m) ? QStringLiteral("-SMK/HEAT ")
                                                : QStringLiteral("-HEAT"));
        }
        fAddingRow = &source;
        const bool made = AddListItem(rvDestinationInputs, device, true, false, false, description) != nullptr;
        fAddingRow = nullptr;
        // When AddListItem returns null no row was added, so the masks and the old zone's entry
        // stay untouched.
        if (made) {
            if (oldZone) {
                if (TRelationEntry *old = RelationEntry(oldZone)) {
                    old->Helper.DeviceList.removeAll(device->Name());
                    // The old zone loses its image once its last device has gone.
                    if (!old->Helper.HasDevices())
                        old->Image = riNone;
                }
                // The whole mask is emptied, not just the old zone's bit, so a part found in
                // several zones leaves them all.
                if (second)
                    SetSecondZone(device, 0);
                else
                    SetMembership(device, QStringLiteral("0"));
            }
            // The mask is read again after the clearing above: a move from zone 3 to 5 goes from
            // {3} through empty to {5}. Without an old zone, the bits already set are kept.
            TMemberSet part(second ? GetSecondZones(device) : GetMembership(device), count, device->Name());
            part.Set(fRelationNum, true);
            if (second)
                SetSecondZone(device, part.Mask());
            else
                SetMembershipValue(device, part.Mask());
        }
        UpdateRelationImage();
        rows[i].Selected = false;
    }
    RebuildMemberLists();
}
