/*
 * Builds a fixed set of status objects once and afterwards only swaps the document they read from.
 * Callers fetch an object by its number, counted from 1, and the same objects serve every document
 * bound later.
 */
#include "property_model/StatusComponent.h"

#include "foundation/QeltError.h"
#include "property_model/PropBaseMessages.h"

TStatus *Status = nullptr;

namespace {

template <class T>
T *ItemOf(const QList<T *> &aList, int aZoneNum)
{
    // Numbers count from 1 and the list from 0, and the error carries the list index: zone 11 of
    // ten is reported as 10, zone 0 as -1.
    if (aZoneNum < 1 || aZoneNum > aList.size())
        throw EQeltError(QString(PropBaseMsg::ListIndex).arg(aZoneNum - 1));
    return aList[aZoneNum - 1];
}

} // namespace

TStatus::TStatus(QObject *aOwner)
    : QObject(aOwner), fPanel(new TPropStatusPanel(this)), fSystem(new TPropStatusSystem(this))
{
    // Appending in ascending order keeps the object with ZoneNum n at index n - 1, which ItemOf
    // relies on.
    for (int n = 1; n <= kIDCCount; ++n) {
        auto *idc = new TPropStatusIDC(this);
        idc->ZoneNum = n;
        fIDCs.append(idc);
    }
    for (int n = 1; n <= kNACCount; ++n) {
        auto *nac = new TPropStatusNAC(this);
        nac->ZoneNum = n;
        fNACs.append(nac);
    }
}

TStatus::~TStatus()
{
    // Destroying a separately made TStatus leaves the global pointer alone.
    if (Status == this)
        Status = nullptr;
}

TPropStatusNAC *TStatus::GetStatusNAC(int ZoneNum) const
{
    return ItemOf(fNACs, ZoneNum);
}

TPropStatusIDC *TStatus::GetStatusIDC(int ZoneNum) const
{
    return ItemOf(fIDCs, ZoneNum);
}

void TStatus::SetXMLStatus(const IXMLStatus &aRoot)
{
    // Each object keeps its own reference to the root, so a newly added child object must be bound
    // here too or it would go on reading the previous document.
    fXMLStatus = aRoot;
    fPanel->XMLStatus = aRoot;
    fSystem->XMLStatus = aRoot;
    for (TPropStatusNAC *nac : fNACs)
        nac->XMLStatus = aRoot;
    for (TPropStatusIDC *idc : fIDCs)
        idc->XMLStatus = aRoot;
}
