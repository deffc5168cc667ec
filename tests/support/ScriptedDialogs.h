#pragma once
// A dialog runner for tests: each modal dialog a form opens through DialogRunner() is handled by the
// next step queued for its objectName. The step gets the dialog already shown, drives it by keys and
// clicks (TFormDriver), and the runner returns the result the dialog reached (accept(), reject() or
// done(r)), then hides it. No event loop runs in between. A dialog without a queued step fails the
// test and is rejected.
//
//   TScriptedDialogRunner dialogs;
//   dialogs.On("FormProgress", [](QDialog &d) { TFormDriver(d).FireTimer("timExecute"); });
#include "foundation/forms/DialogRunner.h"

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <map>

class TScriptedDialogRunner final : public TDialogRunner
{
public:
    using TStep = std::function<void(QDialog &Dialog)>;

    TScriptedDialogRunner() { fPrevious = SetDialogRunner(this); }
    ~TScriptedDialogRunner() override
    {
        SetDialogRunner(fPrevious);
        for (const auto &[name, steps] : fSteps)
            if (!steps.empty())
                ADD_FAILURE() << steps.size() << " step(s) for dialog " << name.toStdString() << " never ran";
    }
    TScriptedDialogRunner(const TScriptedDialogRunner &) = delete;
    TScriptedDialogRunner &operator=(const TScriptedDialogRunner &) = delete;

    // Queues Step for the next dialog named Name.
    void On(const QString &Name, TStep Step) { fSteps[Name].push_back(std::move(Step)); }

    int Run(QDialog &Dialog) override
    {
        Ran << Dialog.objectName();
        std::deque<TStep> &steps = fSteps[Dialog.objectName()];
        if (steps.empty()) {
            ADD_FAILURE() << "unexpected dialog: " << Dialog.objectName().toStdString();
            return QDialog::Rejected;
        }
        const TStep step = std::move(steps.front());
        steps.pop_front();
        Dialog.setResult(QDialog::Rejected);
        Dialog.show();
        step(Dialog);
        const int result = Dialog.result();
        Dialog.hide();
        return result;
    }

    // The objectName of every dialog run, in order.
    QStringList Ran;

private:
    std::map<QString, std::deque<TStep>> fSteps;
    TDialogRunner *fPrevious = nullptr;
};
