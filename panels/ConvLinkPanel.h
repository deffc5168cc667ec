#pragma once
// What the conventional-panel link reads and writes of the panel it talks to: exactly this, and
// nothing else. The panel objects of the conventional families (TConvPanel for the KRO series,
// TPLMPanel for the PLM series) implement it; tests hand in their own.
//
// Values are the property groups' published values as text, read through the groups' getters and
// written through their setters (TPropBase::GetPropValue / SetPropValue), so every value the link
// stores reaches the panel document through the panel's set-property binding. Enumerated values
// are their identifiers ("as20Minutes"), numbers decimal text, texts themselves.
//
// The groups the link names (TConvGroup) and the classes behind them:
//
// | group                | KRO panel (TConvPanel)             | PLM panel (TPLMPanel)        | index      |
// | Panel                | "PANEL", TPropPanel                | "PANEL", TPropPLMPanel       | —          |
// | IDCZone              | TPropIDCZone                       | TPropPLMIDCZone              | zone 1-10  |
// | NACZone              | TPropNACZone                       | TPropPLMNACZone              | NAC 1-4    |
// | RemoteModule         | TPropRemoteModule                  | TPropRemoteModule            | —          |
// | Dialer               | TPropDialer                        | TPropPLMDialer               | —          |
// | DialerConfig         | TPropDialerConfig                  | TPropPLMDialerConfig         | —          |
// | Account              | TPropAccount (GetPropAccount)      | TPropPLMAccount (GetPropAccount) | 1, 2   |
// | ConvPLMDialer        | TPropConvPLMDialer                 | —                            | —          |
// | ConvPLMDialerConfig  | TPropConvPLMDialerConfig           | —                            | —          |
// | ConvPLMDialerAccount | GetPropPLMDialerAccount            | —                            | 1, 2       |
// | Banner               | TPropBanner                        | TPropPLMBanner               | —          |
// | RestoreEvent         | TPropRestoreEvent                  | —                            | EventID    |
// | SystemEvent          | TPropSystemEvent (own format)      | —                            | EventID    |
// | IDCEvent             | TPropIDCEvent (own format)         | —                            | EventID    |
// | NACEvent             | TPropNACEvent (own format)         | —                            | EventID    |
// | PLMSystemEvent       | TPropPLMSystemEvent (second format)| TPropPLMSystemEvent          | EventID    |
// | PLMIDCEvent          | TPropPLMIDCEvent (second format)   | TPropPLMIDCEvent             | EventID    |
// | PLMNACEvent          | TPropPLMNACEvent (second format)   | TPropPLMNACEvent             | EventID    |
//
// Groups that take no index are asked with index 0.
#include "foundation/PropertyType.h"

#include <QString>

#include <cstdint>

enum class TConvGroup : uint8_t {
    Panel,
    IDCZone,
    NACZone,
    RemoteModule,
    Dialer,
    DialerConfig,
    Account,
    ConvPLMDialer,
    ConvPLMDialerConfig,
    ConvPLMDialerAccount,
    Banner,
    RestoreEvent,
    SystemEvent,
    IDCEvent,
    NACEvent,
    PLMSystemEvent,
    PLMIDCEvent,
    PLMNACEvent,
};

// The panel object's family: TConvPanel (KRO series), TPLMPanel (PLM series), or another panel
// class, for which the link sends no configuration request.
enum class TConvFamily : uint8_t { KRO, PLM, Other };

class TConvLinkPanel
{
public:
    virtual ~TConvLinkPanel() = default;

    virtual TConvFamily Family() const = 0;
    // The panel's name (the status and history files are named after it).
    virtual QString PanelName() const = 0;
    // The number of IDC zones (3, 5 or 10) and of NACs (2 or 4) that the panel's model has.
    virtual int IDCZoneCount() const = 0;
    virtual int NACCount() const = 0;

    // The value of property Name of a group as text; "" when the panel has no such group or
    // property.
    virtual QString Value(TConvGroup Group, int Index, const QString &Name) = 0;
    // Writes a value through the property's setter. Quiet: the group's OnUpdate notification is
    // held back for this one call (the PLM settings record stores Marketplace so). False when
    // the group or property does not exist or the setter refused the text (the value is then
    // unchanged).
    virtual bool SetValue(TConvGroup Group, int Index, const QString &Name, const QString &Value, bool Quiet) = 0;

    // TPanelBase.EnableUpdate: switches the update notifications of the dialer, banner, NAC and
    // contact groups on or off.
    virtual void EnableUpdate(bool Enable) = 0;
    // TPanelBase.NewStatus: binds the status document aFileName (created when missing) to the
    // status object; TPanelBase.SaveStatus saves it. False (or EQeltError with the reason) on
    // failure; StatusError then says why, naming the file.
    virtual bool NewStatus(const QString &FileName) = 0;
    virtual bool SaveStatus() = 0;
    virtual QString StatusError() const = 0;
    // The panel's own file is never written through this view: whether a session's end saves the
    // panel is the owner's matter (the user's role decides).
};
