#include "TestPropClasses.h"

TPropTestChild::TPropTestChild(QObject *aOwner) : TPropTestBase(aOwner)
{
    SetHelpFolder(QStringLiteral("COMMON/"));
    SetHelpPrefix(QStringLiteral("Test_"));
    AddDescDisplayStr(QStringLiteral("Zone"), QStringLiteral("Zone Mask"));
    Hidden(QStringLiteral("Serial"));
}
