/*
 * Defines the four property classes' macro parts and sets TPropTestChild's help location, Zone
 * display text and hidden Serial during construction.
 */
#include "TestPropClasses.h"

QELT_PROP_DEFINE(TPropTestBase);
QELT_PROP_DEFINE(TPropTestChild);
QELT_PROP_DEFINE(TPropTestForms);
QELT_PROP_DEFINE(TPropTestFormsChild);

TPropTestChild::TPropTestChild(QObject *aOwner) : TPropTestBase(aOwner)
{
    SetHelpFolder(QStringLiteral("COMMON/"));
    SetHelpPrefix(QStringLiteral("Test_"));
    // Properties are named by string here, so renaming Zone or Serial in the header still compiles
    // and leaves these calls stale.
    AddDescDisplayStr(QStringLiteral("Zone"), QStringLiteral("Zone Mask"));
    Hidden(QStringLiteral("Serial"));
}
