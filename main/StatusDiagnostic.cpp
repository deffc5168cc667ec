/*
 * A menu click runs its hooks in order, each one optional, and fOpen, held by a scope object only
 * while the modal show runs, keeps a click that arrives meanwhile from opening a second window.
 */
#include "main/StatusDiagnostic.h"

#include "foundation/UserPrompt.h"
#include "main/MainWindowModel.h"
#include "main/PanelMigration.h"
#include "panels/KAVPanel.h"

namespace {

// Clears the open flag however the window's show ends.
class TOpenScope
{
public:
    explicit TOpenScope(bool &aOpen) : fOpen(aOpen) { fOpen = true; }
    ~TOpenScope() { fOpen = false; }
    TOpenScope(const TOpenScope &) = delete;
    TOpenScope &operator=(const TOpenScope &) = delete;

private:
    bool &fOpen;
};

} // namespace

TStatusDiagnostic::TStatusDiagnostic(TStatusDiagnosticEnvironment aEnv) : fEnv(std::move(aEnv)) {}

void TStatusDiagnostic::mnuStatusDiagnosticClick()
{
    if (fEnv.CloseCommStatus)
        fEnv.CloseCommStatus();
    TMainWindowModel &window = fEnv.Window;
    auto *diagnostic = dynamic_cast<TKAVPanel *>(window.DiagnosticPanel());
    // The casts give null for another kind of panel or for none, and the click then goes straight
    // on to the tree selection.
    if (dynamic_cast<TKAVPanel *>(window.Panel()) && diagnostic && fEnv.ShowDiagnostics && !fOpen) {
        try {
            // Declared inside the try block, so fOpen is false again before the handler shows its
            // prompt.
            const TOpenScope open(fOpen);
            fEnv.ShowDiagnostics(*diagnostic);
        } catch (const std::exception &e) {
            fEnv.Prompt.Error(ExceptionText(e));
        }
    }
    if (fEnv.SelectTreeNode)
        fEnv.SelectTreeNode();
}
