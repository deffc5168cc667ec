/*
 * Each dialog is a local form over the caller's model, destroyed before the result returns; any
 * outcome but QDialog::Accepted gives false.
 */
#include "main/forms/ProjectMenuDialogs.h"

#include "foundation/forms/DialogRunner.h"
#include "users/forms/PanelForm.h"
#include "users/forms/SaveAsForm.h"

bool TProjectMenuDialogs::RunProjectManager(TProjectManagerModel &aModel)
{
    // fHelp is only a reference, so its object must outlive this one.
    TFormProject form(aModel, fHelp);
    return DialogRunner().Run(form) == QDialog::Accepted;
}

bool TProjectMenuDialogs::RunSaveAs(TSaveAsModel &aModel)
{
    TFormSaveAs form(aModel);
    return DialogRunner().Run(form) == QDialog::Accepted;
}

bool TProjectMenuDialogs::RunTemplates(TPanelTemplateModel &aModel)
{
    TFormPanel form(aModel);
    return DialogRunner().Run(form) == QDialog::Accepted;
}
