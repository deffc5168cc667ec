/*
 * Lists the entries of the wiring table that hold no function, by testing each std::function for a
 * target.
 */
#include "main/MainWindowWiring.h"

QStringList TMainWindowWiring::Missing() const
{
    QStringList missing;
    // A new entry in the struct needs its row here too, or Missing() cannot report it.
    const std::pair<const char *, bool> entries[] = {{"HideInspector", bool(HideInspector)},
                                                     {"ValidateInspector", bool(ValidateInspector)},
                                                     {"CloseCommunication", bool(CloseCommunication)},
                                                     {"RecordLCD", bool(RecordLCD)},
                                                     {"ProjectViewClosed", bool(ProjectViewClosed)}};
    for (const auto &[name, filled] : entries)
        if (!filled)
            missing << QLatin1String(name);
    return missing;
}
