#pragma once
// The read from a panel (Configuration_Upload): the whole configuration of an addressable panel
// into the session's actual panel and the installed devices into its mapping panel.
//
// Requests, each sent from the continuation of the reply before it: the panel block (132 kind 0),
// the dialer block (kind 1), the internal-point range of every category (159), every internal point
// (kind 2, loop 0); per loop the valid device list (156), each configured device's record (kind 2)
// and, unless the panel is mapping, each installed device (151); then the off-premises block (kind
// 3), the receiver blocks (kind 4: one up to version 14, one per IP account 1-8 from 15) and the two
// user keys (kind 5, from version 14). Within a loop, the next device record's (installed device's)
// request depends on the loop's lists only: it is sent as the reply before it arrives, before that
// reply is worked through (a device that cannot be taken costs only itself, so nothing sent early is
// ever left unanswered by a stop). The operation ends through the session manager's
// EndOperation: a read that opened the session closes it and its Ready event fires afterwards.
//
// The receiver and user-key requests carry no account or key: the panel answers the k-th request
// of such a run with account (key) k. A retransmission cannot be told from the next request, so one
// inside such a run stops the read (etGeneralError) rather than store a block under the wrong
// account.
//
// A block or internal-point record the panel model cannot take (one of another length than the
// panel's database version gives it included) stops the read as a failure, with a line naming the
// block and why, before any of its settings changes; a range reply or valid device list of the wrong
// length stops it too. A loop device's record that cannot be taken (too short for the panel's
// version, an address or model out of range, no device made) costs only that device, with a line
// that says why.
#include "comm/KAVChainHelpers.h"

#include <QByteArray>

#include <functional>

class TKAVPanel;
class TKAVSessionManager;

struct TKAVReadChainEnvironment
{
    // The panel-status object's MappingInProgress as the last decoded status left it; none: false.
    std::function<bool()> MappingInProgress;
};

class TKAVReadChain
{
public:
    // Registers the start step for TKAVOperation::opConfigurationUpload.
    TKAVReadChain(TKAVSessionManager &Manager, TKAVChainHelpers &Helpers, TKAVReadChainEnvironment Env = {});
    // Takes the start step back.
    ~TKAVReadChain();
    TKAVReadChain(const TKAVReadChain &) = delete;
    TKAVReadChain &operator=(const TKAVReadChain &) = delete;

    // The start step: "Connection Complete", "Retrieving Panel Configuration", the panel block.
    void OnStart_Configuration_Upload();
    // True once this read has taken its last reply (cleared when a read starts): only then is the
    // actual panel a whole configuration. A Ready event fired by a later disconnect after a failed
    // or cancelled read finds it False.
    bool ReachedLastStep() const { return fReachedLastStep; }

private:
    using TStep = void (TKAVReadChain::*)(const QByteArray &);

    // The continuations, in chain order.
    void PanelBlockReceived(const QByteArray &aStream);
    void DialerBlockReceived(const QByteArray &aStream);
    void RangeReceived(const QByteArray &aStream);
    void InternalPointReceived(const QByteArray &aStream);
    void ValidDeviceListReceived(const QByteArray &aStream);
    void DeviceRecordReceived(const QByteArray &aStream);
    void InstalledDeviceReceived(const QByteArray &aStream);
    void OPBlockReceived(const QByteArray &aStream);
    void ReceiverBlockReceived(const QByteArray &aStream);
    void UserKeyReceived(const QByteArray &aStream);

    // Sets the link's continuation.
    void Expect(TStep aStep);
    // A configuration-upload request; a counted one (receivers, user keys) records its tag.
    void Upload(uint8_t aKind, uint8_t aLoop, uint16_t aId);
    // False (and the read stopped) when the pending counted request was sent more than once.
    bool CountedReplyMatches(const char *aWhat, const char *aItem);
    // The first internal point, or the valid device list of loop 1 when there is none.
    void RequestInternalPoint();
    void StartLoops();
    // The requests of one loop's device records and installed devices, by their index in the loop's
    // lists, and the lines that log them (for the cursor's device).
    void SendDeviceRecordRequest(int aIndex);
    void LogDeviceRecordRequest();
    void RequestInstalledDevice();
    void SendInstalledDeviceRequest(int aIndex);
    void LogInstalledDeviceRequest();
    // Loop + 1: the valid device list of the next loop, or the off-premises block after the last.
    void NextLoop(bool aFromDevices);
    void RequestReceiver();
    void RequestUserKey();
    void Finish();
    // Loads a block through aLoad (the panel's Load…FromStream); False, the read stopped, on failure.
    bool LoadBlock(const QString &aWhat, const std::function<bool(QString &)> &aLoad);

    TKAVPanel *Actual() const;
    TKAVPanel *Mapping() const;

    TKAVSessionManager &fManager;
    TKAVChainHelpers &fHelpers;
    TKAVReadChainEnvironment fEnv;
    uint8_t fRunTag = 0; // the tag of the pending counted request
    bool fReachedLastStep = false;
};
