#pragma once
// The program around the addressable request chains, for tests and benchmarks: a program folder with
// the reference tables written as start-up writes them, the global device catalogue and the cipher
// keys made for it, the edition set, a project folder, and real panel objects opened in it. One at a
// time: it installs the program-wide objects and puts back what it found when it goes.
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
    explicit TKAVWorld(TChannel Channel = KAV_NRV);
    ~TKAVWorld();
    TKAVWorld(const TKAVWorld &) = delete;
    TKAVWorld &operator=(const TKAVWorld &) = delete;

    // False with the reason when the folders, tables or catalogue could not be made.
    bool Valid(QString &Error) const;
    TKAVFiles &Files() { return fFiles; }
    QString DataPath() const { return fDir.path(); }
    // Copies of what the simulated panel's side encodes (kept apart from the program's).
    TBlockCopies &Copies() { return *fCopies; }
    const TDeviceRecordCatalog &RecordCatalogue() const { return *fRecordCatalogue; }
    // The device catalogue (also installed as the program-wide one while the world stands).
    TDefaultDevices &Catalogue() { return *fCatalogue; }
    TPanelDeps &Deps() { return *fDeps; }
    // The program's current project name the world's panels caption their reports with.
    QString ProgramProjectName;

    // A new panel of Model at database version Version with Loops loops, saved as Name, opened and
    // initialised as the main window does. Null with the reason in Error.
    std::unique_ptr<TKAVPanel> NewPanel(TPanelType Model, int Version, int Loops, const QString &Name,
                                        QString &Error);
    // Devices on loops 1 … Loops of Panel: Detectors detectors from address 1 and Modules
    // single-address modules from address 201, of the edition's first default models of each kind.
    bool AddDevices(TKAVPanel &Panel, int Loops, int Detectors, int Modules, QString &Error);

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
    TDefaultDevices *fPreviousCatalogue = nullptr;
    TChannel fPreviousChannel;
    QString fError;
};

} // namespace sim
