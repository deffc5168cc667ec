#pragma once
// Fixed texts of the addressable-panel document bindings and key stores.
#include <QString>

// Raised by a value read of an absent or empty attribute, and by a number that does not convert.
inline constexpr const char *KAVConversionErrorText = "Could not convert variant of type (%1) into type (%2)";
inline QString KAVConversionError(const QString &from, const QString &to)
{
    return QString::fromLatin1(KAVConversionErrorText).arg(from, to);
}

// The IP-account list of an empty mask.
inline constexpr const char *KAVNoIPAccount = "None";
// An account list with an entry that is not an IP account number 1..8.
inline constexpr const char *KAVInvalidIPAccountList = "'%1' is not a valid IP account list";
// A code or key that could not be enciphered is not stored.
inline constexpr const char *KAVCannotEncipher = "Cannot encipher the value of %1; nothing was stored";
