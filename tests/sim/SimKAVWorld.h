#pragma once
// The program around the addressable request chains, for tests and benchmarks: a program folder with
// the reference tables written as start-up writes them, the device catalogue of the world's edition
// and the cipher keys made for it, a project folder, and real panel objects opened in it. The world
// hands its catalogue and edition to what it makes (the panels through Deps()) and sets no
// program-wide object but the cipher keys: one world at a time.
#include "devices/BlockCopy.h"
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobal.h"
#include "panels/KAVPanel.h"
#include "property_model/PropertyType.h"
#include "property_model/StatusComponent.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class TDefaultDevices;
class TDeviceRecordCatalog;
class TUserPrompt;

namespace sim {

class TKAVWorld
{
public:
    explicit TKAVWorld(TChannel aChannel = KAV_NRV);
    ~TKAVWorld();
    TKAVWorld(const TKAVWorld &) = delete;
    TKAVWorld &operator=(const TKAVWorld &) = delete;

    // False with the reason when the folders, tables or catalogue could not be made.
    bool Valid(QString &aError) const;
    TKAVFiles &Files() { return fFiles; }
    QString DataPath() const { return fDir.path(); }
    // Copies of what the simulated panel's side encodes (kept apart from the program's).
    TBlockCopies &Copies() { return *fCopies; }
    const TDeviceRecordCatalog &RecordCatalogue() const { return *fRecordCatalogue; }
    // The device catalogue of the world's edition; the panels take it through Deps().
    TDefaultDevices &Catalogue() { return *fCatalogue; }
    TPanelDeps &Deps() { return *fDeps; }
    // The edition the world's panels and catalogue are made for.
    TChannel Edition() const { return fDeps->Channel; }
    // The program's current project name the world's panels caption their reports with.
    QString ProgramProjectName;

    // A new panel of aModel at database version aVersion with aLoops loops, saved as aName, opened
    // and initialised as the main window does. Null with the reason in aError.
    std::unique_ptr<TKAVPanel> NewPanel(TPanelType aModel, int aVersion, int aLoops, const QString &aName,
                                        QString &aError);
    // Devices on loops 1 … aLoops of aPanel: aDetectors detectors from address 1 and aModules
    // single-address modules from address 201, of the edition's first default models of each kind.
    bool AddDevices(TKAVPanel &aPanel, int aLoops, int aDetectors, int aModules, QString &aError);

private:
    QTemporaryDir fDir;
    TKAVFiles fFiles;
    QString fProjectFolder;
    TStatus fStatus;
    std::unique_ptr<TUserPrompt> fPrompt;
    std::unique_ptr<TPanelDeps> fDeps;
    std::unique_ptr<TBlockCopies> fCopies;
    std::unique_ptr<TDefaultDevices> fCatalogue;
    std::unique_ptr<TDeviceRecordCatalog> fRecordCatalogue;
    QString fError;
};

} // namespace sim
