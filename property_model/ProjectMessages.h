#pragma once
// The fixed texts of the project, region and site objects and of the activity log, in one place.
#include <QString>

namespace ProjectMsg {

// Shown when the user empties the name of a region or a site; the name stays as it was.
inline QString RegionBlank() { return QStringLiteral("Region cannot be blank"); }
inline QString SiteBlank() { return QStringLiteral("Site cannot be blank"); }

// "Status" of a new panel entry; "Read" once a read from the panel has completed.
inline QString Draft() { return QStringLiteral("Draft"); }

inline QString NoProject() { return QStringLiteral("No project is open."); }
inline QString ProjectFileGone(const QString &fileName)
{
    return QStringLiteral("The project file \"%1\" no longer exists: the project was not saved.").arg(fileName);
}
inline QString NoActivityLog() { return QStringLiteral("The activity log is not open."); }
inline QString UserNameNotEnciphered()
{
    return QStringLiteral("The user name could not be enciphered: the activity was not logged.");
}

// A panel whose files would take the project file's name.
inline QString PanelNameIsProjectFile(const QString &panelName)
{
    return QStringLiteral("Invalid panel name \"%1\": it is the name of the project file.").arg(panelName);
}
inline QString PanelFilesNotDeleted(const QString &panelName)
{
    return QStringLiteral("Not every file of panel \"%1\" could be deleted: the panel entry was kept.")
        .arg(panelName);
}
inline QString CannotWritePanelFile(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Cannot write the panel file \"%1\": %2").arg(fileName, reason);
}
inline QString NoNewPanelDocument(const QString &modelName)
{
    return QStringLiteral("A new %1 panel cannot be made: this program has no built-in document for "
                          "addressable panels yet.")
        .arg(modelName);
}

} // namespace ProjectMsg
