#pragma once
// The project commands' dialogs (IProjectMenuDialogs) as forms run through the dialog runner: the
// project manager, save-as and the template dialog, and the project manager's own small dialogs.
#include "main/ProjectMenu.h"
#include "users/forms/ProjectForm.h"

class THelpAddress;

class TProjectMenuDialogs final : public IProjectMenuDialogs
{
public:
    explicit TProjectMenuDialogs(const THelpAddress &aHelp) : fHelp(aHelp) {}
    bool RunProjectManager(TProjectManagerModel &aModel) override;
    bool RunSaveAs(TSaveAsModel &aModel) override;
    bool RunTemplates(TPanelTemplateModel &aModel) override;
    IProjectDialogs &ProjectDialogs() override { return fProjectDialogs; }

private:
    const THelpAddress &fHelp;
    TFormProjectDialogs fProjectDialogs;
};
