// Dual-address pairing, correlation input counts and the releasing check.
#include "panels/KAVRelations.h"

#include "devices/ICatalogModels.h"
#include "devices/MappingFunctions.h"
#include "devices/PropDevice.h"
#include "devices/LoopDeviceRules.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/QeltError.h"
#include "foundation/uT_BitA.h"
#include "panels/KAVDeviceList.h"
#include "panels/PanelBase.h"
#include "property_model/PropertyKAVParts.h"

#include <bitset>
#include <set>

namespace {

constexpr const char *KNotInAnyCorrelation =
    "REL pre-release with Loop Number: %1, and Address: %2 is NOT in any correlations.\r\n";
constexpr const char *KNoResetRestore = "REL pre-release with Loop Number: %1, and Address: %2 is not \r\n"
                                        "in any Correlation Group with Reset-Restore setting.\r\n";

// The pre-release circuit of a releasing module is its fifth address.
constexpr int KPreReleaseOffset = 4;

// Bit sets of correlations; 256 bits hold the 200 a panel can have.
using TBits = std::bitset<256>;

// Bits 0 to aBitCount - 1 of a set text, read by the bit-field helper (characters that are no hex
// digits are skipped).
TBits SetBits(const QString &aHex, int aBitCount)
{
    // Capped at the 256 bits of TBits, because bitset::set throws for a position beyond its size.
    const int count = std::min<int>(aBitCount, int(TBits().size()));
    const TBitArrayHelper helper(aHex.toLatin1(), count);
    TBits bits;
    for (int p = 0; p < count; ++p)
        if (helper.GetBit(p))
            bits.set(size_t(p));
    return bits;
}

// Appends without clearing, so a TRELErrors used for two checks holds the findings of both.
void AddError(std::vector<std::unique_ptr<TRELError>> &aList, int aLoop, int aAddress, const char *aText)
{
    auto error = std::make_unique<TRELError>();
    error->m_nloop = aLoop;
    error->m_nAddress = aAddress;
    // Each arg() fills the lowest-numbered marker left, so the loop must come before the address
    // to match %1 and %2 in the texts.
    error->m_strErrorMsg = QString::fromLatin1(aText).arg(aLoop).arg(aAddress);
    aList.push_back(std::move(error));
}

int LoopCount(TKAVDeviceList &aDevices)
{
    // The document's loop count is capped at what the list can hold, which keeps every loop number
    // used below within its range.
    return std::min(aDevices.GetNumOfLoop(), TKAVDeviceList::kMaxLoops);
}

} // namespace

void MatchDualAddressDevices(TKAVDeviceList &aDevices, const QString &aModelsFile)
{
    // Loaded first: a table that cannot be read stops everything before a device changes.
    const IModels::IXMLModels models = LoadModels(aModelsFile);
    // The IDs of models with more than one address, gathered once so that each device needs just a
    // set look-up.
    std::set<qint32> multiAddress;
    for (int i = 0; i < models->Count(); ++i) {
        const IModels::IXMLModel model = models->Model(i);
        if (model->Get_NumberAddresses() > 1)
            multiAddress.insert(model->Get_ModelID());
    }
    for (int loop = 1; loop <= LoopCount(aDevices); ++loop) {
        // j counts the entries of the releasing module being passed and v holds the start address
        // in force. Both begin afresh on each loop, so a run does not carry over.
        int j = 0;
        qint32 v = 0;
        for (int i = 0; i < aDevices.GetNumDevices(loop); ++i) {
            TPropDevice &device = *aDevices.GetDevice(loop, i);
            // Skipped before j is touched, so a DZQ device neither gets a start address nor counts
            // as an entry of a module.
            if (IsDZQModel(device.GetModel()))
                continue;
            const bool releasing = device.GetModel() == KOVA_VM43;
            if (releasing) {
                // The first entry of a run fixes v for the entries after it. If
                // GetNumberAddresses() is 5 and the entries are at 20 to 24, all five get 20, and
                // the reset at the end of the pass lets the next module start its own run.
                if (++j == 1)
                    v = device.GetDevice_Address();
            } else {
                v = device.GetDevice_Address();
            }
            device.SetStart_Address(v);
            if (multiAddress.count(device.GetModelID())) {
                const QString serial = device.GetSerial_Number();
                // The try covers a single device, so one unusable serial number does not stop the
                // pairing of the rest.
                try {
                    // After the byte swap the lowest bit is that of the packed number's top byte:
                    // 0x02000000 becomes 2, even, a first half; 0x01000000 becomes 1, odd, and is
                    // passed over. Linking from the even half alone handles each pair once.
                    if ((SwapLongWord(PackSerialNumber(serial)) & 1) == 0) {
                        TPropDevice *partner = aDevices.GetDeviceBySerialNum(loop, GetPartnerSerialNumber(serial));
                        if (partner) {
                            partner->SetStart_Address(v);
                            // The links are set on both sides and the opposite ones cleared. With
                            // the first half at 10 and its partner at 11, the first has child 11
                            // and parent 0, the partner parent 10 and child 0.
                            device.SetChild_Address(partner->GetDevice_Address());
                            device.SetParent_Address(0);
                            partner->SetParent_Address(device.GetDevice_Address());
                            partner->SetChild_Address(0);
                        }
                    }
                } catch (const EQeltError &) {
                    // A serial number that cannot be packed has no partner.
                }
            }
            if (releasing && j == device.GetNumberAddresses())
                j = 0;
        }
    }
}

