#pragma once
// Fixed texts of the addressable-panel document bindings and key stores.
// The conversion error of a value read is the layer's (XMLMsg::CouldNotConvert).
#include "file_formats/XMLMessages.h"

#include <QString>

// The IP-account list of an empty mask.
inline constexpr const char *KAVNoIPAccount = "None";
// An account list with an entry that is not an IP account number 1..8.
inline constexpr const char *KAVInvalidIPAccountList = "'%1' is not a valid IP account list";
// A code or key that could not be enciphered is not stored.
inline constexpr const char *KAVCannotEncipher = "Cannot encipher the value of %1; nothing was stored";
// A text that should hold a decimal integer (a device's "Address", the placement of a module).
inline constexpr const char *KAVNotAnInteger = "'%1' is not a valid integer value";
