/*
 * Passes each set and get of a row's property to the owner's handlers with EventID, and finds help
 * topics.
 */
#include "property_model/PropertyEventRow.h"

#include "property_model/PropRegister.h"

using namespace PropReg;

void TPropEventRow::DoSetProperty(const QString &aPropName)
{
    FireSet(*this, OnSetIDCEvent, EventID, aPropName);
}

bool TPropEventRow::DoGetProperty(const QString &aPropName, QString &aText)
{
    return FireGet(OnGetIDCEvent, EventID, aPropName, aText);
}

QString TPropEventRow::HelpFileName(const QString &aPropName) const
{
    // Only Event needs the row's name; reading it may run the owner's handler, hence the cast.
    const QString name = aPropName == QLatin1String("Event")
                             ? const_cast<TPropEventRow *>(this)->GetPropValue(QStringLiteral("Event"))
                             : QString();
    return EventHelpFileName(*this, aPropName, name);
}
