/*
 * Holds the data behind a relation editor: source lists of inputs and outputs, a list of numbered
 * relations, and destination lists showing the members of the current relation. Membership is
 * stored in the objects themselves as hexadecimal bit sets, which TMemberSet decodes and encodes;
 * the destination rows and each relation's name list are views derived from those sets. Show sets
 * the loops and filters before the lists are built, choosing a relation refills the destination
 * lists, and adding or removing rows rewrites the sets. What a set means is left to overridable
 * hooks whose versions here store nothing. Views learn of new state through Changed.
 */
#include "editors/RelationModel.h"

#include "devices/PropDetector.h"
#include "devices/PropDevice.h"
#include "editors/ModelFamilyPrefix.h"
#include "foundation/EnumInfo.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "panels/KAVPanel.h"

#include <QDebug>

#include <algorithm>

// ---- Rows and sets -------------------------------------------------------------------------------

QString TRelationListRow::Cell(int aColumn) const
{
    // The column numbers follow the order of DeviceColumns, and RowHint pairs its captions with
    // them too, so a column moved here must move there as well. A column outside 0 to 6 gives an
    // empty text.
    switch (aColumn) {
    case 0: return Group;
    case 1: return Description;
    case 2: return Loop;
    case 3: return Address;
    case 4: return Type;
    case 5: return MessageLine1;
    case 6: return MessageLine2;
    default: return {};
    }
}

QString TRelationEntry::Caption() const
{
    // Pads with zeros to three digits, so relation 7 reads "007"; a number of four digits is not
    // cut.
    return QStringLiteral("%1").arg(Number, 3, 10, QLatin1Char('0'));
}

// Reads the text from its right end, each digit giving four members with the lowest bit first.
// With 8 bits, "12" yields member 2 from the digit 2 and member 5 from the digit 1. A short text
// leaves the higher members out, digits beyond aBits are not looked at, and a negative aBits makes
// a set without members.
TMemberSet::TMemberSet(const QString &aHex, int aBits, const QString &aWhat) : fBits(size_t(std::max(0, aBits)))
{
    const QString text = aHex.trimmed();
    int bit = 0;
    for (qsizetype i = text.size() - 1; i >= 0 && bit < aBits; --i) {
        bool ok = false;
        const int digit = QString(text[i]).toInt(&ok, 16);
        // One unreadable character discards the members already taken from the digits to its
        // right, so a damaged set never counts as half a set. The object is named in the log
        // because the caller gets no error.
        if (!ok) {
            qWarning().noquote() << QStringLiteral(
                                        "The relation set \"%1\" of %2 is not hexadecimal; read as empty")
                                        .arg(aHex, aWhat.isEmpty() ? QStringLiteral("an object") : aWhat);
            std::fill(fBits.begin(), fBits.end(), false);
            return;
        }
        for (int k = 0; k < 4 && bit < aBits; ++k, ++bit)
            fBits[size_t(bit)] = (digit >> k) & 1;
    }
}

// Goes through the hexadecimal text so that a mask and a stored set share one bit order: bit 0 is
// member 1.
TMemberSet TMemberSet::OfMask(qint64 aMask, int aBits)
{
    return TMemberSet(MaskHex(aMask), aBits);
}

// Members are numbered from 1 while the bits are indexed from 0. A number outside the set is
// simply not a member, so callers can pass 0 or a relation beyond the count without a check of
// their own.
bool TMemberSet::Has(int aNumber) const
{
    return aNumber >= 1 && aNumber <= Bits() && fBits[size_t(aNumber - 1)];
}

void TMemberSet::Set(int aNumber, bool aOn)
{
    if (aNumber >= 1 && aNumber <= Bits())
        fBits[size_t(aNumber - 1)] = aOn;
}

// Returns 0 for an empty set, which cannot be confused with a member because numbering starts at
// 1.
int TMemberSet::Lowest() const
{
    for (int i = 0; i < Bits(); ++i)
        if (fBits[size_t(i)])
            return i + 1;
    return 0;
}

// The inverse of the constructor: every four members become one digit, and later groups are put in
// front. Members 2 and 5 of 8 give "2", then "12".
QString TMemberSet::Hex() const
{
    QString text;
    for (int i = 0; i < Bits(); i += 4) {
        int digit = 0;
        for (int k = 0; k < 4 && i + k < Bits(); ++k)
            digit |= fBits[size_t(i + k)] ? 1 << k : 0;
        text.prepend(QString::number(digit, 16).toUpper());
    }
    // Leading zeros go, but the last digit stays, so an empty set is written as "0" whatever its
    // size.
    while (text.size() > 1 && text.startsWith(QLatin1Char('0')))
        text.remove(0, 1);
    return text.isEmpty() ? QStringLiteral("0") : text;
}

// Stops after 63 members so that the sign bit of the result stays clear; members from 64 on are
// not represented in the mask.
qint64 TMemberSet::Mask() const
{
    qint64 mask = 0;
    for (int i = 0; i < std::min(Bits(), 63); ++i)
        if (fBits[size_t(i)])
            mask |= qint64(1) << i;
    return mask;
}

// At least two upper-case digits: 5 gives "05" and 0 gives "00". The unsigned cast makes a
// negative mask appear as its 64-bit pattern instead of with a minus sign. AddMemberRows tests for
// this "00" form of an empty set.
QString MaskHex(qint64 aMask)
{
    return QStringLiteral("%1").arg(quint64(aMask), 2, 16, QLatin1Char('0')).toUpper();
}

// ---- The model -----------------------------------------------------------------------------------

namespace {

// The system events offered as inputs: Reset, Signal Silence, Drill, Common Disable, Common Trouble,
// then AC Power … Common Monitor. The unconfigured alarms of the loops (5, 15, 25, 35) go by loops.
constexpr int kPlainEvents[] = {43, 46, 47, 53, 54, 59, 60, 61, 62, 63, 64, 65};

// An unreadable address is logged and reported as 0, so one bad device does not stop a list from
// being built; MakeRow then labels the sounder base "-Fire".
qint32 ParentAddressOf(TPropDevice &aDevice)
{
    try {
        return aDevice.GetParent_Address();
    } catch (const EQeltError &e) {
        qWarning().noquote() << "unreadable parent address of" << aDevice.Name() << ":" << e.Message();
        return 0;
    }
}

} // namespace

