#pragma once
// Loop devices in the addressable-panel document: the element a new device gets, and the devices
// the loops of an opened panel hold.
//
// A device object keeps no value of its own; everything lives in its element (IKAVPanelDeviceStore.h
// stores and reads it by storage name). This unit is the document's side of adding a device and of
// building the devices when a panel is opened. The device object fills a TKAVDeviceValues from its
// properties and hands it in; the texts are made here, as the element stores them.
#include "devices/DeviceTypes.h"
#include "file_formats/IKAVPanel.h"
#include "property_model/PropertyType.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

// The values of a device that its new element receives, each under its storage name. The device
// object fills every field from its own property of that name; the texts of the published relation
// values (correlations, zones, user key) are taken as the device's property gives them.
struct TKAVDeviceValues
{
    // Catalogue identity and codes: decimal.
    qint32 DevTypeListID = 0, DependentAddress = 0, NumberAddresses = 0, PanelModelID = 0, ModelID = 0;
    bool IsInput = false;
    bool Is_output = false; // the device's GetIsOutput; a detector's element does not get it
    qint32 Family_Type = 0, Hardware_Type = 0, Personality = 0, Input_Type = 0, Trouble_Type = 0, Input_2_Type = 0,
           Input_3_Type = 0, Mod_Timers = 0, Alt_Input_Type = 0, Alt_Input_3_Type = 0, Alt_Personality = 0;
    // State read back from the panel.
    TNoYes Mapped = No, Verified = No;
    qint32 Node_Type = 0;
    TNoYes Balanced = No, EOL_Anchor = No;
    qint32 Next_Address = 0, Level = 0, M_Link_Id = 0, Card_Address = 0;
    double Production_Date = 0, Maintenance_Date = 0; // day numbers, written in en-US form
    qint32 Dirty = 0, CoLifeTime = 0;
    TNoYes Communicating = No, Programmed = No;
    quint32 Internal_Trouble_Bits = 0, State_Bits = 0;
    qint32 Mapping_Message_Counter = 0, Response_Current = 0, Daily_Retries = 0, Hourly_Retries = 0;
    // Placement on the loop.
    qint32 Parent_Address = 0, Child_Address = 0, Start_Address = 0, Short_Address = 0;
    // Published properties.
    qint32 Device_Address = 0;
    TDeviceModel Model = ILLEGAL;
    TDeviceTypes Device_Type = dtZone_Alarm;
    QString Serial_Number = QStringLiteral("0000000000");
    QString Correlation_IN1 = QStringLiteral("0"), Correlation_IN2 = QStringLiteral("0"),
            Correlation_OUT = QStringLiteral("0"), Trouble_Correlation = QStringLiteral("0"),
            Pre_Alarm_Correlation = QStringLiteral("0"), Zone = QStringLiteral("0"), SecZone = QStringLiteral("0");
    QString Message_Line_1, Message_Line_2;
    TDeviceTypes Operation = dtZone_Alarm;
    TNoYes AltOperation = No;
    QString User_Key = QStringLiteral("0"), User_Key_Type = QStringLiteral("NACs"),
            User_Key_Function = QStringLiteral("0");
    qint32 Coder1 = 0, Coder2 = 0, Coder3 = 0, Coder4 = 0;
    QString Byte_Pool = QString(96, QLatin1Char('0'));
    TNoYes Verification = No, Alt_Verification = No;
    // Detectors only.
    TKovaSensitivity Sensitivity = sgMost, Alt_Sensitivity = sgMost;
    TKovaPreAlarm Pre_Alarm = paNone, Alt_Pre_Alarm = paNone;
    TKovaBaseType Base = Standard;
    TNoYes Latched = No, Follow_CO = No;
    TKovaBaseFollowOption Follow_Option = foFollow_Head;
};

// The storage names a new element is written under, in the order its attributes are created:
// 75 for a detector, 68 for a module.
QStringList KAVDeviceAddOrder(bool isDetector);

// One notification row of a device element.
struct TKAVEventRow
{
    QString Name, LCD, Printer, Account, IPAccount, CID;
};

