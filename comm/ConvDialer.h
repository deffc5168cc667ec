#pragma once
// The records of a conventional panel's dialer memory (bank 1): accounts, settings, banner lines,
// zone texts and the restore digits, and the steps in which the link writes and reads the whole
// memory, one record a request. The event-code records are ConvEventCodes.h; the addresses
// ConvDialerMap.h.
//
// Account record (24 bytes): 0-2 Account_ID; 3-12 Primary_Phone; 13-22 Secondary_Phone;
// 23 low nibble Retry_Count, bit 4 Event_Format rf42.
// The settings records (20 bytes KRODACT, 30 bytes PLMDACT), the text records (17 bytes) and the
// restore byte are tabled in ConvDialer.cpp.
//
// Which groups: KRODACT on a KRO panel the panel's own dialer, advanced settings and accounts;
// PLMDACT on a KRO panel its second-series dialer groups (TConvGroup::ConvPLMDialer…); a PLM panel
// its own groups.
#include "comm/ConvDialerMap.h"
#include "comm/ConvFields.h"

#include <QString>

#include <vector>

// One request of a dialer transfer: its conversation state, step text, the numbered error that a
// refusal gives, and where it writes or reads.
struct TConvDialerStep
{
    enum class TKind : uint8_t {
        Account,
        Settings,
        SystemEvents,
        IDCEvents,
        NACEvents,
        RestoreCode,
        ZoneText,
        LCD
    };
    TKind Kind = TKind::Account;
    int Number = 0;    // the account, part, zone, NAC or line; 0 for the others
    uint8_t State = 0; // the conversation state the request sets
    QString Text;      // the step text
    int ErrNum = 0;    // the numbered error of a refusal
    QString ErrText;
    uint16_t Address = 0;
    int Size = 0; // bytes written or read
};

// The steps of a full dialer write and of a full dialer read, in order, for a panel of that layout
// and counts.
std::vector<TConvDialerStep> ConvDialerWriteSteps(TConvDialerLayout L, int Zones, int NACs);
std::vector<TConvDialerStep> ConvDialerReadSteps(TConvDialerLayout L, int Zones, int NACs);

// What the records of a step are coded for.
struct TConvDialerContext
{
    TConvDialerLayout Layout = TConvDialerLayout::KRODACT;
    int Zones = 3;
};

// The data a write step sends. Raises EQeltError naming the property when a value does not fit.
QByteArray EncodeConvDialerStep(const TConvDialerStep &Step, const TConvDialerContext &Context,
                                const TConvValueReader &Read);
// The values a read step's reply gives. Zone1 / NAC1: the bytes read for zone 1 or NAC 1 (the
// zone placeholder of the event codes is found by comparing them with zone or NAC 2).
TConvAssignments DecodeConvDialerStep(const TConvDialerStep &Step, const TConvDialerContext &Context,
                                      QByteArrayView Reply, QByteArrayView Zone1 = {}, QByteArrayView NAC1 = {});

// The records on their own (tests, benchmarks).
QByteArray EncodeConvAccount(const TConvDialerContext &Context, int Account, const TConvValueReader &Read);
QByteArray EncodeConvDialerSettings(const TConvDialerContext &Context, const TConvValueReader &Read);
TConvAssignments DecodeConvAccount(const TConvDialerContext &Context, int Account, QByteArrayView Bytes);
TConvAssignments DecodeConvDialerSettings(const TConvDialerContext &Context, QByteArrayView Bytes);
