#pragma once
// The IP-account text of a notification: the IP reporting accounts 1 … 8 an event is sent to, as
// their numbers ascending and joined by ",", or "None" (translated) when none. The IP-account
// selector keeps eight toggles and the text in step with these rules.
#include <QString>

#include <array>

class TIPAccountText
{
public:
    using TToggles = std::array<bool, 8>; // [0] is account 1

    // Toggle n is down exactly when the digit n occurs anywhere in the text (other digits and
    // characters are ignored).
    static TToggles Toggles(const QString &aText);
    // The text of the down toggles; aNone when none is down.
    static QString FromToggles(const TToggles &aToggles, const QString &aNone);
    // FromToggles(Toggles(aText)): what any typed text becomes at once.
    static QString Normalise(const QString &aText, const QString &aNone);
    // The text after toggle aNum (1 … 8) was pressed into state aDown, before normalising: up removes
    // the first occurrence of the digit; down with the digit present leaves the digit alone; down
    // otherwise appends "," + digit to a text that is not empty.
    static QString Toggle(const QString &aText, int aNum, bool aDown);
    // The translated "None".
    static QString NoneText();
};
