#include "TestPropClasses.h"

QELT_PROP_TABLE(TPropTestBase, TPropBase,
                Published(u"Panel_Name", &TPropTestBase::fPanel_Name),
                Published(u"Count", &TPropTestBase::fCount),
                Published(u"Colour", &TPropTestBase::fColour),
                Published(u"Market", &TPropTestBase::fMarket, u"MARKET"),
                Published(u"Delay", &TPropTestBase::fDelay))

QELT_PROP_TABLE(TPropTestChild, TPropTestBase,
                Published(u"Zone", &TPropTestChild::fZone),
                Published(u"Level", &TPropTestChild::GetLevel, &TPropTestChild::SetLevel),
                Published(u"Count", &TPropTestChild::fCount),   // declared again: keeps its place
                Published(u"Start_Date", &TPropTestChild::fStart_Date),
                Published(u"Serial", &TPropTestChild::GetSerial))

TPropTestChild::TPropTestChild(QObject *aOwner) : TPropTestBase(aOwner)
{
    SetHelpFolder(QStringLiteral("COMMON/"));
    SetHelpPrefix(QStringLiteral("Test_"));
    AddDescDisplayStr(QStringLiteral("Zone"), QStringLiteral("Zone Mask"));
    Hidden(QStringLiteral("Serial"));
}
