// The status property objects: each property name maps, exactly, to one attribute of its part of
// the status document.
#include "property_model/PropertyStatus.h"

#include "foundation/QeltError.h"

#include <span>
#include <string_view>

namespace {

// Carries property reads and writes of four status objects to the bound status document. Each
// object pairs a name table with a locator for its part; the shared read and write templates look
// up the attribute, check that a document is bound, locate the element and then touch it. The Do
// hooks are the entry points from the property base and pass the object's own field or the
// returned text through GetStatusInfo and SetStatusInfo. XMLStatus must be bound first, and the
// NAC and IDC objects also need ZoneNum set, because its initial 0 selects no item.
constexpr QLatin1StringView kNoStatus{"No status document is bound"};

struct TStatusField
{
    // Both pointers refer to string literals, so an attribute name returned from a table stays
    // valid for the whole run.
    const char *Prop;
    const char *Attr;
};

// The attribute name cannot be derived by dropping underscores: Download_Date maps to
// DownLoadDate, while Unattended_DownLoad maps to UnattendedDownload. Both spellings must be kept
// letter for letter.
constexpr TStatusField kPanelFields[] = {
    {"Version", "Version"},
    {"Dialer_Version", "DialerVersion"},
    {"Revision_Level", "RevisionLevel"},
    {"Jumper", "Jumper"},
    {"Unattended_DownLoad", "UnattendedDownload"},
    {"Download_Date", "DownLoadDate"},
    {"Download_Time", "DownLoadTime"},
};

constexpr TStatusField kSystemFields[] = {
    {"XFRMR2_Trouble", "XFRMR2Trouble"},
    {"AC_Failure", "ACFailure"},
    {"Annunciator_Supervision_Trouble", "AnnunciatorSupervisionTrouble"},
    {"Internal_Comm_Failure", "InternalCommFailure"},
    {"Drill", "Drill"},
    {"Panel_Silenced", "PanelSilenced"},
    {"Ground_Fault", "GroundFault"},
    {"Battery_Missing", "BatteryMissing"},
    {"Annunciator_Communication_Trouble", "AnnunciatorCommunicationTrouble"},
    {"Aux_Power_Trouble", "AuxPowerTrouble"},
    {"Reset", "Reset"},
    {"Charger_Trouble", "ChargerTrouble"},
    {"Battery_Bad", "BatteryBad"},
    {"Annunciator_Disabled", "AnnunciatorDisabled"},
    {"Walk_Test", "WalkTest"},
    {"Signal_Silenced", "SignalSilenced"},
    {"Trouble_Silenced", "TroubleSilenced"},
    {"Lamp_Test", "LampTest"},
    {"Remote_Disconnect", "RemoteDisconnect"},
};

constexpr TStatusField kNACFields[] = {
    {"Disabled", "Disabled"},
    {"Over_Current", "OverCurrent"},
    {"Shorted", "Shorted"},
    {"Trouble", "Trouble"},
};

// Disabled and Trouble also occur in the NAC table, so a name alone does not tell which part is
// meant; the table and the locator must be passed as a matching pair.
constexpr TStatusField kIDCFields[] = {
    {"Disabled", "Disabled"},
    {"Trouble", "Trouble"},
    {"WaterFlow", "WaterFlow"},
    {"Supervisory", "Supervisory"},
    {"Monitor", "Monitor"},
    {"Alarm", "Alarm"},
    {"Service_Detector", "ServiceDetector"},
};

// Every mapped attribute is a member of its element.
constexpr bool AllMembers(std::span<const TStatusField> aFields, std::span<const TXMLMemberDef> aMembers)
{
    for (const TStatusField &f : aFields)
        if (XMLMemberIndex(aMembers, f.Attr) < 0)
            return false;
    return true;
}
// A mistyped attribute stops the build here. The property names are not covered: a mistyped one
// compiles and simply finds no attribute at run time.
static_assert(AllMembers(kPanelFields, IStatus::TXMLStatusPanelType::Members));
static_assert(AllMembers(kSystemFields, IStatus::TXMLStatusSystemType::Members));
static_assert(AllMembers(kNACFields, IStatus::TXMLStatusNACType::Members));
static_assert(AllMembers(kIDCFields, IStatus::TXMLStatusIDCType::Members));

// Linear search with a case-sensitive comparison: "Walk_Test" gives "WalkTest", while "walk_test"
// gives nullptr, which callers take as "not mapped".
const char *FindAttr(std::span<const TStatusField> aFields, const QString &PropName)
{
    for (const TStatusField &f : aFields)
        if (PropName == QLatin1StringView(f.Prop))
            return f.Attr;
    return nullptr;
}

// Turns an unbound document into an EQeltError before anything is dereferenced.
IStatus::TXMLStatusType &Bound(const IXMLStatus &aRoot)
{
    if (!aRoot)
        throw EQeltError(QString(kNoStatus));
    return *aRoot;
}

// The read and the write of one part; aLocate finds the part's element under the bound root.
template <class FLocate>
QString ReadStatus(const IXMLStatus &aRoot, std::span<const TStatusField> aFields, const QString &PropName,
                   FLocate aLocate)
{
    const char *attr = FindAttr(aFields, PropName);
    // The name is tested before the document, so an unmapped name yields an empty string even when
    // nothing is bound; only a mapped name can raise.
    return attr ? aLocate(Bound(aRoot))->GetByName(attr) : QString();
}

template <class FLocate>
bool WriteStatus(const IXMLStatus &aRoot, std::span<const TStatusField> aFields, const QString &PropName,
                 const QString &Value, FLocate aLocate)
{
    // An unmapped name is skipped and still reported as true, so the result does not tell whether
    // anything was written; failures surface as exceptions.
    if (const char *attr = FindAttr(aFields, PropName)) {
        IStatus::TXMLStatusType &root = Bound(aRoot);
        aLocate(root)->SetByName(attr, Value);
        root.Resync();
    }
    return true;
}

auto PanelPart = [](IStatus::TXMLStatusType &aRoot) { return aRoot.Get_StatusPanel(); };
auto SystemPart = [](IStatus::TXMLStatusType &aRoot) { return aRoot.Get_StatusSystem(); };
// NAC or zone n is item n - 1 in document order; the list raises its index error when there is none.
auto NACPart(int aZoneNum)
{
    // The number is captured by value because the lambda runs after this function has returned.
    // Zone 3 reads item 2.
    return [aZoneNum](IStatus::TXMLStatusType &aRoot) { return aRoot.Get_StatusNACs()->StatusNAC(aZoneNum - 1); };
}
auto IDCPart(int aZoneNum)
{
    return [aZoneNum](IStatus::TXMLStatusType &aRoot) { return aRoot.Get_StatusIDCs()->StatusIDC(aZoneNum - 1); };
}

} // namespace

