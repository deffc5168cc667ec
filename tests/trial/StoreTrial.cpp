// qelt_store_trial: one change of the project store on a real data folder, for the kill trials
// (tests/users/StoreKillTest.cpp). The test prepares the data folder, starts this program under its
// trace and kills it at a moment of its choosing; the program does exactly what the program's own
// command does, through the same code.
//
// Usage: qelt_store_trial [--traced] OPERATION DATA-FOLDER [ARGUMENT]
//   saveas-version   Save As of "Plant" 01_00_00 as version 02_00_00
//   saveas-project   Save As of "Plant" 01_00_00 as the new project "Copy"
//   delete           deletes the project "Plant"
//   rename           renames the project "Plant" to "Renamed"
//   template         saves "new.XML" and "new.EXT" of the data folder as the template "T"
//   import ARCHIVE   imports ARCHIVE into the existing project "Plant" (Yes to overwrite)
//   import-new ARCHIVE  imports ARCHIVE as the new project "Imported"
//   new-panel        makes the new addressable panel "Fresh" in "Plant" 01_00_00
// With --traced the program stops itself (SIGSTOP) once it is ready, just before the change, so that
// the tracing test counts only the change's own system calls. Exit code 0 when the change succeeded.
#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "foundation/RegIniComponent.h"
#include "property_model/PropertyProject.h"
#include "sim/QuietPrompt.h"
#include "users/PanelTemplateModel.h"
#include "users/ProjectArchive.h"
#include "users/ProjectStore.h"
#include "users/SaveAsModel.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: qelt_store_trial [--traced] OPERATION DATA-FOLDER [ARCHIVE]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool traced = !args.isEmpty() && args.first() == QLatin1String("--traced");
    if (traced)
        args.removeFirst();
    if (args.size() < 2)
        return Usage();
    const QString operation = args[0];
    const QString data = args[1];
    const QString argument = args.value(2);

    // The settings live beside the data folder, not in it: the trial compares the data folder only.
    sim::TQuietPrompt prompt(TPromptAnswer::paYes);
    TKAVFiles files(data);
    TRegIniObj settings(KAV_QYX, QFileInfo(data).absolutePath() + QStringLiteral("/trial-settings.ini"));
    TPropProject project(files, settings, prompt);
    project.UseForPanelFileNames();
    TProjectStore store(files);
    TPanelTemplates templates(files);

    std::function<bool()> change;
    std::unique_ptr<TSaveAsModel> saveAs;
    if (operation.startsWith(QLatin1String("saveas-"))) {
        const QString version = QString::fromLatin1(TProjectStore::FirstVersion);
        if (!project.OpenProject(files.GetProjectFileName(QStringLiteral("Plant"), version)))
            return 3;
        project.SetFolder(files.GetProjectVersionPath(QStringLiteral("Plant"), version));
        saveAs = std::make_unique<TSaveAsModel>(store, project, prompt);
        if (operation == QLatin1String("saveas-version")) {
            saveAs->SetProject_Name(QStringLiteral("Plant"));
            saveAs->SetValue(TSaveAsModel::vpMajor, 2);
        } else if (operation == QLatin1String("saveas-project")) {
            saveAs->SetProject_Name(QStringLiteral("Copy"));
        } else {
            return Usage();
        }
        saveAs->SetChanges(QStringLiteral("saved by the trial"));
        change = [&] { return saveAs->OkClick() == TDialogEnd::deOk; };
    } else if (operation == QLatin1String("new-panel")) {
        // The installation key lives beside the data folder too.
        InitCrypto(QFileInfo(data).absolutePath());
        const QString version = QString::fromLatin1(TProjectStore::FirstVersion);
        if (!project.OpenProject(files.GetProjectFileName(QStringLiteral("Plant"), version)))
            return 3;
        project.SetFolder(files.GetProjectVersionPath(QStringLiteral("Plant"), version));
        change = [&] { return project.NewPanel(QYXD, QStringLiteral("Fresh")); };
    } else if (operation == QLatin1String("delete")) {
        change = [&] { return store.DeleteProject(QStringLiteral("Plant")); };
    } else if (operation == QLatin1String("rename")) {
        change = [&] { return store.RenameProject(QStringLiteral("Plant"), QStringLiteral("Renamed")); };
    } else if (operation == QLatin1String("template")) {
        change = [&] {
            return templates.Save(QStringLiteral("T"), data + QStringLiteral("/new.XML"),
                                  data + QStringLiteral("/new.EXT"));
        };
    } else if (operation == QLatin1String("import") || operation == QLatin1String("import-new")) {
        const bool existing = operation == QLatin1String("import");
        change = [&, existing] {
            QString error;
            return ExtractProjectArchive(argument, files.ProjectsDir(),
                                         existing ? QStringLiteral("Plant") : QStringLiteral("Imported"), existing,
                                         error);
        };
    } else {
        return Usage();
    }
    if (traced)
        std::raise(SIGSTOP); // ready: the tracer counts from here
    return change() ? 0 : 1;
}
