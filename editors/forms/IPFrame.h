#pragma once
// The IP frame (TPropFrameIP, 123 × 21, no scroll bars): the view of TPropFrameIPModel. Four octet
// editors "edCoders1" … "edCoders4" (25 px wide at 0, 31, 62, 93) and the black dots
// "ShapeBlackDot1" … 3 (5 × 8 at 25, 56, 87, top 12). A press on an octet gives it the focus; the
// focus leaving the frame runs the model's exit step.
#include "editors/IPFrameModel.h"

#include <QFrame>

#include <array>

class TPropBaseEditor;

class TPropFrameIP final : public QFrame
{
public:
    TPropFrameIP(TPropFrameIPModel &aModel, QWidget *aParent = nullptr);
    TPropFrameIPModel &Model() const { return fModel; }
    TPropBaseEditor &Octet(int aIdx) const { return *edCoders[aIdx]; }
    // Follows the model's four texts.
    void Refresh();

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    void OctetLeft(int aIdx);
    // Goes on to octet aIdx, its text selected (typing replaces it).
    void GoToOctet(int aIdx);

    TPropFrameIPModel &fModel;
    std::array<TPropBaseEditor *, 4> edCoders{};
};
