/*
 * Keeps the report data objects in function-local statics, one slot each. The accessors go through
 * Ensure, which fills an empty slot, while ReleaseReportData resets the slots directly and so
 * creates nothing just to destroy it. A reference taken before the release must not be used after
 * it.
 */
#include "reports/ReportDataObjects.h"

#include "reports/uReports_History.h"
#include "reports/uReports_Sensitivity.h"
#include "reports/uReports_Status.h"

#include <memory>

namespace {

// Which separates slots of the same type: the history uses 0, the walk test 1.
template <class T, int Which = 0>
std::unique_ptr<T> &Slot()
{
    static std::unique_ptr<T> object;
    return object;
}

template <class T, int Which = 0>
T &Ensure()
{
    std::unique_ptr<T> &object = Slot<T, Which>();
    if (!object)
        object = std::make_unique<T>();
    return *object;
}

constexpr int kWalkTest = 1;

} // namespace

TReports_History &HistoryReportData()
{
    return Ensure<TReports_History>();
}

TReports_History &WalkTestReportData()
{
    return Ensure<TReports_History, kWalkTest>();
}

TReports_DeviceStatus &DeviceStatusReportData()
{
    return Ensure<TReports_DeviceStatus>();
}

TReports_Sensitivity &SensitivityReportData()
{
    return Ensure<TReports_Sensitivity>();
}

void ReleaseReportData()
{
    Slot<TReports_History>().reset();
    Slot<TReports_History, kWalkTest>().reset();
    Slot<TReports_DeviceStatus>().reset();
    Slot<TReports_Sensitivity>().reset();
}
