#pragma once
// Real panel objects of any model for the facia and main-window tests and the gallery: a project
// folder on disk, a new document of the model written into it, the panel object made, opened and
// initialised as the main window does. The installation key lives in the folder for the life of the
// object (addressable documents encipher their passwords with it).
#include "property_model/StatusComponent.h"
#include "panels/PanelBase.h"
#include "panels/PanelReports.h"
#include "support/ScriptedPrompt.h"
#include "support/TestProjectFolder.h"

#include <memory>

namespace qelttest {

class TFaciaPanels
{
public:
    TFaciaPanels();
    ~TFaciaPanels();
    TFaciaPanels(const TFaciaPanels &) = delete;
    TFaciaPanels &operator=(const TFaciaPanels &) = delete;

    // A new panel of aModel named aName (the conventional types 0-2 and 6-8, the addressable 12-22),
    // opened and initialised; null when it cannot be opened (the reason in LastError).
    std::unique_ptr<TPanelBase> Open(TPanelType aModel, const QString &aName = QStringLiteral("P1"));
    QString LastError;

    TTestProjectFolder Folder;
    TScriptedPrompt Prompt;

private:
    class TNoReports final : public TReportHost
    {
    public:
        bool ShowReport(const TReportRequest &) override { return false; }
    };
    TStatus fStatus;
    TNoReports fReports;
    TPanelDeps fDeps;
};

} // namespace qelttest