TRelationModel::TRelationModel(TKAVPanel &aPanel, bool aMayEdit, TChannel aEdition, TUserPrompt &aPrompt,
                               int aLastSelected)
    : fPanel(aPanel), fPrompt(aPrompt), fMayEdit(aMayEdit), fEdition(aEdition), fLastSelected(aLastSelected)
{
    // InitializeData changes only filters that are on, so they have to start on and visible here
    // for the reporting mode to have its effect.
    fFilters.fill(true);
    fFilterVisible.fill(true);
}

TRelationModel::~TRelationModel() = default;

QString TRelationModel::Caption() const
{
    return TranslateText(QStringLiteral("Base Relation"));
}

QStringList TRelationModel::DeviceColumns()
{
    static const char *const kColumns[] = {"Group", "Description",    "Loop",          "Address",
                                           "Type",  "Message line 1", "Message line 2"};
    QStringList list;
    for (const char *c : kColumns)
        list << TranslateText(QString::fromLatin1(c)); // column captions: QELT_TR_NOOP
    return list;
}

QList<int> TRelationModel::DeviceColumnWidths()
{
    // One width for each caption of DeviceColumns, in the same order.
    return {100, 110, -1, 75, 80, 150, 150};
}

QStringList TRelationModel::RelationColumns() const
{
    return {TranslateText(QStringLiteral("Number")), TranslateText(QStringLiteral("Description"))};
}

QString TRelationModel::FilterCaption(TRelationFilter aFilter)
{
    // Indexed by the filter's enumeration value, so the order of the captions must follow the
    // order of TRelationFilter; the same holds for the hints below.
    static const char *const kCaptions[] = {"Detector", "Module", "Event",           "Zone",
                                            "Module",   "NAC",    "Relay / Sounders"};
    return TranslateText(QString::fromLatin1(kCaptions[aFilter])); // filter captions: QELT_TR_NOOP
}

QString TRelationModel::FilterHint(TRelationFilter aFilter)
{
    static const char *const kHints[] = {
        "Show Detectors", "Show Modules", "Show Events", "Show Zones", "", "", ""};
    const QString hint = QString::fromLatin1(kHints[aFilter]);
    return hint.isEmpty() ? hint : TranslateText(hint); // filter hints: QELT_TR_NOOP
}

QString TRelationModel::InitializingText()
{
    return TranslateText(QStringLiteral("Initializing data please wait..."));
}

bool TRelationModel::GetLoopsSelected(int aLoop) const
{
    // Loops count from 1 and element 0 is unused. A loop outside the array reads as not selected,
    // and SetLoopsSelected ignores it.
    return aLoop >= 1 && aLoop < int(fLoopSelected.size()) && fLoopSelected[size_t(aLoop)];
}

void TRelationModel::SetLoopsSelected(int aLoop, bool aSelected)
{
    if (aLoop >= 1 && aLoop < int(fLoopSelected.size()))
        fLoopSelected[size_t(aLoop)] = aSelected;
}

// Descending order is only a reversed index; the entries themselves never move. With 10 relations,
// row 0 is then entry 9. The row must be valid, as it is not checked here.
const TRelationEntry &TRelationModel::RelationRow(int aRow) const
{
    const int n = int(fRelations.size());
    return fRelations[size_t(fDescending ? n - 1 - aRow : aRow)];
}

// Looks for the relation's number, not its row, and gives nullptr when there is none. The pointer
// is good only until relations are added or cleared.
const TRelationEntry *TRelationModel::Relation(int aNumber) const
{
    for (const TRelationEntry &e : fRelations)
        if (e.Number == aNumber)
            return &e;
    return nullptr;
}

TRelationEntry *TRelationModel::RelationEntry(int aNumber)
{
    // Casting away const is sound because the entry belongs to this object, which is not const
    // here; the lookup thus exists only once.
    return const_cast<TRelationEntry *>(Relation(aNumber));
}

QString TRelationModel::RowHint(TRelationView aView, int aRow) const
{
    // Guards against a row that has gone since the view asked, for instance after a filter
    // refilled the list.
    if (aRow < 0 || aRow >= fRows[aView].size())
        return {};
    static const char *const kParts[] = {"Group: ", "Description: ",    "Loop: ",          "Address: ",
                                         "Type: ",  "Message Line 1: ", "Message Line 2: "};
    QStringList parts;
    const TRelationListRow &row = fRows[aView][aRow];
    for (int c = 0; c < 7; ++c)
        parts << TranslateText(QString::fromLatin1(kParts[c])) + row.Cell(c); // hint captions: QELT_TR_NOOP
    return parts.join(QLatin1Char('\r'));
}

void TRelationModel::Changed()
{
    if (OnChange)
        OnChange();
}

// ---- Showing -------------------------------------------------------------------------------------

void TRelationModel::Show()
{
    // MakeRow uses this name, not the device's own model, to label sounder bases, so it must be
    // set before any rows are made.
    fSounderBase = fEdition == KAV_QYX || fEdition == KAV_DRL ? QStringLiteral("VM36") : QStringLiteral("VM35");
    fDescending = false;
    // Limits the loops to 0 to 6; each loop kept here starts selected. FillSourceLists skips loops
    // that are not selected, so this comes before the data is initialized.
    fLoopBoxes = std::clamp(fPanel.NumOfLoop(), 0, 6);
    fLoopSelected.fill(false);
    for (int l = 1; l <= fLoopBoxes; ++l)
        fLoopSelected[size_t(l)] = true;
    InitializeData();
    DoShowRelationList(false);
    Changed();
}

void TRelationModel::InitializeData()
{
    SetReadOnly(!fMayEdit);
    TEventNotification mode = enZoneDevice;
    bool known = true;
    try {
        // Without a panel property object the mode counts as zone and device, so all four input
        // filters stay available.
        mode = fPanel.GetPropPanel() ? fPanel.GetPropPanel()->GetEvent_Notification() : enZoneDevice;
    } catch (const EQeltError &e) {
        qWarning().noquote() << "unreadable reporting mode:" << e.Message();
        // With the mode unknown, none of the branches below applies and both flags stay false,
        // which switches off and hides all four input filters.
        known = false;
    }
    bool zoneBox = false, otherBoxes = false;
    if (known && mode == enZone) {
        fPanelReporting = TranslateText(QStringLiteral("Zone"));
        zoneBox = otherBoxes = true;
    } else if (known && mode == enZoneDevice) {
        fPanelReporting = TranslateText(QStringLiteral("Zone/Device"));
        zoneBox = otherBoxes = true;
    } else if (known && mode == enDevice) {
        fPanelReporting = TranslateText(QStringLiteral("Device "));
        otherBoxes = true;
    }
    // Only boxes checked now change (all are when the window opens); no filter runs.
    const auto set = [&](TRelationFilter f, bool on) {
        // A filter switched off is hidden along with it, and one that is already off is not
        // brought back. In device mode, for example, Zone goes while Detector, Module and Event
        // keep their state.
        if (fFilters[f]) {
            fFilters[f] = on;
            fFilterVisible[f] = on;
        }
    };
    set(rfInputZone, zoneBox);
    set(rfInputDetector, otherBoxes);
    set(rfInputModule, otherBoxes);
    set(rfInputEvent, otherBoxes);
    FillRelationList();
}

