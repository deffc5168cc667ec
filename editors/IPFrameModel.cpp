/*
 * Ties four integer octet editors into one dotted address and handles what spans them: moving on
 * while typing, and the check when the focus leaves. SetProp and AddProps bind each octet through
 * NameOf, so the four property names must be set first. Requests to the owner or view go out
 * through callbacks that may be unset.
 */
#include "editors/IPFrameModel.h"

#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"

#include <utility>

namespace {

const QString kInvalidMask = QStringLiteral("Invalid Subnet Mask.");

} // namespace

TPropFrameIPModel::TPropFrameIPModel(TUserPrompt &aPrompt) : fPrompt(aPrompt)
{
    for (auto &octet : fOctets) {
        octet = std::make_unique<TPropIntegerEditorModel>(aPrompt);
        // The frame's key handling replaces the octets' own moves.
        octet->OnMoveUp = [this](TPropEditorModel &) {
            if (OnMoveUp)
                OnMoveUp(*this);
        };
        octet->OnMoveDown = [this](TPropEditorModel &) {
            if (OnMoveDown)
                OnMoveDown(*this);
        };
    }
}

QString TPropFrameIPModel::NameOf(int aIdx) const
{
    const QString *names[] = {&PropName1, &PropName2, &PropName3, &PropName4};
    return *names[aIdx];
}

QStringList TPropFrameIPModel::OctetTexts() const
{
    QStringList texts;
    for (const auto &octet : fOctets)
        texts << octet->Text();
    return texts;
}

void TPropFrameIPModel::SetProp(TPropBase *aProp)
{
    fProp = aProp;
    fProps.clear();
    if (aProp)
        fProps << aProp;
    for (int i = 0; i < 4; ++i) {
        if (aProp)
            fOctets[i]->SetProp(aProp, NameOf(i));
        else
            fOctets[i]->SetPropObject(nullptr);
    }
}

void TPropFrameIPModel::AddProps(const QList<TPropBase *> &aList, const QString &)
{
    fProps = aList;
    if (aList.isEmpty())
        return;
    fProp = aList.first();
    for (int i = 0; i < 4; ++i)
        fOctets[i]->AddProps(fProps, NameOf(i));
}

// Reads and clears the filled flag on each key, so it covers just the key right after a third
// digit. Typing 127. in octet 0: the 7 makes the text three long and returns 1; the full stop then
// arrives in octet 1 and returns -1 instead of skipping on to octet 2.
int TPropFrameIPModel::OctetKey(int aIdx, QChar aKey, const QString &aText)
{
    constexpr int kOctetDigits = 3;
    const bool filled = std::exchange(fFilledOctet, false);
    if (aIdx < 0 || aIdx >= 3)
        return -1;
    if (aKey == QLatin1Char('.'))
        return filled || aText.isEmpty() ? -1 : aIdx + 1;
    if (!aKey.isDigit() || aText.size() < kOctetDigits)
        return -1;
    fFilledOctet = true;
    return aIdx + 1;
}

void TPropFrameIPModel::ProcessOnExit()
{
    if (!OnValidate || OnValidate(*this))
        return;
    fPrompt.Error(TranslateText(kInvalidMask));
    // All four octets go back together, since the mask is judged as a whole.
    for (auto &octet : fOctets)
        octet->RestoreOldValues();
    if (OnFocusOctet)
        OnFocusOctet(0);
}
