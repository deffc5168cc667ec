// The foundation's services as the property base uses them.
#include "property_model/PropertyBaseDeps.h"

#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobal.h"

namespace PropBaseDeps {

bool IsDrlEdition()
{
    return CurrentChannel == KAV_DRL;
}

QString ChannelDeviceTypeName(const QString &aName)
{
    return ::ChannelDeviceTypeName(aName);
}

QString EmbbedTopic()
{
    return TKAVFiles::Instance().EmbbedTopic();
}

} // namespace PropBaseDeps
