/*
 * Registers the connection settings of a panel: network address, serial port and reporting path.
 * The work is done in the constructors, which file limits, captions, display texts and starting
 * states under property names. There are no setters here, so what a constructor hides or makes
 * read-only is not changed by this code afterwards.
 */
#include "property_model/PropertyKAVLink.h"

#include "property_model/PropertyKAVRegister.h"

namespace {

// The unnamed namespace keeps this constant local, so the one of the same name for the modem
// settings does not clash.
constexpr char kRefreshRange[] = QELT_TR_NOOP("Refresh rate must be between %d and %d");

} // namespace

QELT_PROP_DEFINE(TPropTCPIP);

TPropTCPIP::TPropTCPIP(QObject *aOwner) : TPropBase(aOwner)
{
    using namespace KAVReg;
    using namespace PropReg;
    SetHelpFolder(QStringLiteral("KAV/"));
    SetHelpPrefix(QStringLiteral("TCPIP_"));
    // Only the first octet has a maximum value.
    Octets(*this, QStringLiteral("IP"), btIP, QELT_TR_NOOP("IP"), 0);
    // Octets gets 0 above and so sets no maximum; this call adds the one for IP1.
    AddMaxValue(QStringLiteral("IP1"), 255);
    // The limits are set one by one because Range is given an error text. Ports 1025 and 65535 are
    // themselves accepted.
    AddMinValue(QStringLiteral("TCP_IP_Port"), 1025); // no error text
    AddMaxValue(QStringLiteral("TCP_IP_Port"), 65535);
    Caption(*this, "Refresh_Rate", QELT_TR_NOOP("Refresh Rate"));
    Range(*this, "Refresh_Rate", 3, 30, kRefreshRange);
    Hide(*this, {"IP2", "IP3", "IP4"});
}

QELT_PROP_DEFINE(TPropKAVComPort);

TPropKAVComPort::TPropKAVComPort(QObject *aOwner) : TPropBase(aOwner)
{
    using namespace KAVReg;
    using namespace PropReg;
    SetName(QStringLiteral("Com_Port_Or_USB"));
    SetHelpFolder(QStringLiteral("KAV/"));
    SetHelpPrefix(QStringLiteral("COM_Port_"));
    Caption(*this, "Com_Port_Number", QELT_TR_NOOP("Com Port Number"));
    Values(*this, "Com_Port_Number", {{"No_Active_ComPort", QELT_TR_NOOP("No Active COM Port")}});
    Caption(*this, "Baud", QELT_TR_NOOP("Baud"));
    // The baud rates are plain numbers and are not marked for translation.
    FixedValues(*this, "Baud", {{"br9600", "9600"}, {"br19200", "19200"}, {"br115200", "115200"}});
    Caption(*this, "DataBits", QELT_TR_NOOP("Data Bits"));
    Caption(*this, "Parity", QELT_TR_NOOP("Parity"));
    Values(*this, "Parity",
           {{"prNone", QELT_TR_NOOP("None")}, {"prOdd", QELT_TR_NOOP("Odd")}, {"prEven", QELT_TR_NOOP("Even")}});
    Caption(*this, "StopBits", QELT_TR_NOOP("Stop Bits"));
    Caption(*this, "Refresh_Rate", QELT_TR_NOOP("Refresh Rate"));
    Range(*this, "Refresh_Rate", 3, 30, kRefreshRange);
    // The qualification is needed: inside a member function, the plain name Disable finds the
    // member of TPropBase first, and that one takes a single name. The three properties stay
    // visible but read-only.
    KAVReg::Disable(*this, {"DataBits", "Parity", "StopBits"});
}

QELT_PROP_DEFINE(TPropKAVCMSPath);

TPropKAVCMSPath::TPropKAVCMSPath(QObject *aOwner) : TPropBase(aOwner)
{
    using namespace KAVReg;
    using namespace PropReg;
    SetName(QStringLiteral("CMS_Path"));
    SetHelpFolder(QStringLiteral("KAV/"));
    SetHelpPrefix(QStringLiteral("CMSPath_"));
    Caption(*this, "CMS_Path", QELT_TR_NOOP("CMS Path"));
    // In the two backup variants the path named first is the primary one: cpIPPrimary_TelcoBackup
    // is displayed as IP/Telco.
    Values(*this, "CMS_Path",
           {{"cpTelcoOnly", QELT_TR_NOOP("Telco Only")},
            {"cpIPPrimary_TelcoBackup", QELT_TR_NOOP("IP/Telco")},
            {"cpTelcoPrimary_IPBackup", QELT_TR_NOOP("Telco/IP")},
            {"cpIPOnly", QELT_TR_NOOP("IP Only")},
            {"cpTelcoandIP", QELT_TR_NOOP("Telco and IP")}});
}
