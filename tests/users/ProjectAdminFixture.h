#pragma once
// The project administration tests' fixture: the users fixture (a data folder of the test's own, a
// users file with a logged-on administrator "admin") plus a project object with its activity log, a
// project store on "Projects/", and small helpers that make project and version folders on disk.
#include "foundation/RegIniComponent.h"
#include "foundation/XMLTemplates.h"
#include "property_model/PropertyProject.h"
#include "users/ProjectManagerModel.h"
#include "users/ProjectNameModel.h"
#include "users/ProjectStore.h"

#include "UsersFixture.h"

#include <QDir>

class ProjectAdminTest : public UsersTest
{
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(fFiles.ProjectsDir()));
        ASSERT_TRUE(QDir().mkpath(fFiles.TemplateDir()));
        fSettings = std::make_unique<TRegIniObj>(KAV_NRV, fDir.filePath("Settings.ini"));
        fProject = std::make_unique<TPropProject>(fFiles, *fSettings, fPrompt);
        fProject->UseForPanelFileNames();
        ASSERT_TRUE(fProject->OpenActivity(fFiles.ActivityFileName()));
        AddAdministrator();
    }
    void TearDown() override
    {
        fProject.reset();
        UsersTest::TearDown();
    }

    // A version folder with its project document (changes text as given).
    void MakeVersion(const QString &aProject, const QString &aVersion, const QString &aChanges = {})
    {
        ASSERT_TRUE(QDir().mkpath(fFiles.GetProjectVersionPath(aProject, aVersion)));
        QString xml = GetNewProjectXML(aProject, aVersion, fNow);
        if (!aChanges.isEmpty())
            xml.replace(QStringLiteral("Changes=\"\""), QStringLiteral("Changes=\"%1\"").arg(aChanges));
        qelttest::WriteWholeFile(fFiles.GetProjectFileName(aProject, aVersion), xml.toLatin1());
    }
    // A project folder with versions, assigned to user aUser (the administrator by default).
    void MakeProject(const QString &aProject, const QStringList &aVersions, int aUser = 0)
    {
        for (const QString &v : aVersions)
            MakeVersion(aProject, v);
        ASSERT_TRUE(fUsers->AddUserProj(aUser, aProject)) << fUsers->Error().toStdString();
    }
    // The latest activity entries' texts, newest first.
    QStringList Activities(int aCount)
    {
        QStringList texts;
        const IXMLActivities &log = fProject->Activities();
        for (int i = 0; i < aCount && i < log->Count(); ++i)
            texts << log->Activity(i)->Get_Action();
        return texts;
    }

    TProjectStore fStore{fFiles};
    std::unique_ptr<TRegIniObj> fSettings;
    std::unique_ptr<TPropProject> fProject;
};

// Project dialogs answered in the test: the name dialog types aName and presses OK.
class TAnsweredDialogs final : public IProjectDialogs
{
public:
    QStringList Names;     // typed into successive name dialogs
    QList<int> ChosenRows; // rows chosen in the user dialog
    QList<TDialogEnd> NameEnds;
    bool RunProjectName(TProjectNameModel &aModel) override
    {
        aModel.Clear();
        aModel.Type(Names.isEmpty() ? QString() : Names.takeFirst());
        const TDialogEnd end = aModel.OkClick();
        NameEnds << end;
        return end == TDialogEnd::deOk;
    }
    bool RunUserChoice(TUserChoiceModel &aModel) override
    {
        aModel.SetSelected(QSet<int>(ChosenRows.begin(), ChosenRows.end()));
        return true;
    }
};