void TRelationModel::SetReadOnly(bool aReadOnly)
{
    fReadOnly = aReadOnly;
}

void TRelationModel::DoShowRelationList(bool aVisible)
{
    fRelationListShown = aVisible;
    Changed();
}

// ---- Filters and loops ---------------------------------------------------------------------------

void TRelationModel::SetFilter(TRelationFilter aFilter, bool aChecked)
{
    fFilters[aFilter] = aChecked;
    // Relies on the input filters coming first in the enumeration, up to rfInputZone. Only the
    // side the filter belongs to is refilled, so the other side keeps its rows and their
    // selection.
    const bool input = aFilter <= rfInputZone;
    FillSourceLists(input, !input);
    Changed();
}

void TRelationModel::SelectLoop(int aLoop, bool aSelected)
{
    SetLoopsSelected(aLoop, aSelected);
    // Both sides are refilled because a loop holds input and output devices alike, and its
    // unconfigured-alarm event depends on the selection too.
    FillSourceLists(true, true);
    Changed();
}

// ---- Row rules -----------------------------------------------------------------------------------

bool TRelationModel::IsSpareInOutModule(TPropDevice &aDevice)
{
    // Such a module is kept out of the input list by FillSourceLists, while AddToDestination still
    // accepts it as an output although it does not report itself as one.
    const TDeviceModel m = aDevice.GetModel();
    return (m == KOVA_VM29 || m == KOVA_VM30 || m == KOVA_REL) && aDevice.GetDevice_Type() == dtNone;
}

bool TRelationModel::IsCOFamily(TDeviceModel aModel)
{
    // Devices of these models have a part named "-CO", which RemoveSelectedItems ties to the
    // second set. VQ31 and VQ44 belong here too but get a single source row, without the suffix.
    switch (aModel) {
    case KOVB_VQ31:
    case KOVB_VQ32:
    case KOVB_VQ33:
    case KOVB_VQ34:
    case QYX_VQ41:
    case QYX_VQ42:
    case QYX_VQ43:
    case QYX_VQ44: return true;
    default: return false;
    }
}

bool TRelationModel::IsHeatSmokeType(TDeviceTypes aType)
{
    return aType == dtHeat_Smoke_Alarm || aType == dtHeat_Supv_Smoke_Latching
           || aType == dtHeat_Supv_Smoke_Non_Latching;
}

bool TRelationModel::IsSplitByTypeModel(TDeviceModel aModel)
{
    // These models have two parts only while their device type is one of the heat and smoke types;
    // the callers test the type as well.
    return aModel == KOVA_VQ12 || aModel == QYX_VQ23;
}

bool TRelationModel::IsCOOnly(TDeviceModel aModel)
{
    return aModel == KOVB_VQ31 || aModel == QYX_VQ44;
}

bool TRelationModel::IsPhotoCO(TDeviceModel aModel)
{
    return aModel == KOVB_VQ33 || aModel == QYX_VQ42;
}

bool TRelationModel::IsPhotoHeatCO(TDeviceModel aModel)
{
    return aModel == KOVB_VQ32 || aModel == QYX_VQ43;
}

bool TRelationModel::IsSecondInputRow(const QString &aDescription)
{
    static const char *const kCO[] = {"VQ32-CO", "VQ33-CO", "VQ34-CO", "VQ31",
                                      "VQ44",    "VQ43-CO", "VQ42-CO", "VQ41-CO"};
    // "-SMOKE" normally marks the second part, as in "VQ12-SMOKE" beside "VQ12-HEAT". For VQ33 and
    // VQ42 smoke is the first part and CO the second, hence the exceptions. The CO names must
    // match in full, so a text with anything appended is not recognized.
    if (aDescription.contains(QLatin1String("-SMOKE")) && !aDescription.startsWith(QLatin1String("VQ33-SMOKE"))
        && !aDescription.startsWith(QLatin1String("VQ42-SMOKE")))
        return true;
    for (const char *c : kCO)
        if (aDescription == QLatin1String(c))
            return true;
    return false;
}

QString TRelationModel::ModelText(TPropDevice &aDevice) const
{
    // The result is joined with suffixes and later compared with literals such as "VQ33-CO", so a
    // change to its form would break the recognition of parts.
    return StripModelFamilyPrefix(EnumName(aDevice.GetModel()), fEdition);
}

QStringList TRelationModel::SplitRowTexts(TPropDevice &aDevice) const
{
    const QString model = ModelText(aDevice);
    // The device type is tested before the model, so a heat and smoke type yields a "-HEAT" and a
    // "-SMOKE" row whatever the model is. An empty list tells the caller to add one ordinary row.
    if (IsHeatSmokeType(aDevice.GetDevice_Type()))
        return {model + QStringLiteral("-HEAT"), model + QStringLiteral("-SMOKE")};
    switch (aDevice.GetModel()) {
    case KOVB_VQ34:
    case QYX_VQ41: return {model + QStringLiteral("-HEAT"), model + QStringLiteral("-CO")};
    case KOVB_VQ32:
    // The trailing blank belongs to the text: AddSplitInputRows writes the same one, and
    // CountMatchingRows compares descriptions in full, so both places must agree.
    case QYX_VQ43: return {model + QStringLiteral("-SMK/HEAT "), model + QStringLiteral("-CO")};
    case KOVB_VQ33:
    case QYX_VQ42: return {model + QStringLiteral("-SMOKE"), model + QStringLiteral("-CO")};
    default: return {};
    }
}

int TRelationModel::CountMatchingRows(const TRelationListRow *aRow, TRelationView aView) const
{
    if (!aRow)
        return 1; // no row to compare counts as a match
    // Rows match on description, loop and address, ignoring case. The description tells the two
    // parts of one device apart, which the object pointer cannot do.
    int count = 0;
    for (const TRelationListRow &r : fRows[aView])
        if (r.Description.compare(aRow->Description, Qt::CaseInsensitive) == 0
            && r.Loop.compare(aRow->Loop, Qt::CaseInsensitive) == 0
            && r.Address.compare(aRow->Address, Qt::CaseInsensitive) == 0)
            ++count;
    return count;
}

