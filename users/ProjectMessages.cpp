/*
 * Translates a message first, then puts up to two values into its "%s" places.
 */
#include "users/ProjectMessages.h"

QString ProjectMsg::ProjectFormat(QLatin1StringView aText, const QString &a1, const QString &a2)
{
    QString text = ProjectText(aText);
    const qsizetype first = text.indexOf(QLatin1String("%s"));
    if (first >= 0) {
        text.replace(first, 2, a1);
        // Searching past a1 keeps a "%s" inside that value as text.
        const qsizetype second = text.indexOf(QLatin1String("%s"), first + a1.size());
        if (second >= 0)
            text.replace(second, 2, a2);
    }
    return text;
}
