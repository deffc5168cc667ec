#pragma once
// A project store in a temporary folder: a new project "Alpha", version "01_00_00", written from
// the built-in document and opened by a project object whose Folder is the version folder.
#include "foundation/KAVFiles.h"
#include "foundation/XMLTemplates.h"
#include "property_model/PropertyProject.h"
#include "support/ScriptedPrompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class ProjectFixture : public ::testing::Test
{
protected:
    static constexpr const char *kName = "Alpha";
    static constexpr const char *kVersion = "01_00_00";

    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fFiles = std::make_unique<TKAVFiles>(fDir.path());
        // The project object builds the version folder through the program's file-naming object.
        fSavedFiles = KAVFiles;
        KAVFiles = fFiles.get();
        QDir().mkpath(fFiles->ProjectsDir());
        fFiles->CreateNewProjFolder(kName, kVersion);
        fVersionPath = fFiles->GetProjectVersionPath(kName, kVersion);
        fProjectFile = fFiles->GetProjectFileName(kName, kVersion);
        WriteBytes(fProjectFile, GetNewProjectXML(kName, kVersion).toLatin1());
        Reopen();
    }

    void TearDown() override
    {
        fProject.reset();
        KAVFiles = fSavedFiles;
    }

    // A fresh project object on the file as it is on disk.
    void Reopen()
    {
        fProject.reset();
        fProject = std::make_unique<TPropProject>();
        fProject->UseForPanelFileNames(*fFiles);
        ASSERT_TRUE(fProject->OpenProject(fProjectFile)) << fProject->LastError().toStdString();
        fProject->SetFolder(fVersionPath);
    }

    static void WriteBytes(const QString &path, const QByteArray &data)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(data);
    }
    static QByteArray ReadBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool Exists(const QString &fileName) const { return QFile::exists(fVersionPath + fileName); }
    // Every file of the version folder, sorted.
    QStringList Listing() const { return QDir(fVersionPath).entryList(QDir::Files, QDir::Name); }

    TScriptedPrompt fPrompt;
    QTemporaryDir fDir;
    std::unique_ptr<TKAVFiles> fFiles;
    TKAVFiles *fSavedFiles = nullptr;
    QString fVersionPath;
    QString fProjectFile;
    std::unique_ptr<TPropProject> fProject;
};