bool TRelationModel::NACOffered(int aNum) const
{
    if (aNum < 1 || aNum > fPanel.NumNACZones())
        return false;
    // NAC 3 is paired with NAC 1 and NAC 4 with NAC 2. When the lower one is class A, its partner
    // is not offered; a missing partner object does not hide it.
    if (aNum == 3 || aNum == 4) {
        TPropKAVNACZone *partner = fPanel.GetPropKAVNACZone(aNum - 2);
        if (partner && partner->GetNAC_Class() == A)
            return false;
    }
    return true;
}

QList<int> TRelationModel::OfferedEventIDs(bool aAllLoops) const
{
    // With aAllLoops the loop events are listed without regard to the panel's loop count or the
    // selection. Otherwise a two-loop panel with only loop 2 selected gets 15, followed by the
    // twelve plain events.
    const int loops = fPanel.NumOfLoop();
    QList<int> ids;
    if (aAllLoops || GetLoopsSelected(1))
        ids << 5;
    if (aAllLoops || (loops >= 2 && GetLoopsSelected(2)))
        ids << 15;
    if (aAllLoops || (loops >= 3 && GetLoopsSelected(3)))
        ids << 25;
    if (aAllLoops || (loops == 4 && GetLoopsSelected(4)))
        ids << 35;
    for (int id : kPlainEvents)
        ids << id;
    return ids;
}

bool TRelationModel::RefusesModule(TPropDevice &) const
{
    // No module is refused here. An answer of true makes FillSourceLists pass over the whole
    // device, outputs included.
    return false;
}

TRelationListRow TRelationModel::MakeRow(TPropBase *aObj, bool aWithBase, const QString &aDescription) const
{
    TRelationListRow row;
    // The object is recorded before its type is known, so an object of none of the types below
    // still gives a row, with empty texts.
    row.Obj = aObj;
    const QString blank = QStringLiteral(" ");
    if (auto *device = dynamic_cast<TPropDevice *>(aObj)) {
        const TDeviceModel model = device->GetModel();
        QString description;
        // A given description names one part of a split device and wins over everything derived
        // from the model. Sounder bases come next, with "-CO" when they have a parent address and
        // "-Fire" when it is 0.
        if (!aDescription.isEmpty())
            description = aDescription;
        else if (model == KOVB_VM35 || model == QYX_VM36)
            description =
                fSounderBase + (ParentAddressOf(*device) != 0 ? QStringLiteral("-CO") : QStringLiteral("-Fire"));
        else
            description = device->DisplayValue(QStringLiteral("Model"), EnumName(model));
        // These two models are shown without the suffix. RemoveSelectedItems puts "-CO" back
        // before it decides which set to clear, so the two places belong together.
        if (description == QLatin1String("VQ31-CO"))
            description = QStringLiteral("VQ31");
        else if (description == QLatin1String("VQ44-CO"))
            description = QStringLiteral("VQ44");
        // Devices described as "ISO" or "IM" are grouped with the modules even when IsModule
        // denies it. The test needs the bare description, so it stands before the base name is
        // appended.
        const bool module =
            device->IsModule() || description == QLatin1String("ISO") || description == QLatin1String("IM");
        row.Group = module ? TranslateText(QStringLiteral("Module")) : TranslateText(QStringLiteral("Detector"));
        row.Image = module ? riModule : riDetector;
        if (aWithBase && device->IsDetector())
            if (auto *detector = dynamic_cast<TPropDetector *>(device)) {
                const QString base = detector->DisplayValue(QStringLiteral("Base"), EnumName(detector->GetBase()));
                description += QLatin1Char('/') + TranslateText(base); // a base's name: QELT_TR_NOOP
            }
        row.Description = description;
        row.Loop = QString::number(device->LoopNum);
        row.Address = QString::number(device->GetDevice_Address());
        const QString type =
            device->DisplayValue(QStringLiteral("Device_Type"), EnumName(device->GetDevice_Type()));
        row.Type = TranslateText(type); // a device type's name: QELT_TR_NOOP
        row.MessageLine1 = device->GetMessage_Line_1();
        row.MessageLine2 = device->GetMessage_Line_2();
    } else if (auto *event = dynamic_cast<TPropKAVEvent *>(aObj)) {
        row.Group = TranslateText(QStringLiteral("Event"));
        row.Image = riEvent;
        row.Description = row.Loop = row.Address = row.Type = row.MessageLine2 = blank;
        row.MessageLine1 = TranslateText(event->GetEvent()); // an event's name: QELT_TR_NOOP
    } else if (auto *nac = dynamic_cast<TPropKAVNACZone *>(aObj)) {
        row.Group = TranslateText(QStringLiteral("NAC"));
        row.Image = riNAC;
        row.Description = TranslateText(QStringLiteral("Class ")) + EnumName(nac->GetNAC_Class());
        row.Loop = blank;
        row.Address = QString::number(nac->ZoneNum);
        row.Type = nac->DisplayValue(QStringLiteral("NAC_Type"), EnumName(nac->GetNAC_Type()));
        row.MessageLine1 = nac->GetMessage_Line_1();
        row.MessageLine2 = nac->GetMessage_Line_2();
    } else if (auto *zone = dynamic_cast<TPropKAVZone *>(aObj)) {
        row.Group = TranslateText(QStringLiteral("Zone"));
        row.Image = riZone;
        row.Description = row.Loop = blank;
        row.Address = QString::number(zone->ZoneNum);
        row.Type = zone->DisplayValue(QStringLiteral("Zone_Type"), EnumName(zone->GetZone_Type()));
        row.MessageLine1 = zone->GetMessage_Line_1();
        row.MessageLine2 = zone->GetMessage_Line_2();
    }
    return row;
}

