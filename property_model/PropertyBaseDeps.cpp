// STAND-IN (to be swapped): until foundation/QELTGlobal.h (CurrentChannel, ChannelDeviceTypeName,
// KAVFiles) lands, the edition is never KAV_DRL, names pass unchanged and the help path is empty.
#include "property_model/PropertyBaseDeps.h"

namespace PropBaseDeps {

bool IsDrlEdition()
{
    return false;
}

QString ChannelDeviceTypeName(const QString &aName)
{
    return aName;
}

QString EmbbedTopic()
{
    return QString();
}

} // namespace PropBaseDeps
