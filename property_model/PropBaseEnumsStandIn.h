#pragma once
// STAND-IN (to be swapped): the two enumerations of the property base, until the enumeration unit
// (property_model/PropertyType.h) that declares them lands. Same identifiers, same order.

// Editor kind of a property; the object inspector chooses its in-place editor by it.
enum TBaseType {
    btNormal, btMemo, btPhone, btModemPhone, btHex, btDate, btTime, btCoder, btIP, btSubnetMask,
    btCorrelationZone, btZone, btCID, btCenter, btDaylightSaving, btCheckBox, btName,
    btSerialNumber, btIPAddress, btpassword, btIPConfig, btDecimal
};

// Kind of an error text.
enum TErrorType { Len, MinVal, MaxVal, Dup, NoValid };