// Only adds to the counts. A second call for the same relation counts its inputs again, so a fresh
// total has to come from CalcCorrelationInputCount, which zeroes first.
void UpdateCorrelationInputCount(TPropRelation &ARelation, TKAVRelationsHost &aHost)
{
    const int count = aHost.GetNumCorrelation();
    for (const QString &set : {ARelation.GetCorrelation_IN1(), ARelation.GetCorrelation_IN2()}) {
        const TBits bits = SetBits(set, count);
        // A set bit whose correlation group does not exist is passed over.
        for (int p = 0; p < count; ++p)
            if (bits.test(size_t(p)))
                if (TPropKAVCorrelation *correlation = aHost.GetCorrelation(p))
                    ++correlation->InputCount;
    }
}

void CalcCorrelationInputCount(TKAVDeviceList &aDevices, TKAVRelationsHost &aHost)
{
    // Runs to the count inclusive, one index further than the counting does, because the groups
    // are indexed 0 to that number. The zeroing must be complete before the first relation is
    // added.
    for (int i = 0; i <= aHost.GetNumCorrelation(); ++i)
        if (TPropKAVCorrelation *correlation = aHost.GetCorrelation(i))
            correlation->InputCount = 0;
    for (int loop = 1; loop <= LoopCount(aDevices); ++loop)
        for (int i = 0; i < aDevices.GetNumDevices(loop); ++i)
            UpdateCorrelationInputCount(*aDevices.GetDevice(loop, i), aHost);
    for (int zone = 1; zone <= aHost.GetNumZones(); ++zone)
        if (TPropRelation *relation = aHost.GetPropZone(zone))
            UpdateCorrelationInputCount(*relation, aHost);
    for (int event = 1; event <= aHost.GetNumSystemEvents(); ++event)
        if (TPropRelation *relation = aHost.GetPropEvent(event))
            UpdateCorrelationInputCount(*relation, aHost);
}

bool HasReleasingModule(TKAVDeviceList &aDevices)
{
    for (int loop = 1; loop <= LoopCount(aDevices); ++loop)
        for (int i = 0; i < aDevices.GetNumDevices(loop); ++i)
            if (aDevices.GetDevice(loop, i)->GetModel() == KOVA_VM43)
                return true;
    return false;
}

bool CheckReleasingPreRelease(TKAVDeviceList &aDevices, TKAVRelationsHost &aHost, TRELErrors &errorsREL)
{
    // Bits 0 to 198 of a set.
    constexpr int KBits = 199;
    // What system event 43 does to each correlation: Correlation_IN1 activates, else
    // Correlation_IN2 restores. No such event restores nothing.
    TBits activates, restores;
    // The count is tested first, so a panel with fewer than 43 events leaves both sets empty.
    if (aHost.GetNumSystemEvents() >= kReleaseResetSystemEvent)
        if (TPropRelation *event = aHost.GetPropEvent(kReleaseResetSystemEvent)) {
            activates = SetBits(event->GetCorrelation_IN1(), KBits);
            // Activation wins over restoring. If Correlation_IN1 has bit 5 and Correlation_IN2 has
            // bits 5 and 9, restores holds bit 9 alone.
            restores = SetBits(event->GetCorrelation_IN2(), KBits) & ~activates;
        }
    bool result = true;
    for (int loop = 1; loop <= LoopCount(aDevices); ++loop) {
        for (int i = 0; i < aDevices.GetNumDevices(loop); ++i) {
            TPropDevice &device = *aDevices.GetDevice(loop, i);
            if (device.GetModel() != KOVA_VM43)
                continue;
            const qint32 address = device.GetDevice_Address();
            // Lets through just the fifth entry of a module: with Start_Address 20, the one at 24.
            // It depends on the start addresses that MatchDualAddressDevices sets, so those must
            // be current.
            if (address != device.GetStart_Address() + KPreReleaseOffset)
                continue;
            const TBits drives = SetBits(device.GetCorrelation_OUT(), KBits);
            // A circuit that drives nothing is listed, but result is left as it is. Otherwise one
            // restored correlation is enough: with restores holding bit 9, a circuit driving 5 and
            // 9 passes and one driving 5 alone fails.
            if (drives.none()) {
                AddError(errorsREL.m_listNoCoorelation, loop, address, KNotInAnyCorrelation);
            } else if ((drives & restores).none()) {
                AddError(errorsREL.m_listCoorelationWrong, loop, address, KNoResetRestore);
                // The loop goes on after a failure, so one call lists all the circuits concerned.
                result = false;
            }
        }
    }
    return result;
}

bool Check_REL_Configuration(TKAVDeviceList &aDevices, TKAVRelationsHost &aHost, TRELErrors &errorsREL)
{
    // Without a releasing module the right-hand side is not evaluated and errorsREL stays
    // untouched.
    return !HasReleasingModule(aDevices) || CheckReleasingPreRelease(aDevices, aHost, errorsREL);
}
