#pragma once
// The rules of a loop's device layout that need no panel object: the DZQ device family tests, where a
// DZQ module starts, the device grids of the loop-device window (rows, row addresses, which pages
// exist, which models are offered) and the text of a correlation-group set.
//
// A DZQ module fills 18 addresses of a loop: 16 addresses of an input model followed by 2 of an
// output model, every address a device of its own. The panel model's device loading and the
// loop-map diagnostics use these tests too. The model tests take a TDeviceModel ordinal; all but
// DZQModuleStart are pure.
#include "devices/DeviceRecordConversions.h" // IsDZQModel: 73, 74, 76, 77, 78, 79, 85, 86 (not 75)
#include "foundation/PropertyType.h"

#include <QList>
#include <QString>

class TKAVPanelDevices;
class TPropDevice;

// The input models of a DZQ module: 76, 77, 85, 86.
bool IsDZQInputModel(int Model);
// The output models of a DZQ module: 73, 74, 78, 79.
bool IsDZQOutputModel(int Model);

// Addresses of one DZQ module: 16 input addresses, then 2 output addresses.
inline constexpr int kDZQInputAddresses = 16;
inline constexpr int kDZQModuleAddresses = 18;
// At most this many releasing modules (KOVA_REL) on one loop.
inline constexpr int kMaxRELModulesPerLoop = 10;

// The address of the first device of aDevice's DZQ module on aLoop: walks down from aDevice while the
// lower address holds a DZQ device, stopping below an input device that sits on an output device
// (the previous module) and after at most two output addresses.
int DZQModuleStart(TKAVPanelDevices &aPanel, int aLoop, TPropDevice &aDevice);

// The 1-based positions of the "1" characters of a correlation set written as "0"/"1" text, joined
// by ",", in lines of at most 75 characters broken after a comma with "\r\n". Empty for empty text.
QString GetCorrelationGroupList(const QString &Value);

// ---- The device grids of the loop-device window ----
// Grid g (1–8) is page g − 1: odd grids hold a loop's detectors, even grids its modules; grids 2n − 1
// and 2n belong to loop n.
inline constexpr int kLoopDeviceGrids = 8;
inline int GridLoop(int aGrid)
{
    return (aGrid + 1) / 2;
}
inline bool IsModuleGrid(int aGrid)
{
    return aGrid % 2 == 0;
}

// The devices one grid lists: the panel's maximum per loop on the QYX and WRT families, WXLA and
// PVNA; half of it on the other models.
int GridDeviceCount(TPanelType aModel, int aMaxDevicePerLoop);
// The address of row aRow (1 … GridDeviceCount) of grid aGrid: detector grids aRow; module grids
// aRow + the device count, on QYXF aRow + 200.
int GridRowAddress(TPanelType aModel, int aMaxDevicePerLoop, int aGrid, int aRow);
// The row of aAddress in grid aGrid, or 0 when the grid does not list that address.
int GridAddressRow(TPanelType aModel, int aMaxDevicePerLoop, int aGrid, int aAddress);
// One grid per loop holds detectors and modules (the module pages are hidden): the QYX and WRT
// families, WXLA and PVNA, except QYXF.
bool SingleGridPerLoop(TPanelType aModel);
// The model is never offered on that panel model (the DZQ models and some detectors of the smaller
// panels).
bool ModelExcludedOnPanel(TPanelType aModel, int aDeviceModel);
// The widths of the five columns of a device grid of width W.
QList<int> DeviceGridColumnWidths(int W);
