#pragma once
// The panel model's work on the device elements of an addressable-panel document: storing and
// reading a device value by its storage name, finding and deleting a device's element by its
// address, and the placement a module's element gives when a panel is opened.
//
// Stores and reads go through KAVDetectorKeys() and KAVModuleKeys() (IKAVPanelKeyTables): a name a
// kind does not store is not written (false) and reads empty. Failures raise EQeltError: the
// conversion error of a value read of a missing or empty attribute, the integer error below.
#include "file_formats/IKAVPanelDevices.h"

#include <QString>

// The catalogue models with a carbon-monoxide sensor (ModelID 80, 82-84, 88-91): only these keep
// "Follow_CO".
bool KAVIsFollowCOModel(qint32 modelID);

// A decimal integer (optional sign); raises EQeltError "'%s' is not a valid integer value".
qint32 KAVStrToInt(const QString &text);

// Stores value under a storage name into the element, with the prefix and model rules of the key
// table. False when the kind does not store the name (nothing written). "Follow_CO" on a model
// without a CO sensor writes nothing and is still done.
bool SetXMLDetector(IKAVPanel::TXMLDetectorType &detector, const QString &name, const QString &value);
bool SetXMLModule(IKAVPanel::TXMLModuleType &module, const QString &name, const QString &value);
// The stored text of a storage name ("" for a name the kind does not store).
QString GetXMLDetector(IKAVPanel::TXMLDetectorType &detector, const QString &name);
QString GetXMLModule(IKAVPanel::TXMLModuleType &module, const QString &name);

// The index of the first item whose "Address" equals address, or -1. Each "Address" on the way is
// read as a value and converted; a missing, empty or non-numeric one raises.
int KAVFindDetector(IKAVPanel::TXMLDetectorsType &detectors, qint32 address);
int KAVFindModule(IKAVPanel::TXMLModulesType &modules, qint32 address);
// Deletes the first device element of that address in the loop, with its rows. False (document
// unchanged) when none has it.
bool KAVDeleteDetector(IKAVPanel::TXMLLoopType &loop, qint32 address);
bool KAVDeleteModule(IKAVPanel::TXMLLoopType &loop, qint32 address);

// The model-address number that a module element gives when its panel is opened. At data version
// "10" it is read from the element's placement: with NumberAddresses 2, 2 when StartAddress equals
// ParentAddress and 1 otherwise; else Address - StartAddress + 1. Any other data version gives 1.
// Raises when one of the five attributes is missing, empty or not an integer.
qint32 KAVModuleModelAddressNumber(IKAVPanel::TXMLModuleType &module, const QString &tolcDBVersion);
