// TPropProject: the activity log.
#include "property_model/ProjectComponent.h"

#include "foundation/Crypto.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/XMLTemplates.h"
#include "property_model/ProjectMessages.h"

#include <QDate>
#include <QTime>

// A log that fails to load leaves the one already open in use: the result goes into a local first,
// and fActivities is replaced after LoadActivities has returned without an exception. AddActivity
// and SaveActivity refuse to work until this has succeeded once.
bool TPropProject::OpenActivity(const QString &aFileName)
{
    try {
        QString error;
        if (!WriteFileIfMissing(aFileName, GetEmptyActivitiesXML(), error))
            return Fail(error);
        IXMLActivities activities = LoadActivities(aFileName);
        fActivities = std::move(activities);
        return true;
    } catch (const std::exception &e) {
        return Fail(QString::fromUtf8(e.what()));
    }
}

bool TPropProject::AddActivity(const QString &aUserName, const QString &aActivity)
{
    if (!fActivities)
        return Fail(ProjectMsg::NoActivityLog());
    try {
        // The user name is never stored in clear: without a cipher text there is no entry.
        const QString userName = EncryptWithInstallKey(aUserName);
        // An empty user name is let through even when its cipher text is empty; a non-empty name
        // that gives no cipher text stops here, before the log is touched.
        if (userName.isEmpty() && !aUserName.isEmpty())
            return Fail(ProjectMsg::UserNameNotEnciphered());
        // Room is made before the insert, so a full log stays at its limit: MaxActivityEntries
        // entries lose the last one, and the insert at 0 restores the count. New entries go in at
        // the top, which makes the last one the oldest.
        if (fActivities->Count() > IActivity::MaxActivityEntries - 1)
            fActivities->Delete(fActivities->Count() - 1);
        const IXMLActivity entry = fActivities->Insert(0);
        // The date is "mm/dd/yyyy" whatever the user's date settings.
        entry->Set_Date(QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
        entry->Set_Time(LocalLongTimeText(QTime::currentTime()));
        entry->Set_UserName(userName);
        entry->Set_Action(aActivity);
        // When this save fails the entry stays in memory, and a later successful SaveActivity
        // writes it too.
        return SaveActivity();
    } catch (const std::exception &e) {
        return Fail(QString::fromUtf8(e.what()));
    }
}

bool TPropProject::SaveActivity()
{
    if (!fActivities)
        return Fail(ProjectMsg::NoActivityLog());
    try {
        fActivities->Resync();
        QString error;
        if (!fActivities->OwnerDocument().Save(error))
            return Fail(error);
        return true;
    } catch (const std::exception &e) {
        return Fail(QString::fromUtf8(e.what()));
    }
}
