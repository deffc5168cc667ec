#pragma once
// Registration helpers the addressable panel's property classes add to PropReg: whole lists of
// translated or fixed value texts, hidden and disabled lists, and the four octets of an address.
// Captions, limits, lengths, error texts and the indexed events come from PropReg (PropRegister.h).
#include "property_model/PropRegister.h"

#include <initializer_list>
#include <utility>

namespace KAVReg {

// Translated value texts, one per (value identifier, text) pair.
void Values(TPropBase &aObj, const char *aPropName,
            std::initializer_list<std::pair<const char *, const char *>> aTexts);
// Value texts registered as they stand (digits, and the few texts that no language changes).
void FixedValues(TPropBase &aObj, const char *aPropName,
                 std::initializer_list<std::pair<const char *, const char *>> aTexts);

// Each of the names hidden, in order.
void Hide(TPropBase &aObj, std::initializer_list<const char *> aPropNames);
// Each of the names disabled (read-only), in order.
void Disable(TPropBase &aObj, std::initializer_list<const char *> aPropNames);

// The four octet properties aPrefix1 … aPrefix4 of an IPv4 address: each at most 3 characters,
// with aMaxValue > 0 also that maximum value; the first carries aBaseType and aCaption.
void Octets(TPropBase &aObj, const QString &aPrefix, TBaseType aBaseType, const char *aCaption, int aMaxValue);

} // namespace KAVReg
