#pragma once
// What the property base takes from the foundation: the edition, the edition's device-type names
// and the embedded-help topic path. One place, so the property base names no global directly.
#include <QString>

namespace PropBaseDeps {

// Whether the running edition is KAV_DRL (CurrentChannel).
bool IsDrlEdition();
// The device-type name as the running edition shows it (ChannelDeviceTypeName).
QString ChannelDeviceTypeName(const QString &aName);
// The base of the embedded help topics (KAVFiles.EmbbedTopic).
QString EmbbedTopic();

} // namespace PropBaseDeps
