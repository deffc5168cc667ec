#pragma once
// What the diagnostics keepers take from their surroundings: the program's data folder (lookup tables
// and the "Uploaded" copy of the status record), the database version of the panel the main window
// shows, the running edition and the clock. A default-made environment reads the current time and,
// until a panel is shown, version 0; the folder and the edition have no default: whoever makes the
// environment hands them in (the session wiring and the diagnostics window the program's, tests
// their own).
#include "property_model/PropertyType.h"

#include <QDateTime>
#include <QString>

#include <functional>

struct TDiagnosticsEnvironment
{
    QString DataFolder;                   // required by Folder()
    std::function<int()> DatabaseVersion; // empty: 0
    std::function<TChannel()> Channel;    // required by Edition()
    std::function<QDateTime()> Now;       // empty: the current local time

    // DataFolder with its trailing "/"; throws EQeltError when no folder was handed in.
    QString Folder() const;
    int Version() const;
    // Channel(); throws EQeltError when no edition was handed in.
    TChannel Edition() const;
    // The current time as documents store it: the day number in en-US form (FloatToStrUS).
    QString NowText() const;
};

// The panel database version from which the status record has its new layout: 21 loop-status bytes,
// four loops, the "4Loop" lookup tables.
inline constexpr int FourLoopDatabaseVersion = 18;

// A Database_Version text as a number: decimal, 0 when it is not one.
int DatabaseVersionFromText(const QString &aText);
