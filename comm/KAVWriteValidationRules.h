#pragma once
// The rules a configured addressable panel must pass before it is written into a connected panel:
// what the connected panel's firmware supports, judged by the panel database version (the PANEL
// group's Database_Version, read again for each group of rules) and by the edition. Each failed
// rule hands its text to the report; the rules never stop at a failure, so one run lists them all.
//
// Rule groups, in the order they run:
//  - DB <= 13: correlation groups beyond the ones the firmware knows, latching device types,
//    latching NAC types (each offending NAC reported as well);
//  - DB <= 14: the RESET system event as a correlation member;
//  - always: the device rules (each reported at most once per run, however many devices break it);
//  - DB <= 17: stand-alone mode; DB <= 18: the Alarm ON user-key function;
//  - DB >= 21: IP account encryption keys and receiver account codes;
//  - DB <= 20: CMS path, baud rate, DHCP, secondary and Sur-Gard receivers, duplicate ports, the
//    VQB printer type, the two-loop models;
//  - DB <= 21: cloud connectivity.
//
// Whatever a panel object raises while it is read (or a database version that is no number) goes
// to the caller: a check that could not be completed must never pass as one that found nothing.
#include "property_model/PropertyType.h"

#include <QString>

#include <array>
#include <functional>

class TKAVPanel;

class TKAVWriteRules
{
public:
    using TReport = std::function<void(const QString &Msg)>;

    // Report receives the text of every failed rule, in order.
    TKAVWriteRules(TKAVPanel &Panel, TChannel Channel, TReport Report);

    // Runs every rule once. Raises what the panel object raises, and EQeltError when the database
    // version is not a number; the rules after that point do not run.
    void Run();

    // The device rules D1 … D9 over every device of every loop (part of Run).
    void CheckDeviceFirmwareRules();

    // The database version as a number; EQeltError when the text is not one.
    int DatabaseVersion() const;

private:
    void Report(const QString &Msg) { fReport(Msg); }
    // One device rule: reported the first time only.
    void ReportDeviceRule(int Rule, const char *Text);

    TKAVPanel &fPanel;
    TChannel fChannel;
    TReport fReport;
    std::array<bool, 9> fDeviceRuleReported{};
};

// ---- The helpers and validators the rules use (each raises what the panel object raises) ----

// False when any loop device has a latched output type or is of type dtUnlatchOutputs.
bool HasNoLatchedOutputs(TKAVPanel &Panel);
// Reports kNACTypeErrorText once for every NAC zone of type ntContinuous_Non_Silenceable_Latched;
// false when there was at least one.
bool CheckNACTypes(TKAVPanel &Panel, const std::function<void(const QString &)> &Report);
// The first correlation group the user keys of a database version 13 panel leave free (33 … 37).
int FirstUnreservedCorrelationGroup(TKAVPanel &Panel);
// True when a correlation from the first unreserved group on has inputs, or any device, zone, event
// or NAC zone uses a group the firmware of a database version 13 panel does not know.
bool HasUnsupportedCorrelationGroups(TKAVPanel &Panel);
// The active Sur-Gard IP accounts whose secure primary or secure secondary receiver has the
// all-zero key: true with their numbers in Account_Nums ("2,5"), else false and "".
bool Encryption_Key_validation(TKAVPanel &Panel, QString &Account_Nums);
// True when two IP accounts (used or not) share a TCP/IP port.
bool IsDuplicatePortPresent(TKAVPanel &Panel);
// True when two receiver account codes of the active Sur-Gard IP accounts are the same, letter case
// ignored (a secondary code counts when the secondary receiver is on).
bool Receiver_Account_Code_validation(TKAVPanel &Panel);
