// TKAVPanel: the device list's seam. The loops' devices, their loading from the document, the
// catalogue step of Initialize and the clean-up of the destructor belong to the device list; until
// it is attached here every loop is empty and these steps do nothing.
#include "panels/KAVPanel.h"

int TKAVPanel::GetNumDevices(int)
{
    return 0;
}
int TKAVPanel::GetNumDetectors(int)
{
    return 0;
}
int TKAVPanel::GetNumModules(int)
{
    return 0;
}
TPropDevice *TKAVPanel::GetDevice(int, int)
{
    return nullptr;
}
TPropDevice *TKAVPanel::GetDeviceByAddr(int, int)
{
    return nullptr;
}
TPropDevice *TKAVPanel::GetDeviceByShortAddr(int, int)
{
    return nullptr;
}
TPropDevice *TKAVPanel::GetDeviceBySerialNum(int, const QString &)
{
    return nullptr;
}
void TKAVPanel::LoadDevices() {}
bool TKAVPanel::NextAddress(int, int &)
{
    return false;
}
// Keeps the device catalogue on the panel's market place (step 3 of Initialize).
void TKAVPanel::SyncDefaultDevices() {}
// Frees the devices of loops 1 … 4 and empties those lists.
void TKAVPanel::ClearDevices() {}