TRelationListRow *TRelationModel::AddListItem(TRelationView aView, TPropBase *aObj, bool aCheckDuplicate,
                                              bool aNoRow, bool aWithBase, const QString &aDescription)
{
    // A null result means that no row was added, which AddSelectedItems takes as the sign not to
    // touch the membership. A returned pointer is valid only until this view's rows change.
    if (aNoRow || !aObj)
        return nullptr;
    QList<TRelationListRow> &rows = fRows[aView];
    if (aCheckDuplicate) {
        // With "VQ12-HEAT" listed, adding "VQ12-SMOKE" of the same device finds no matching row
        // and is let through, while a second "VQ12-HEAT" finds one and is refused. Outside
        // AddSelectedItems fAddingRow is null, which counts as a match, so a listed object is then
        // refused.
        const bool listed =
            std::any_of(rows.cbegin(), rows.cend(), [&](const TRelationListRow &r) { return r.Obj == aObj; });
        // The other part of a split device is listed, this one is not: a second row.
        if (listed
            && !(SplitsDevices() && !aDescription.isEmpty()
                 && CountMatchingRows(fAddingRow, rvDestinationInputs) == 0))
            return nullptr;
    }
    rows.append(MakeRow(aObj, aWithBase, aDescription));
    return &rows.last();
}

// Puts an object into the destination inputs according to the set it is in: aInFirst adds the row
// of the first part, aInSecond that of the second. A device with both flags set can therefore take
// two rows.
void TRelationModel::AddSplitInputRows(TPropBase *aObj, bool aInFirst, bool aInSecond, bool aCheckDuplicate)
{
    auto *device = dynamic_cast<TPropDevice *>(aObj);
    // Objects other than devices have no parts, so either flag adds the same plain row; with
    // aCheckDuplicate set, the second one is refused.
    if (!device) {
        if (aInFirst)
            AddListItem(rvDestinationInputs, aObj, aCheckDuplicate, false, false);
        if (aInSecond)
            AddListItem(rvDestinationInputs, aObj, aCheckDuplicate, false, false);
        return;
    }
    const TDeviceModel m = device->GetModel();
    const QString model = ModelText(*device);
    QString first, second;
    if (IsSplitByTypeModel(m) && IsHeatSmokeType(device->GetDevice_Type())) {
        first = model + QStringLiteral("-HEAT");
        second = model + QStringLiteral("-SMOKE");
    } else if (IsCOFamily(m)) {
        // The suffixes must equal those of SplitRowTexts, otherwise a row dragged from the source
        // list would not be recognized as already present.
        first = model
                + (IsPhotoCO(m)       ? QStringLiteral("-SMOKE")
                   : IsPhotoHeatCO(m) ? QStringLiteral("-SMK/HEAT ")
                                      : QStringLiteral("-HEAT"));
        second = model + QStringLiteral("-CO");
    } else {
        // A device without parts is listed by its first set alone; aInSecond has no effect on it.
        if (aInFirst)
            AddListItem(rvDestinationInputs, aObj, aCheckDuplicate, false, false);
        return;
    }
    if (aInFirst)
        AddListItem(rvDestinationInputs, aObj, aCheckDuplicate, false, false, first);
    if (aInSecond)
        AddListItem(rvDestinationInputs, aObj, aCheckDuplicate, false, false, second);
}

TPropKAVCorrelation *TRelationModel::CorrelationAt(int aIdx) const
{
    // Turns the panel's exception into a logged nullptr, which callers have to check. The index
    // counts from 0, whereas the log shows the number from 1.
    try {
        return fPanel.GetCorrelation(aIdx);
    } catch (const EQeltError &e) {
        qWarning().noquote() << "no correlation object" << aIdx + 1 << ":" << e.Message();
        return nullptr;
    }
}

// ---- Walks ---------------------------------------------------------------------------------------

void TRelationModel::ForEachDevice(const std::function<void(TPropDevice &)> &aDo) const
{
    // Loops count from 1 but devices from 0, and empty places are skipped. The loop selection is
    // deliberately not consulted: members on loops hidden from the source lists still have to be
    // found.
    for (int loop = 1; loop <= fPanel.NumOfLoop(); ++loop)
        for (int i = 0; i < fPanel.GetNumDevices(loop); ++i)
            if (TPropDevice *device = fPanel.GetDevice(loop, i))
                aDo(*device);
}

void TRelationModel::FillSourceLists(bool aInputs, bool aOutputs)
{
    // Only the requested sides are cleared and refilled, and a cleared side loses its row
    // selection.
    if (aInputs)
        fRows[rvSourceInputs].clear();
    if (aOutputs)
        fRows[rvSourceOutputs].clear();
    for (int loop = 1; loop <= fPanel.NumOfLoop(); ++loop) {
        if (!GetLoopsSelected(loop))
            continue;
        for (int i = 0; i < fPanel.GetNumDevices(loop); ++i) {
            TPropDevice *device = fPanel.GetDevice(loop, i);
            if (!device)
                continue;
            const bool isInput = device->GetIsInput();
            if (aInputs && fFilters[rfInputDetector] && device->IsDetector() && isInput) {
                // An editor that does not split devices gets one row per detector; otherwise each
                // part becomes a row carrying its own text, all pointing to the same device.
                const QStringList split = SplitsDevices() ? SplitRowTexts(*device) : QStringList();
                if (split.isEmpty())
                    AddListItem(rvSourceInputs, device, false, false, false);
                for (const QString &text : split)
                    AddListItem(rvSourceInputs, device, false, false, false, text);
            } else if (aInputs && fFilters[rfInputModule] && device->IsModule() && isInput) {
                if (RefusesModule(*device))
                    continue; // not even its output rows
                if (!IsSpareInOutModule(*device))
                    AddListItem(rvSourceInputs, device, true, false, false);
            }
            if (!aOutputs || !device->GetIsOutput())
                continue;
            if (device->IsModule() && fFilters[rfOutputModule]) {
                AddListItem(rvSourceOutputs, device, false, false, false);
            } else if (device->IsDetector() && fFilters[rfRelaySounders]) {
                auto *detector = dynamic_cast<TPropDetector *>(device);
                // A detector is offered as an output only when its base follows neither the head
                // nor the riser. A device that is no TPropDetector is given foFollow_Head and so
                // drops out as well. The row includes the base's name.
                const TKovaBaseFollowOption follow = detector ? detector->GetFollow_Option() : foFollow_Head;
                if (detector && follow != foFollow_Head && follow != foFollow_Riser)
                    AddListItem(rvSourceOutputs, device, false, false, true);
            }
        }
    }
    if (aInputs && fFilters[rfInputZone])
        for (int z = 1; z <= fPanel.NumZones(); ++z)
            AddListItem(rvSourceInputs, fPanel.GetPropZone(z), false, false, false);
    if (aInputs && fFilters[rfInputEvent])
        for (int id : OfferedEventIDs(false))
            if (id <= fPanel.PropEvents().size())
                AddListItem(rvSourceInputs, fPanel.GetPropEvent(id), false, false, false);
    if (aOutputs && fFilters[rfOutputNAC])
        for (int n = 1; n <= fPanel.NumNACZones(); ++n)
            if (NACOffered(n))
                AddListItem(rvSourceOutputs, fPanel.GetPropKAVNACZone(n), false, false, false);
}

