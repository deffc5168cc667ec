// The change of an addressable panel to the larger model of its family.
#include "panels/KAVDeviceList.h"
#include "panels/DataCompatibilitySteps.h"
#include "panels/KAVPanel.h"

#include "devices/PropDevice.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"

#include <QSet>

using namespace IKAVPanel;

namespace {

// The address plan of QYXF: detectors 1-125, modules 201-325; a remote-zone (DZQ) module takes 18
// consecutive addresses.
constexpr int kLastAddress = 125;
constexpr int kModuleOffset = 200;
constexpr int kRemoteZoneAddresses = 18;
constexpr int kLastRemoteZoneStart = kLastAddress - kRemoteZoneAddresses + 1; // 108

const QLatin1StringView kAddressLimits{
    "QYXE to QYXF migration will limit the Devices/Modules addresses from 1-125/201-325.\rModule addresses from 1 "
    "to 125 will be reassigned to new addresses 201 to 325 in QYXF project.\rNew module address in QYXF project = "
    "old module address in QYXE project + 200.\rEx: If old module address in QYXE project 105,then new module "
    "address = 105 + 200 = 305."};
const QLatin1StringView kDevicesDeleted{
    "QYXE to QYXF migration will limit the Devices/Modules addresses from 1-125/201-325.\rDue to migration "
    "Devices/Modules at addresses 126 && 127 will be deleted and need to be reconfigured.\r%s are deleted.Please "
    "reconfigure from panel again."};
const QLatin1StringView kOfLoop{" of Loop %d"};
const QLatin1StringView kAnd{" and "};

// A strict integer of the element's attribute; raises naming it when it is none.
int Integer(TXMLNode &device, const char *name)
{
    return DataCompat::ToInt(device.AttributeText(name), name);
}

// The name a deleted device is listed under, from its model's parts.
QString DisplayName(const QString &model, bool detector)
{
    const QStringList p = model.split(QLatin1Char('_'));
    const QString p1 = p.value(1);
    if (detector)
        return p1;
    if (p1 == QLatin1String("IDC") || p1 == QLatin1String("2"))
        return p1 + p.value(2);
    if (p1 == QLatin1String("WS"))
        return QStringLiteral("IDC") + p1;
    return p1;
}

} // namespace

bool TKAVPanel::MigrateToNewPaneltype(const QString &sPanelType)
{
    if (!fXMLKAVPanel)
        return false;
    fXMLKAVPanel->SetByName("Model", sPanelType);
    QString error;
    return fXMLKAVPanel->OwnerDocument().Save(error);
}

void TKAVPanel::Migrate_QYXModuleAddress()
{
    if (!fXMLKAVPanel)
        throw EQeltError(QStringLiteral("No panel document is open"));
    TXMLKAVPanelType &root = *fXMLKAVPanel;
    const IXMLLoops loops = root.Get_Devices()->Get_Loops();
    const int numLoops = Integer(root, "NumberOfLoop");
    if (numLoops > loops->Count())
        throw EQeltError(XMLMsg::ListIndexOutOfBounds(loops->Count()));

    // Every number is read before the first change, so a bad one changes nothing.
    for (int k = 1; k <= numLoops; ++k) {
        const IXMLLoop loop = loops->Loop(k - 1);
        for (int i = 0; i < loop->Get_Detectors()->Count(); ++i)
            for (const char *name : {"Address", "StartAddress"})
                Integer(*loop->Get_Detectors()->Detector(i), name);
        for (int i = 0; i < loop->Get_Modules()->Count(); ++i)
            for (const char *name : {"Address", "StartAddress", "ParentAddress", "ChildAddress"})
                Integer(*loop->Get_Modules()->Module(i), name);
    }

    QString listed[2]; // loops 1 and 2
    const auto list = [&](int k, TXMLNode &device, bool detector) {
        if (k > 2)
            return;
        QString &text = listed[k - 1];
        const QString name = DisplayName(device.AttributeText("Model"), detector);
        const QString start = device.AttributeText("StartAddress");
        const QString item = detector && k == 1 && text.isEmpty()
                                 ? name + QStringLiteral(" (address ") + start + QLatin1Char(')')
                                 : name + QStringLiteral(" (") + TranslateText(QStringLiteral("Address"))
                                       + QLatin1Char(' ') + start + QLatin1Char(')');
        // One item per deleted device, always appended.
        text = text.isEmpty() ? item : text + QStringLiteral(" , ") + item;
    };

    // Pass 1: detectors beyond the plan.
    for (int k = 1; k <= numLoops; ++k) {
        const IXMLDetectors detectors = loops->Loop(k - 1)->Get_Detectors();
        for (int i = 0; i < detectors->Count();) {
            const IXMLDetector d = detectors->Detector(i);
            if (Integer(*d, "StartAddress") <= kLastAddress) {
                ++i;
                continue;
            }
            const int count = detectors->Count();
            list(k, *d, true);
            DeleteDevice(k, Integer(*d, "Address"), true);
            if (detectors->Count() == count)
                ++i; // no device at that address: its element stays, and the pass goes on past it
        }
    }

    // Pass 2: modules beyond the plan are deleted, every other one moves up by 200. The device objects
    // keep their old addresses until the panel is reopened, so an address whose module has moved is
    // never deleted by a later module's range.
    for (int k = 1; k <= numLoops; ++k) {
        const IXMLModules modules = loops->Loop(k - 1)->Get_Modules();
        QSet<int> moved;
        for (int i = 0; i < modules->Count();) {
            const IXMLModule m = modules->Module(i);
            const int start = Integer(*m, "StartAddress");
            const int address = Integer(*m, "Address");
            const bool childless = m->AttributeText("ChildAddress") == QLatin1String("0");
            const bool remoteZone = m->AttributeText("Model").contains(QLatin1String("DZQ"));
            if (start > kLastAddress || (start == kLastAddress && !childless)
                || (remoteZone && start > kLastRemoteZoneStart)) {
                const int span = remoteZone ? kRemoteZoneAddresses : (k <= 2 && !childless ? 2 : 1);
                const int count = modules->Count();
                list(k, *m, false);
                for (int a = address; a < address + span; ++a)
                    if (!moved.contains(a))
                        DeleteDevice(k, a, true);
                if (modules->Count() == count)
                    ++i;
                continue;
            }
            m->SetByName("StartAddress", QString::number(start + kModuleOffset));
            m->SetByName("Address", QString::number(address + kModuleOffset));
            for (const char *name : {"ParentAddress", "ChildAddress"})
                if (const int value = Integer(*m, name); value > 0)
                    m->SetByName(name, QString::number(value + kModuleOffset));
            moved.insert(address);
            ++i;
        }
    }

    TUserPrompt &prompt = fDeps.Prompt;
    prompt.Warn(TranslateText(kAddressLimits));
    QString &l1 = listed[0], &l2 = listed[1];
    if (!l1.isEmpty())
        l1 += TranslateText(kOfLoop).replace(QLatin1String("%d"), QStringLiteral("1"));
    if (!l2.isEmpty()) {
        if (!l1.isEmpty())
            l1 += TranslateText(kAnd);
        l2 += TranslateText(kOfLoop).replace(QLatin1String("%d"), QStringLiteral("2")) + QLatin1Char('.');
    }
    if (!(l1 + l2).isEmpty())
        prompt.Warn(TranslateText(kDevicesDeleted).replace(QLatin1String("%s"), l1 + l2));
}
