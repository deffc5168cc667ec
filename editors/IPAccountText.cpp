/*
 * Converts between the text of an IP-account list and eight toggles. Toggles reads the digits,
 * FromToggles writes them back, and Normalise chains the two to bring free text into the standard
 * form. Toggle edits the raw text, and its result still needs Normalise.
 */
#include "editors/IPAccountText.h"

#include "foundation/StringResource.h"

#include <QStringList>

TIPAccountText::TToggles TIPAccountText::Toggles(const QString &aText)
{
    // Starts with all toggles up; a repeated digit sets the same toggle again, so "3,1,3" yields
    // accounts 1 and 3.
    TToggles toggles{};
    for (QChar c : aText)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('8'))
            toggles[size_t(c.unicode() - '1')] = true;
    return toggles;
}

QString TIPAccountText::FromToggles(const TToggles &aToggles, const QString &aNone)
{
    QStringList numbers;
    for (size_t i = 0; i < aToggles.size(); ++i)
        if (aToggles[i])
            numbers << QString::number(i + 1);
    return numbers.isEmpty() ? aNone : numbers.join(QLatin1Char(','));
}

QString TIPAccountText::Normalise(const QString &aText, const QString &aNone)
{
    // "3,x1" becomes "1,3", and a text without the digits 1 to 8 becomes aNone.
    return FromToggles(Toggles(aText), aNone);
}

QString TIPAccountText::Toggle(const QString &aText, int aNum, bool aDown)
{
    const QChar digit = QLatin1Char(char('0' + aNum));
    QString text = aText;
    if (!aDown) {
        // The separator stays behind: "1,3" without 3 is "1,", which Normalise turns into "1".
        const qsizetype at = text.indexOf(digit);
        if (at >= 0)
            text.remove(at, 1);
        return text;
    }
    if (text.contains(digit))
        return QString(digit);
    if (!text.isEmpty())
        text += QLatin1Char(',') + digit;
    return text;
}

QString TIPAccountText::NoneText()
{
    return TranslateText(QStringLiteral("None"));
}