void TRelationModel::FillDestinationLists()
{
    // Clearing comes before the check, so choosing no relation leaves both lists empty. The walk
    // visits each object once, which is why no duplicate check is asked for.
    fRows[rvDestinationInputs].clear();
    fRows[rvDestinationOutputs].clear();
    if (fRelationNum < 1)
        return;
    ForEachDevice([&](TPropDevice &d) { AddMemberRows(&d, d.GetIsInput(), d.GetIsOutput(), false); });
    for (int z = 1; z <= fPanel.NumZones(); ++z)
        AddMemberRows(fPanel.GetPropZone(z), true, false, false);
    // Goes through all events of the panel and not just the offered ones, so an event that is
    // already a member shows up even if the source list does not offer it.
    for (TPropKAVEvent *event : fPanel.PropEvents())
        AddMemberRows(event, true, false, false);
    for (int n = 1; n <= fPanel.NumNACZones(); ++n)
        if (NACOffered(n))
            AddMemberRows(fPanel.GetPropKAVNACZone(n), false, true, false);
}

void TRelationModel::AddMemberRows(TPropBase *aObj, bool aAsInput, bool aAsOutput, bool aCheckDuplicate)
{
    if (!aObj || fRelationNum < 1)
        return;
    // Only the first set is consulted here. "00" is a shortcut past the parsing; other spellings
    // of an empty set, such as "0", are parsed and then fail the membership test.
    const QString first = GetMembership(aObj);
    if (first == QLatin1String("00") || !TMemberSet(first, GetRelationCount(), aObj->Name()).Has(fRelationNum))
        return;
    if (aAsInput)
        AddListItem(rvDestinationInputs, aObj, aCheckDuplicate, false, false);
    if (aAsOutput)
        AddListItem(rvDestinationOutputs, aObj, aCheckDuplicate, false, false);
}

// ---- Relations -----------------------------------------------------------------------------------

void TRelationModel::ClearRelationList()
{
    fRelations.clear();
    // The selected row is an index into the list just cleared, so it must be reset together with
    // it.
    fSelectedRelationRow = -1;
}

void TRelationModel::AddRelation(int aNumber, const QString &aName)
{
    TRelationEntry e;
    e.Number = aNumber;
    e.Name = aName;
    // Adding may move the entries in memory, so pointers obtained from Relation or RelationEntry
    // must not be kept across this call.
    fRelations.push_back(std::move(e));
}

void TRelationModel::SetRelationName(int aNumber, const QString &aName)
{
    if (TRelationEntry *e = RelationEntry(aNumber))
        e->Name = aName;
}

void TRelationModel::SyncSelectedImage()
{
    // fSelectedImage is a copy of the selected row's image and goes stale when the image or the
    // row changes; the methods that change either call this afterwards. Without a selected row the
    // last copy remains.
    if (fSelectedRelationRow >= 0 && fSelectedRelationRow < RelationRowCount())
        fSelectedImage = RelationRow(fSelectedRelationRow).Image;
}

void TRelationModel::SetRelationNum(int aValue)
{
    // Marks left by a selected object are taken back before the relation changes. A value below 1
    // means no relation and empties the destination lists.
    if (fRelationNum >= 1)
        MarkRelationsOf(nullptr);
    fRelationNum = aValue;
    FillDestinationLists();
    SyncSelectedImage();
}

void TRelationModel::SelectRelationRow(int aRow)
{
    if (aRow < 0 || aRow >= RelationRowCount())
        return;
    // The row is stored first because SetRelationNum already copies the image of the selected row.
    fSelectedRelationRow = aRow;
    SetRelationNum(RelationRow(aRow).Number);
    SyncSelectedImage();
    // When no relation was set before, SetRelationNum leaves the marks of a selected object
    // standing. They are kept only if the chosen relation itself bears one.
    if (RelationRow(aRow).Image != riHoldsSelected)
        MarkRelationsOf(nullptr);
    Changed();
}

void TRelationModel::SortRelations(bool aDescending)
{
    // A row index means another relation once the order is reversed, so the selection is carried
    // over by number. Of 10 relations, the one in row 2 moves to row 7.
    const int number = fSelectedRelationRow >= 0 ? RelationRow(fSelectedRelationRow).Number : 0;
    fDescending = aDescending;
    if (number > 0)
        for (int r = 0; r < RelationRowCount(); ++r)
            if (RelationRow(r).Number == number)
                fSelectedRelationRow = r;
    Changed();
}

void TRelationModel::UpdateRelationImage()
{
    // Works from the relation's name list, so that list has to be brought up to date before the
    // call, as AddSelectedItems does.
    if (TRelationEntry *e = RelationEntry(fRelationNum))
        e->Image = e->Helper.HasDevices() ? riHasMembers : riNone;
    if (fSelectedRelationRow >= 0
        && (!fRows[rvDestinationInputs].isEmpty() || !fRows[rvDestinationOutputs].isEmpty()))
        fSelectedImage = riHasMembers;
}

void TRelationModel::RebuildMemberLists()
{
    // The lists are emptied first, since the walk below only ever adds names.
    for (TRelationEntry &e : fRelations)
        e.Helper.DeviceList.clear();
    const int count = GetRelationCount();
    ForEachMemberObject([&](TPropBase &obj) {
        const TMemberSet first(GetMembership(&obj), count, obj.Name());
        // An object belongs to a relation if any of its sets contains the number. Its name is then
        // entered once, however many sets agree.
        QList<TMemberSet> sets{first, TMemberSet(GetSecondZones(&obj), count, obj.Name())};
        for (const QString &extra : ExtraMemberSets(&obj))
            sets << TMemberSet(extra, count, obj.Name());
        for (TRelationEntry &e : fRelations)
            if (std::any_of(sets.cbegin(), sets.cend(), [&](const TMemberSet &s) { return s.Has(e.Number); })
                && !e.Helper.DeviceList.contains(obj.Name()))
                e.Helper.DeviceList << obj.Name();
    });
    for (TRelationEntry &e : fRelations)
        e.Image = e.Helper.HasDevices() ? riHasMembers : riNone;
    SyncSelectedImage();
}

