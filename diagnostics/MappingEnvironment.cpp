/*
 * Binds the mapping window's callbacks to two concrete panels, so that the presenter can query and
 * edit them without knowing the panel class. The loop, version and edit callbacks hold plain
 * references, so both panels must outlive their use; the save callback holds a QPointer instead.
 */
#include "diagnostics/MappingEnvironment.h"

#include "devices/PropDevice.h"
#include "panels/KAVPanel.h"
#include "panels/PanelSaving.h"
#include "property_model/PropertyKAVParts.h"

#include <QPointer>

TMapEnvironment KAVMapEnvironment(TKAVPanel &aExpected, TKAVPanel &aActual, TChannel aEdition, bool aReadOnlyUser)
{
    TMapEnvironment env;
    env.Expected = &aExpected;
    env.Actual = &aActual;
    env.ExpectedNotifier = &aExpected.DocNotifier();
    env.Edition = aEdition;
    env.ReadOnlyUser = aReadOnlyUser;
    env.LoopMappingEnabled = [&aActual](int aLoop) {
        TPropKAVLoop *loop = aActual.GetPropLoop(aLoop);
        return loop && loop->GetMapping() == Yes;
    };
    env.ActualDatabaseVersion = [&aActual] {
        bool ok = false;
        // Text that is not a whole number counts as version 1, which keeps the presenter from
        // building its module groups; " 15 " is trimmed and gives 15.
        const int version = aActual.GetDatabase_Version().trimmed().toInt(&ok);
        return ok ? version : 1;
    };
    env.AddExpectedDevice = [&aExpected](int aLoop, int aAddress, TDeviceModel aModel) {
        return aExpected.AddDevice(aLoop, aAddress, aModel, true, 1);
    };
    env.DeleteExpectedDevice = [&aExpected](int aLoop, int aAddress) {
        aExpected.DeleteDevice(aLoop, aAddress, true);
    };
    env.MoveExpectedDevice = [&aExpected](int aLoop, int aFrom, int aTo) {
        aExpected.MoveDevice(aLoop, aFrom, aTo);
    };
    // A mapping read's end saves the panel after its window has gone too: a panel freed meanwhile
    // (left for another) is not written.
    env.SaveActualPanel = [actual = QPointer<TKAVPanel>(&aActual)](QString &aError) {
        // A panel that is gone reports success, so the caller shows no error for it.
        return !actual || SavePanelOrSay(*actual, QString::fromLatin1(PanelSaveNext::KeptInWindow), aError);
    };
    return env;
}
