/*
 * Builds the request chains of a session on one manager, handing each the parts of the environment
 * it uses. The helpers come first because the read and status chains work through them. The write
 * sequence comes before its check, which calls it once the rules have passed. The parts are passed
 * on as plain pointers and stay owned by the caller.
 */
#include "comm/KAVSessionChains.h"

#include "comm/KAVReadChain.h"
#include "comm/KAVReportChain.h"
#include "comm/KAVStatusChain.h"
#include "comm/KAVWriteChain.h"
#include "comm/KAVWriteValidation.h"

TKAVSessionChains::TKAVSessionChains(TKAVSessionManager &Manager, TKAVSessionChainsEnvironment Env)
{
    TKAVChainEnvironment helpers;
    helpers.Files = Env.Files;
    helpers.Copies = Env.Copies;
    helpers.Records = Env.Records;
    helpers.Builder = Env.Builder;
    helpers.StepProgress = Env.StepProgress;
    helpers.Channel = Env.Channel;
    helpers.OnLog = Env.OnLog;
    // Each chain is held by its own unique_ptr: if a later one throws, those already made are
    // destroyed and unregister themselves.
    fHelpers = std::make_unique<TKAVChainHelpers>(Manager, helpers);

    TKAVReadChainEnvironment read;
    // The view is captured by pointer and asked at each call, so it must outlive the read chain.
    if (const TKAVPanelStatusView *status = Env.PanelStatus)
        read.MappingInProgress = [status] { return status->MappingInProgress(); };
    fRead = std::make_unique<TKAVReadChain>(Manager, *fHelpers, read);

    TKAVWriteChainEnvironment write;
    write.Copies = Env.Copies;
    write.Records = Env.Records;
    write.Files = Env.Files;
    write.Channel = Env.Channel;
    fWrite = std::make_unique<TKAVWriteChain>(Manager, write);

    // The check owns the write's start step and hands over to the block sequence once it passed.
    TKAVWriteValidationEnvironment validation;
    validation.Host = Env.Host;
    validation.StatusLog = Env.StatusLog;
    // Looks up fWrite when the check passes, through this, so the object must stay in place.
    validation.StartWrite = [this] { fWrite->Start(); };
    validation.Channel = Env.Channel;
    fWriteValidation = std::make_unique<TKAVWriteValidation>(Manager, validation);

    TKAVStatusChainEnvironment status;
    status.StatusLog = Env.StatusLog;
    status.Diagnostics = Env.Diagnostics;
    status.PanelStatus = Env.PanelStatus;
    status.Helpers = fHelpers.get();
    status.Channel = Env.Channel;
    fStatus = std::make_unique<TKAVStatusChain>(Manager, status);

    TKAVReportChainEnvironment reports;
    reports.StatusLog = Env.StatusLog;
    reports.Diagnostics = Env.Diagnostics;
    reports.History = Env.History;
    reports.WalkTest = Env.WalkTest;
    reports.DeviceStatus = Env.DeviceStatus;
    reports.Sensitivity = Env.Sensitivity;
    fReports = std::make_unique<TKAVReportChain>(Manager, reports);
}

// The chains go in the reverse order of their making; each unregisters its own start steps.
TKAVSessionChains::~TKAVSessionChains()
{
    // The status chain holds a raw pointer to the helpers, so they must go last.
    fReports.reset();
    fStatus.reset();
    fWriteValidation.reset();
    fWrite.reset();
    fRead.reset();
    fHelpers.reset();
}