void TRelationModel::ForEachMemberObject(const std::function<void(TPropBase &)> &aDo) const
{
    ForEachDevice([&](TPropDevice &d) { aDo(d); });
    // With the Event filter off, events are left out of the name lists as well. With it on, the
    // events of every loop count, whatever loops are selected, because membership does not depend
    // on what is displayed.
    if (fFilters[rfInputEvent])
        for (int id : OfferedEventIDs(true))
            if (id <= fPanel.PropEvents().size())
                aDo(*fPanel.GetPropEvent(id));
    for (int n = 1; n <= fPanel.NumNACZones(); ++n)
        if (NACOffered(n))
            aDo(*fPanel.GetPropKAVNACZone(n));
    for (int z = 1; z <= fPanel.NumZones(); ++z)
        aDo(*fPanel.GetPropZone(z));
}

void TRelationModel::MarkRelationsOf(TPropBase *aObj)
{
    for (TRelationEntry &e : fRelations) {
        // With an object, each relation that lists its name is marked and the others fall back to
        // their normal image. Without one, only existing marks are undone: relations with no
        // members keep riNone.
        if (aObj)
            e.Image = e.Helper.DeviceList.contains(aObj->Name()) ? riHoldsSelected
                      : e.Helper.HasDevices()                    ? riHasMembers
                                                                 : riNone;
        else if (e.Image != riNone)
            e.Image = riHasMembers;
    }
    if (fSelectedRelationRow >= 0
        && (!fRows[rvDestinationInputs].isEmpty() || !fRows[rvDestinationOutputs].isEmpty()))
        SyncSelectedImage();
}

// ---- Selection -----------------------------------------------------------------------------------

void TRelationModel::SelectRow(TRelationView aView, int aRow, bool aSelected)
{
    if (aRow < 0 || aRow >= fRows[aView].size())
        return;
    fRows[aView][aRow].Selected = aSelected;
    // The marks follow the row selected last. Deselecting a row leaves them, and they go when
    // another relation is chosen.
    if (aSelected)
        MarkRelationsOf(fRows[aView][aRow].Obj);
    Changed();
}

void TRelationModel::SelectAll(TRelationView aView, bool aSelected)
{
    for (TRelationListRow &r : fRows[aView])
        r.Selected = aSelected;
    Changed();
}

// Does not call Changed, so that ClearAllSelections can go through every view and notify once.
void TRelationModel::ClearListSelection(TRelationView aView)
{
    for (TRelationListRow &r : fRows[aView])
        r.Selected = false;
}

void TRelationModel::ClearAllSelections()
{
    for (int v = 0; v < kRelationViews; ++v)
        ClearListSelection(TRelationView(v));
    Changed();
}

// ---- Adding and removing -------------------------------------------------------------------------

bool TRelationModel::AcceptsDrop(TRelationView aSource, TRelationView aDestination) const
{
    // Nothing can be dropped without a current relation. Inputs go only to inputs and outputs only
    // to outputs.
    if (fReadOnly || fRelationNum < 1)
        return false;
    return (aDestination == rvDestinationInputs && aSource == rvSourceInputs)
           || (aDestination == rvDestinationOutputs && aSource == rvSourceOutputs);
}

void TRelationModel::Drop(TRelationView aSource)
{
    if (fReadOnly || (aSource != rvSourceInputs && aSource != rvSourceOutputs))
        return;
    AddSelectedItems(aSource);
    Changed();
}

void TRelationModel::AddButton(TRelationView aSource)
{
    if (fReadOnly)
        return;
    AddSelectedItems(aSource);
    // Also reports the change, so no separate call to Changed is needed; unlike Drop, the button
    // clears the selection in every view.
    ClearAllSelections();
}

void TRelationModel::DeleteKey(TRelationView aDestination)
{
    if (fReadOnly || (aDestination != rvDestinationInputs && aDestination != rvDestinationOutputs))
        return;
    RemoveSelectedItems(aDestination);
    Changed();
}

void TRelationModel::RemoveButton(TRelationView aDestination)
{
    if (fReadOnly)
        return;
    RemoveSelectedItems(aDestination);
    ClearAllSelections();
}

TRelationListRow *TRelationModel::AddToDestination(const TRelationListRow &aRow, TRelationView aSource)
{
    TPropBase *obj = aRow.Obj;
    if (auto *device = dynamic_cast<TPropDevice *>(obj)) {
        if (device->GetIsInput() && aSource == rvSourceInputs) {
            // A device that may be split keeps the text of its source row, because that text is
            // the only record of which part was added and RemoveSelectedItems reads it again. For
            // other devices MakeRow derives the text anew.
            const bool keepText = IsHeatSmokeType(device->GetDevice_Type()) || IsCOFamily(device->GetModel());
            return AddListItem(rvDestinationInputs, device, true, false, false,
                               keepText ? aRow.Description : QString());
        }
        // A device that is neither an input from the input list nor an output is turned away, with
        // the spare in/out module as the one exception.
        if (!device->GetIsOutput())
            return IsSpareInOutModule(*device) ? AddListItem(rvDestinationOutputs, device, true, false, true)
                                               : nullptr;
        return AddListItem(rvDestinationOutputs, device, true, false, true);
    }
    if (dynamic_cast<TPropKAVZone *>(obj) || dynamic_cast<TPropKAVEvent *>(obj))
        return AddListItem(rvDestinationInputs, obj, true, false, false);
    if (dynamic_cast<TPropKAVNACZone *>(obj))
        return AddListItem(rvDestinationOutputs, obj, true, false, false);
    return nullptr;
}

void TRelationModel::AddSelectedItems(TRelationView aSource)
{
    QList<TRelationListRow> &rows = fRows[aSource];
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows[i].Selected)
            continue;
        // The row is copied because its text and object are needed in several steps below, while
        // the list row itself is altered.
        const TRelationListRow source = rows[i];
        // Lets AddListItem compare this row with those already listed. It points to a local copy,
        // so it has to be reset before the loop body ends.
        fAddingRow = &source;
        const bool made = AddToDestination(source, aSource) != nullptr;
        fAddingRow = nullptr;
        // A refused duplicate makes no row and leaves the stored set untouched. For a split device
        // the name is entered once, while AddMember still runs for each part.
        if (made && fRelationNum >= 1) {
            if (TRelationEntry *e = RelationEntry(fRelationNum);
                e && !e->Helper.DeviceList.contains(source.Obj->Name()))
                e->Helper.DeviceList << source.Obj->Name();
            AddMember(source, aSource);
        }
        UpdateRelationImage();
        rows[i].Selected = false;
    }
}