// A default routing of an event, as a row takes it (account less "at", IP-account mask text).
struct TKAVEventRouting
{
    QString Account, IPAccount, Printer, LCD, CID;
};

// Where the default routings come from (the editors' default event notification): the Active
// routing of a device type, and the routing of an event kind 0-9.
struct TKAVDefaultRouting
{
    std::function<TKAVEventRouting(TDeviceTypes deviceType)> OfDeviceType;
    std::function<TKAVEventRouting(quint8 kind)> OfKind;
};

// The eight rows of a new device, in element order "Active", "Alarm Verify", "Disable",
// "Maintenance Alert", "Pre Alarm", "Test", "Trouble", "Active3": Active from the device type's
// routing, the others from kinds 1, 2, 3, 5, 7, 8, 9; then the Active and Active3 rules of detectors
// (combined and CO types report to account 1 and every IP account; otherwise Active3 is switched
// off, but for dtCO_Supv_Latching) and modules (Active3 switched off).
std::array<TKAVEventRow, 8> KAVNewDeviceEventRows(bool isDetector, TDeviceTypes deviceType,
                                                  const TKAVDefaultRouting &routing);

// Appends the element of a new device as the last item of loop `loop`'s (from 1) "Detectors" or
// "Modules", writes the values under the add order through the storage rules (prefixes dropped,
// "Follow_CO" only for CO models) and appends its eight rows; then resynchronises the document.
// On success: true and the new element. On any failure: false, the error text, element null, and
// the document as it was (a partly written element is removed again).
bool KAVAddDetectorElement(IKAVPanel::TXMLKAVPanelType &root, int loop, const TKAVDeviceValues &values,
                           const TKAVDefaultRouting &routing, IKAVPanel::IXMLDetector &element,
                           QString &errorText);
bool KAVAddModuleElement(IKAVPanel::TXMLKAVPanelType &root, int loop, const TKAVDeviceValues &values,
                         const TKAVDefaultRouting &routing, IKAVPanel::IXMLModule &element, QString &errorText);

// ---- Opening a panel -------------------------------------------------------------------------------

// One device to build: its element (a detector or a module), model, address, and the model-address
// number a module's placement gives (1 for detectors).
struct TKAVLoopDevice
{
    IKAVPanel::IXMLDetector Detector; // one of the two is set
    IKAVPanel::IXMLModule Module;
    TDeviceModel Model = ILLEGAL;
    qint32 Address = 0;
    qint32 ModelAddressNumber = 1;
};

// An element removed because a later element of its loop has the same address.
struct TKAVDroppedDevice
{
    int Loop = 0;
    qint32 Address = 0;
    QString Model, SerialNumber;
};

struct TKAVLoopDevices
{
    int Loop = 0;
    std::vector<TKAVLoopDevice> Devices; // in build order
    std::vector<TKAVDroppedDevice> Dropped;
};

// The opener's own test of each device read (loop from 1): it raises EQeltError to refuse one.
using TKAVLoadCheck = std::function<void(int loop, const TKAVLoopDevice &device)>;

// The devices of loops 1 to NumberOfLoop, in build order per loop: detector 0, module 0, detector 1,
// module 1 ... until both lists are done. Of two elements of one loop with one address the later
// one is kept: the earlier is removed from the document and reported, so the opener can warn. Loop
// items beyond NumberOfLoop are left alone. Everything is read (and handed to check) before
// anything is removed: a "Model" that names no device model (the enumeration error), an "Address"
// or a module placement that is no integer, an "Address" outside 1 to 999, a NumberOfLoop above 4,
// a missing loop, or a device check refuses, raises EQeltError with the document unchanged.
std::vector<TKAVLoopDevices> KAVLoadDevices(IKAVPanel::TXMLKAVPanelType &root, const TKAVLoadCheck &check = {});

// The warning about a dropped element, naming its loop, address, model and serial number.
QString KAVDroppedDeviceText(const TKAVDroppedDevice &dropped);

// A stored day number ("Production_Date", "Maintenance_Date"). Read with "." as the decimal
// separator whatever the user's locale; "," is taken too (files written under such a locale).
// False for anything else (a group separator, two separators, text, not finite).
bool KAVReadDayNumber(const QString &text, double &value);
