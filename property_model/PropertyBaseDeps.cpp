// The foundation's services as the property base uses them.
// STAND-IN (to be swapped): until CurrentChannel and ChannelDeviceTypeName reach
// foundation/QELTGlobal.h, the edition is never KAV_DRL and names pass unchanged.
#include "property_model/PropertyBaseDeps.h"

#include "foundation/KAVFiles.h"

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
    return TKAVFiles::Instance().EmbbedTopic();
}

} // namespace PropBaseDeps
