#pragma once
// Registration helpers of the addressable panel's property classes. Captions, value texts, error
// texts and default event names are display texts: each passes through TranslateText when it is
// registered, so a loaded language module supplies it; the few fixed texts (digits, "None" of a few
// choices) are registered as they stand.
#include "property_model/PropertyComponent.h"

#include <initializer_list>
#include <utility>

namespace KAVReg {

// The display text in the user-interface language.
QString Tr(const char *aText);
QString Tr(const QString &aText);

// aText with each "%d", in order, replaced by the next of aNumbers (the limits an error text names).
// A "%d" without a number left stays as it is.
QString FormatNumbers(const QString &aText, std::initializer_list<int> aNumbers);

// A translated caption.
void Caption(TPropBase &aObj, const char *aPropName, const char *aCaption);

// Translated value texts, one per (value identifier, text) pair.
void Values(TPropBase &aObj, const char *aPropName,
            std::initializer_list<std::pair<const char *, const char *>> aTexts);
// Value texts registered as they stand (digits, and the few texts that no language changes).
void FixedValues(TPropBase &aObj, const char *aPropName,
                 std::initializer_list<std::pair<const char *, const char *>> aTexts);

// Value limits aMin … aMax; with an error text, that text (translated, then each "%d" filled with
// aNumbers, or with aMin and aMax when none are given) for both MinVal and MaxVal.
void Range(TPropBase &aObj, const char *aPropName, int aMin, int aMax, const char *aErrorText = nullptr,
           std::initializer_list<int> aNumbers = {});

// Minimum and maximum length aLen (an exact length); with an error text, its translation as the Len text.
void ExactLength(TPropBase &aObj, const char *aPropName, int aLen, const char *aErrorText = nullptr);

// Each of the names hidden, in order.
void Hide(TPropBase &aObj, std::initializer_list<const char *> aPropNames);
// Each of the names disabled (read-only), in order.
void Disable(TPropBase &aObj, std::initializer_list<const char *> aPropNames);

// The four octet properties aPrefix1 … aPrefix4 of an IPv4 address: each at most 3 characters,
// with aMaxValue > 0 also that maximum value; the first carries aBaseType and aCaption.
void Octets(TPropBase &aObj, const QString &aPrefix, TBaseType aBaseType, const char *aCaption, int aMaxValue);

} // namespace KAVReg
