/*
 * Builds the callbacks through which the mapping windows work on the open panel, its actual-map
 * companion and the session. ProgramMapEnvironment checks that all of these exist, starts from
 * KAVMapEnvironment's result and fills in the entries that need the running program; those that
 * depend on aDevices or aNotice stay as KAVMapEnvironment gave them when the pointer is null. The
 * callbacks hold plain references and pointers to the panel, the session's parts and the commands,
 * so the returned environment must not be used after those are gone.
 */
#include "main/MapEnvironment.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/uKAVSessionManager.h"
#include "devices/DefaultDevicesComponent.h"
#include "devices/DevicePanel.h"
#include "devices/PropDevice.h"
#include "diagnostics/MappingEnvironment.h"
#include "editors/LoopDeviceEditing.h"
#include "foundation/QELTGlobal.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "main/ReadWriteCommands.h"
#include "panels/KAVPanel.h"

std::optional<TMapEnvironment> ProgramMapEnvironment(TMainWindowModel &aWindow, TDefaultDevices *aDevices,
                                                     TDisplayMsg *aNotice, TReadWriteCommands *aCommands,
                                                     const void *aOwner)
{
    auto *expected = dynamic_cast<TKAVPanel *>(aWindow.Panel());
    auto *actual = dynamic_cast<TKAVPanel *>(aWindow.ActualMapPanel());
    TMainSession *session = aWindow.Session();
    // A panel of another class fails the cast and ends here just like a missing one.
    if (!expected || !actual || !session || !session->Records() || !session->Copies())
        return std::nullopt;
    const TAuthority role = aWindow.Role();
    TMapEnvironment env =
        KAVMapEnvironment(*expected, *actual, aWindow.Channel(), role == auOperator || role == Visitor);
    TDeviceRecordCatalog &records = *session->Records();
    TBlockCopies &copies = *session->Copies();
    env.AcceptActual = [actual, &records, &copies, aDevices](TPropDevice &aActual, TPropDevice &aExpected) {
        TDeviceRecordContext context(*actual, records, copies);
        aActual.AcceptActual(&aExpected, context);
        if (aDevices)
            aDevices->SetProperties(aExpected, false);
    };
    if (aDevices)
        SetMapEditRules(env, *expected, *aDevices, aWindow.Prompt(), aWindow.Channel());
    env.LastReadPutBack = aCommands && aCommands->MappingReadPutBack(actual);
    TKAVSessionManager &manager = session->Manager();
    TKAVCommStatusLog &log = session->StatusLog();
    env.StatusLog = [&log](const QString &aLine) { log.AddCommStatusLog(aLine); };
    env.StartMappingRead = [&manager, aCommands, aOwner](std::function<void()> aReady,
                                                         std::function<void(bool)> aUnfinished) {
        // Refused in words (a connection being made, a read under way or waiting): nothing changes.
        if (!manager.MayAsk(TKAVOperation::opMappingUpload))
            return false;
        // What it puts back should it not reach its end (also when it waits and is dropped).
        if (aCommands)
            aCommands->MappingReadStarting(std::move(aUnfinished));
        // The put-back is handed over before the request is made, so it is in place whatever Ask
        // then does with the request.
        TKAVSessionManager::TOperationAsk ask;
        ask.Op = TKAVOperation::opMappingUpload;
        ask.Owner = aOwner;
        ask.Ready = std::move(aReady);
        return manager.Ask(std::move(ask));
    };
    if (aNotice)
        env.ShowSmokeVerificationNotice = [aNotice] { aNotice->DisplayInformation({}); };
    return env;
}

void SetMapEditRules(TMapEnvironment &aEnv, TKAVPanel &aExpected, TDefaultDevices &aDevices, TUserPrompt &aPrompt,
                     TChannel aEdition)
{
    // Both callbacks share this one object: the type that BeginEdit stores in it is there for the
    // later ApplyEditDefaults, and the object lives as long as either callback does.
    auto editing = std::make_shared<TLoopDeviceEditing>(aExpected, aDevices, aPrompt, aEdition);
    aEnv.ApplyEditDefaults = [editing](TPropDevice &aDevice, const QString &aPropName) {
        // DeviceUpdated needs somewhere to report a grid change; the answer is dropped here.
        bool gridChanged = false;
        editing->DeviceUpdated(aDevice, aPropName, gridChanged);
    };
    // A type change is judged against the type the device had when its editing began (not the
    // type the last device edited was given).
    aEnv.BeginEdit = [editing](TPropDevice &aDevice) { editing->RememberDeviceType(aDevice.GetDevice_Type()); };
}