// --- TPropStatusPanel ---

QELT_PROP_DEFINE(TPropStatusPanel);

QString TPropStatusPanel::GetStatusInfo(const QString &PropName)
{
    return ReadStatus(XMLStatus, kPanelFields, PropName, PanelPart);
}

bool TPropStatusPanel::SetStatusInfo(const QString &PropName, const QString &Value)
{
    return WriteStatus(XMLStatus, kPanelFields, PropName, Value, PanelPart);
}

void TPropStatusPanel::DoSetProperty(const QString &PropName)
{
    // Pushes the object's current value of the property into the document.
    SetStatusInfo(PropName, GetPropValue(PropName));
}

bool TPropStatusPanel::DoGetProperty(const QString &PropName, QString &Text)
{
    // Text is assigned only once the read has succeeded, so an exception leaves the caller's text
    // unchanged.
    Text = GetStatusInfo(PropName);
    return true;
}

// --- TPropStatusSystem ---

QELT_PROP_DEFINE(TPropStatusSystem);

QString TPropStatusSystem::GetStatusInfo(const QString &PropName)
{
    return ReadStatus(XMLStatus, kSystemFields, PropName, SystemPart);
}

bool TPropStatusSystem::SetStatusInfo(const QString &PropName, const QString &Value)
{
    return WriteStatus(XMLStatus, kSystemFields, PropName, Value, SystemPart);
}

void TPropStatusSystem::DoSetProperty(const QString &PropName)
{
    SetStatusInfo(PropName, GetPropValue(PropName));
}

bool TPropStatusSystem::DoGetProperty(const QString &PropName, QString &Text)
{
    Text = GetStatusInfo(PropName);
    return true;
}

// --- TPropStatusNAC ---

QELT_PROP_DEFINE(TPropStatusNAC);

// Uses the number passed in, not the ZoneNum field, so a direct call can address another NAC; the
// hooks below pass ZoneNum.
QString TPropStatusNAC::GetStatusInfo(int aZoneNum, const QString &PropName)
{
    return ReadStatus(XMLStatus, kNACFields, PropName, NACPart(aZoneNum));
}

bool TPropStatusNAC::SetStatusInfo(int aZoneNum, const QString &PropName, const QString &Value)
{
    return WriteStatus(XMLStatus, kNACFields, PropName, Value, NACPart(aZoneNum));
}

void TPropStatusNAC::DoSetProperty(const QString &PropName)
{
    SetStatusInfo(ZoneNum, PropName, GetPropValue(PropName));
}

bool TPropStatusNAC::DoGetProperty(const QString &PropName, QString &Text)
{
    Text = GetStatusInfo(ZoneNum, PropName);
    return true;
}

// --- TPropStatusIDC ---

QELT_PROP_DEFINE(TPropStatusIDC);

QString TPropStatusIDC::GetStatusInfo(int aZoneNum, const QString &PropName)
{
    return ReadStatus(XMLStatus, kIDCFields, PropName, IDCPart(aZoneNum));
}

bool TPropStatusIDC::SetStatusInfo(int aZoneNum, const QString &PropName, const QString &Value)
{
    return WriteStatus(XMLStatus, kIDCFields, PropName, Value, IDCPart(aZoneNum));
}

void TPropStatusIDC::DoSetProperty(const QString &PropName)
{
    SetStatusInfo(ZoneNum, PropName, GetPropValue(PropName));
}

bool TPropStatusIDC::DoGetProperty(const QString &PropName, QString &Text)
{
    // With ZoneNum 2 and "Alarm" this reads the Alarm attribute of item 1 in the IDC list.
    Text = GetStatusInfo(ZoneNum, PropName);
    return true;
}