void TRelationModel::AddMember(const TRelationListRow &aRow, TRelationView)
{
    // Reads, changes and writes back the whole set, so the object's other relations survive.
    // Adding relation 3 to "12", which holds 2 and 5, gives "16".
    TMemberSet set(GetMembership(aRow.Obj), GetRelationCount(), aRow.Obj->Name());
    set.Set(fRelationNum, true);
    SetMembership(aRow.Obj, set.Hex());
}

void TRelationModel::RemoveSelectedItems(TRelationView aDestination)
{
    QList<TRelationListRow> &rows = fRows[aDestination];
    const int count = GetRelationCount();
    TRelationEntry *entry = RelationEntry(fRelationNum);
    // This pass only updates the stored sets and the name list. The rows stay until the second
    // pass, so the indexes remain valid throughout.
    for (int i = rows.size() - 1; i >= 0 && fRelationNum >= 1; --i) {
        TRelationListRow &row = rows[i];
        if (!row.Selected || !row.Obj)
            continue;
        TPropBase *obj = row.Obj;
        // Both sets are prepared with the relation taken out, but nothing is stored yet; the hooks
        // called below decide which of them to write.
        TMemberSet first(GetMembership(obj), count, obj->Name());
        TMemberSet second(GetSecondZones(obj), count, obj->Name());
        if (entry)
            entry->Helper.DeviceList.removeAll(obj->Name());
        first.Set(fRelationNum, false);
        second.Set(fRelationNum, false);
        // Outputs have no parts, so they skip the choice of a set.
        if (aDestination != rvDestinationInputs) {
            ClearOutputMember(obj);
            continue;
        }
        auto *device = dynamic_cast<TPropDevice *>(obj);
        TMemberPart part;
        if (device && IsCOFamily(device->GetModel())) {
            // MakeRow shows these models without the suffix; it is restored so that the test below
            // finds "-CO" and picks the second set. The row is removed afterwards, so the longer
            // text does not stay in the list.
            if (row.Description == QLatin1String("VQ31") || row.Description == QLatin1String("VQ44"))
                row.Description += QStringLiteral("-CO");
            // Within this family smoke belongs to the first set: "VQ33-SMOKE" clears the first and
            // "VQ33-CO" the second. Outside it, "VQ12-SMOKE" clears the second, "VQ12-HEAT" the
            // first, and a text with neither suffix clears both.
            part = row.Description.contains(QLatin1String("-CO")) ? mpSecond : mpFirst;
        } else if (!row.Description.contains(QLatin1String("-SMOKE"))) {
            part = row.Description.contains(QLatin1String("-HEAT")) ? mpFirst : mpFirstAndSecond;
        } else {
            part = mpSecond;
        }
        ClearInputMember(obj, part, first, second);
        // The name was taken out above, but the other part of the device may still belong to the
        // relation. The sets are read again after the write, and the name returns if either still
        // holds the number.
        if (IsZoneEditor() && entry
            && (TMemberSet(GetMembership(obj), count).Has(fRelationNum)
                || TMemberSet(GetSecondZones(obj), count).Has(fRelationNum))
            && !entry->Helper.DeviceList.contains(obj->Name()))
            entry->Helper.DeviceList << obj->Name();
    }
    // Runs from the end because removing a row shifts only those behind it, which have already
    // been dealt with.
    for (int i = rows.size() - 1; i >= 0; --i)
        if (rows[i].Selected && rows[i].Obj) {
            rows[i].Obj = nullptr;
            rows.removeAt(i);
        }
    // With no rows left on either side the relation has no members to show, so remaining names are
    // dropped and the image becomes riNone.
    if (entry && fRows[rvDestinationInputs].isEmpty() && fRows[rvDestinationOutputs].isEmpty())
        entry->Helper.DeviceList.clear();
    if (entry)
        entry->Image = entry->Helper.HasDevices() ? riHasMembers : riNone;
    SyncSelectedImage();
}

void TRelationModel::ClearInputMember(TPropBase *aObj, TMemberPart aPart, const TMemberSet &aFirst,
                                      const TMemberSet &aSecond)
{
    // Only the first set is stored here, so removing a second part writes nothing and aSecond
    // stays unused. An editor with two sets has to write the second one itself.
    if (aPart != mpSecond)
        SetMembership(aObj, aFirst.Hex());
    Q_UNUSED(aSecond);
}

void TRelationModel::ClearOutputMember(TPropBase *) {}

// ---- Membership (the editors give them meaning) --------------------------------------------------

void TRelationModel::SetMembership(TPropBase *, const QString &) {}

QString TRelationModel::GetMembership(TPropBase *)
{
    // "0" reads as an empty set, so an object belongs to no relation until an editor supplies real
    // sets. GetSecondZones answers likewise, which leaves the unions in RebuildMemberLists
    // unaffected.
    return QStringLiteral("0");
}

QStringList TRelationModel::ExtraMemberSets(TPropBase *)
{
    return {};
}

QString TRelationModel::GetSecondInputs(TPropBase *)
{
    return QStringLiteral("0");
}

QString TRelationModel::GetSecondZones(TPropBase *)
{
    return QStringLiteral("0");
}

void TRelationModel::SetSecondZone(TPropBase *, qint64) {}

// ---- Renaming and closing ------------------------------------------------------------------------

bool TRelationModel::BeginRename(QString &aName) const
{
    const TRelationEntry *e = SelectedRelation();
    // aName is left as it was when no relation is selected, so the caller must look at the result
    // first.
    if (!e)
        return false;
    aName = e->Name;
    return true;
}

bool TRelationModel::EndNameEdit(bool aCancel, const QString &aText)
{
    // A cancelled edit never reaches RenameRelation. A refused name also gives false, and in both
    // cases the views are not notified.
    if (aCancel || !RenameRelation(aText))
        return false;
    Changed();
    return true;
}

bool TRelationModel::NameKeyAllowed(QChar aKey)
{
    const ushort c = aKey.unicode();
    if (c > 255)
        return false;
    // 8 is the backspace, without which typed text could not be corrected. Letters are the
    // unaccented ones only: "é" (233) passes the limit above but matches nothing here.
    return c == 8 || c == ' ' || c == '#' || c == '*' || c == ',' || (c >= '0' && c <= '9')
           || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void TRelationModel::Close()
{
    // Drops the relations and their name lists together with the selected row, and does so without
    // notifying the views.
    ClearRelationList();
}
