#pragma once
// TFormUserKeys: the user-key editor "User Keys" (client 862 × 564) over TUserKeyModel and the
// relation base window. The key is chosen with the buttons "01" and "02"; its function with the
// "Function:" list; the correlation groups go from "Correlations" to its "Items", where for Disable
// an option list floats over the row chosen. The filter boxes, the outputs, the panel reporting and
// the event-notification button are not shown.
//
// ShowUserKeyEditor is the one way in; it returns the key current at its close (LastSelUserKey).
#include "editors/UserKeyModel.h"
#include "editors/forms/BaseRelationForm.h"

class QComboBox;
class QToolButton;

class TFormUserKeys final : public TFormBaseRelation
{
public:
    TFormUserKeys(TUserKeyModel &aModel, const TRelationEditorContext &aContext, QWidget *aParent = nullptr);
    ~TFormUserKeys() override;

    TUserKeyModel &UserKeyModel() const { return fUserKeyModel; }
    void Start() override;
    void Refresh() override;

protected:
    void resizeEvent(QResizeEvent *aEvent) override;
    void showEvent(QShowEvent *aEvent) override;
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    void PlaceOptionList();

    TUserKeyModel &fUserKeyModel;
    QToolButton *fKeys[2] = {};
    QComboBox *fFunction = nullptr;
    QComboBox *fOption = nullptr;
    bool fRenderingKeys = false;
};

int ShowUserKeyEditor(const TRelationEditorContext &aContext);
