#pragma once
// The project tests' one fixture: the project store of TTestProjectFolder (a data folder of the
// test's own with "Projects/Alpha/01_00_00/" and its file-naming object), settings on a file of
// their own, a scripted prompt and an installation key; the project file written there from the
// built-in document and opened by a project object whose Folder is the version folder and which
// names the panel files. No global object is touched.
#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "foundation/RegIniComponent.h"
#include "foundation/XMLTemplates.h"
#include "property_model/PropertyProject.h"
#include "support/ScriptedPrompt.h"
#include "support/TestFiles.h"
#include "support/TestProjectFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>

class ProjectFixture : public ::testing::Test
{
protected:
    static constexpr const char *kName = "Alpha";
    static constexpr const char *kVersion = "01_00_00";

    void SetUp() override
    {
        ASSERT_TRUE(fStore.IsValid());
        InitCrypto(fStore.DataPath());
        fSettings = std::make_unique<TRegIniObj>(KAV_QYX, fStore.DataPath() + "/Settings.ini");
        fVersionPath = fFiles->GetProjectVersionPath(kName, kVersion);
        ASSERT_EQ(fVersionPath, fStore.Folder());
        fProjectFile = fFiles->GetProjectFileName(kName, kVersion);
        fLog = fFiles->ActivityFileName();
        qelttest::WriteWholeFile(fProjectFile, GetNewProjectXML(kName, kVersion).toLatin1());
        Reopen();
    }

    void TearDown() override
    {
        fProject.reset();
        FreeCrypto();
    }

    // A project object on this fixture's objects that has opened nothing yet.
    std::unique_ptr<TPropProject> NewProject()
    {
        return std::make_unique<TPropProject>(*fFiles, *fSettings, fPrompt);
    }

    // A fresh project object on the file as it is on disk, naming the panel files.
    void Reopen()
    {
        fProject.reset();
        fProject = NewProject();
        fProject->UseForPanelFileNames();
        ASSERT_TRUE(fProject->OpenProject(fProjectFile)) << fProject->LastError().toStdString();
        fProject->SetFolder(fVersionPath);
    }

    bool Exists(const QString &fileName) const { return QFile::exists(fVersionPath + fileName); }
    // Every file of the version folder, sorted.
    QStringList Listing() const { return QDir(fVersionPath).entryList(QDir::Files, QDir::Name); }

    TScriptedPrompt fPrompt;
    TTestProjectFolder fStore;
    TKAVFiles *const fFiles = &fStore.Files();
    std::unique_ptr<TRegIniObj> fSettings;
    QString fVersionPath;
    QString fProjectFile;
    QString fLog; // the activity log's place in the data folder (not written by SetUp)
    std::unique_ptr<TPropProject> fProject;
};
