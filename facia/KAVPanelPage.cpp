/*
 * Works out what the front picture of a KAV panel shows and carries the user's clicks and edits to
 * the panel model. Clicks become tree node codes; the display methods read NACs, loops,
 * annunciators and IP accounts from the panel passed in, and the setters write back after checking
 * the user's role. The state used here is in that panel and in fEnv, which supplies the role, the
 * edition and the callbacks. A loop, annunciator or IP account whose lookup throws EQeltError is
 * taken as not there.
 */
#include "facia/KAVPanelPage.h"

#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "panels/KAVPanel.h"

#include <QDebug>

#include <algorithm>

namespace {

struct TKAVClickEntry
{
    TKAVClick Click;
    int Code; // the node code, or its base plus the control's number
    bool Numbered;
    // Whether a held Ctrl key is passed on in the selection; for the other rows it is dropped.
    bool CtrlAdds;
};

constexpr TKAVClickEntry kClicks[] = {
    {TKAVClick::Panel, 9, false, false},        {TKAVClick::Contact, 90, false, false},
    {TKAVClick::Banner, 91, false, false},      {TKAVClick::Zones, 93, false, false},
    {TKAVClick::Printer, 97, false, true},      {TKAVClick::TelcoDialer, 941, false, true},
    {TKAVClick::TelcoAccount, 942, true, true}, {TKAVClick::IPDialer, 9420, true, true},
    {TKAVClick::IPAccount, 9450, true, true},   {TKAVClick::OffPremise, 946, false, true},
    {TKAVClick::CMSPath, 947, false, true},     {TKAVClick::Annunciator, 980, true, true},
};

bool IsFourLoopType(TPanelType aType)
{
    return aType == QYXF || aType == WXLC || aType == PVNC;
}

// The second item of the fast group range of loops 2, 3 and 4.
TLoopFastGroupRange OwnRange(int aLoop)
{
    // Any loop but 2 and 3 gets the last range, so callers must keep loop 1 out, as
    // SetFastGroupItem does.
    return aLoop == 2 ? gr101To125 : aLoop == 3 ? gr126To150 : gr151To175;
}

TPropKAVLoop *LoopOf(TKAVPanel &aPanel, int aLoop)
{
    // GetPropLoop can throw; turning that into null lets ShowLoopOptions go on with the other
    // loops.
    try {
        return aLoop >= 1 && aLoop <= 4 ? aPanel.GetPropLoop(aLoop) : nullptr;
    } catch (const EQeltError &e) {
        qWarning().noquote() << "no loop settings" << aLoop << ":" << e.Message();
        return nullptr;
    }
}

} // namespace

TFaciaSelect KAVClickTarget(TKAVClick aClick, int aNumber, bool aCtrl)
{
    // IP account 3 gives 9450 + 3 = 9453 and annunciator 5 gives 985; for rows that are not
    // numbered aNumber is ignored.
    for (const TKAVClickEntry &e : kClicks)
        if (e.Click == aClick)
            return {e.Code + (e.Numbered ? aNumber : 0), e.CtrlAdds && aCtrl};
    return {kKAVPanelTag, false};
}

QString KAVClockText(TFacia aBrand, const QDateTime &aNow)
{
    const QString time = aNow.toString(QStringLiteral("hh:mm:ss"));
    const QString date = aNow.toString(QStringLiteral("MM/dd/yyyy"));
    // The gap differs by front: 15 spaces give 8 + 15 + 10 = 33 characters, 3 spaces give 21.
    // Other brands get an empty text.
    switch (aBrand) {
    case TFacia::QYX:
    case TFacia::NRV: return time + QString(15, QLatin1Char(' ')) + date;
    case TFacia::DRL:
    case TFacia::WRT: return time + QString(3, QLatin1Char(' ')) + date; // the WRT front is the DRL form's
    default: return {};
    }
}

TKAVPanelPage::TKAVPanelPage(TEnv aEnv) : fEnv(std::move(aEnv)) {}

bool TKAVPanelPage::MayEditGroups() const
{
    // With no Role callback the user counts as a visitor, the role with the fewest rights here.
    const TAuthority role = fEnv.Role ? fEnv.Role() : Visitor;
    return role != auOperator && role != Visitor;
}

bool TKAVPanelPage::MayEditLoops() const
{
    // Operators may change loop settings, though MayEditGroups refuses them.
    return (fEnv.Role ? fEnv.Role() : Visitor) != Visitor;
}

// ---- NACs ----------------------------------------------------------------------------------------

bool TKAVPanelPage::NACVisible(TKAVPanel &aPanel, int aNAC)
{
    if (aNAC < 1 || aNAC > aPanel.NumNACZones())
        return false;
    if (aNAC <= 2)
        return true;
    // NAC 3 depends on NAC 1 and NAC 4 on NAC 2: it shows while that NAC is class B.
    TPropKAVNACZone *partner = aPanel.GetPropKAVNACZone(aNAC - 2);
    return aPanel.NumNACZones() > 2 && partner && partner->GetNAC_Class() == B;
}

void TKAVPanelPage::UpdateNACVisibility(TKAVPanel &aPanel)
{
    if (aPanel.NumNACZones() <= 2)
        return;
    // A hidden NAC must not keep a correlation, so it is reset to "0"; one already at "0" is not
    // written again.
    for (int n : {3, 4})
        if (!NACVisible(aPanel, n))
            if (TPropKAVNACZone *nac = aPanel.GetPropKAVNACZone(n);
                nac && nac->GetCorrelation_OUT() != QLatin1String("0"))
                nac->SetCorrelation_OUT(QStringLiteral("0"));
}

// ---- Loops ---------------------------------------------------------------------------------------

std::array<TKAVLoopView, 4> TKAVPanelPage::ShowLoopOptions(TKAVPanel &aPanel) const
{
    std::array<TKAVLoopView, 4> views{};
    const bool fourLoop = IsFourLoopType(aPanel.PanelType());
    TNumLoop loops = nl1;
    if (TPropKAVPanel *settings = aPanel.GetPropPanel())
        loops = settings->GetNumber_of_Loops();
    const bool noMapping = fEnv.Edition == KAV_QYX || fEnv.Edition == KAV_WRT;
    for (int l = 1; l <= 4; ++l) {
        TKAVLoopView &v = views[size_t(l - 1)];
        // The groups add up with the count: at nl3 those of loops 1, 2 and 3 show and that of loop
        // 4 does not.
        v.GroupVisible =
            l == 1 || (l == 2 && loops >= nl2) || (l == 3 && loops >= nl3) || (l == 4 && loops == nl4);
        v.HasFastGroup = l >= 2;
        if (l >= 3 && !fourLoop)
            continue; // loops 3 and 4 are shown only for the four-loop panels
        TPropKAVLoop *loop = LoopOf(aPanel, l);
        if (!loop)
            continue;
        v.Mapping = !noMapping && loop->GetMapping() == Yes;
        v.ClassA = loop->GetLoop_Class() == A;
        v.ClassB = loop->GetLoop_Class() == B;
        if (l >= 2) {
            // The choice has two items: range value 1 becomes item 0, and a higher one becomes
            // item 1, as min(3 - 1, 1) = 1 for 3. grNone gives -1, no item.
            const int range = int(loop->GetFast_Group_Range());
            v.FastGroupItem = range == int(grNone) ? -1 : std::min(range - 1, 1);
        }
        // The mapping box of loop 3 does not wait for its group to show; those of loops 2 and 4
        // do.
        v.MappingVisible = !noMapping && (l == 1 || l == 3 || v.GroupVisible);
    }
    if (!fourLoop) // the four-loop mapping boxes stay as they are only on four-loop panels
        views[2].MappingVisible = views[3].MappingVisible = false;
    return views;
}

bool TKAVPanelPage::SetLoopMapping(TKAVPanel &aPanel, int aLoop, bool aChecked)
{
    // The role is checked before the lookup; false tells the caller that nothing was written.
    TPropKAVLoop *loop = MayEditLoops() ? LoopOf(aPanel, aLoop) : nullptr;
    if (!loop)
        return false;
    loop->SetMapping(aChecked ? Yes : No);
    return true;
}

bool TKAVPanelPage::SetLoopClassA(TKAVPanel &aPanel, int aLoop, bool aClassA)
{
    TPropKAVLoop *loop = MayEditLoops() ? LoopOf(aPanel, aLoop) : nullptr;
    if (!loop)
        return false;
    loop->SetLoop_Class(aClassA ? A : B);
    return true;
}

TLoopFastGroupRange TKAVPanelPage::FastGroupOfItem(int aLoop, int aItem)
{
    // Inverse of the item choice in ShowLoopOptions: for loop 3, item 0 gives gr1To25 and item 1
    // gives gr126To150.
    return aItem == 0 ? gr1To25 : aItem == 1 ? OwnRange(aLoop) : grNone;
}

bool TKAVPanelPage::SetFastGroupItem(TKAVPanel &aPanel, int aLoop, int aItem)
{
    TPropKAVLoop *loop = MayEditLoops() && aLoop >= 2 ? LoopOf(aPanel, aLoop) : nullptr;
    if (!loop || aItem < 0 || aItem > 1)
        return false;
    loop->SetFast_Group_Range(FastGroupOfItem(aLoop, aItem));
    return true;
}

// ---- Annunciators and IP accounts ----------------------------------------------------------------

bool TKAVPanelPage::AnnunciatorOn(TKAVPanel &aPanel, int aNum)
{
    // A missing annunciator counts as off, so PictureImage still gets an answer.
    try {
        return aPanel.GetPropAnnunciator(aNum)->GetAnnunciator_Type() != Off;
    } catch (const EQeltError &) {
        return false;
    }
}

bool TKAVPanelPage::SetAnnunciatorEnabled(TKAVPanel &aPanel, int aNum, bool aChecked)
{
    if (!MayEditAnnunciators())
        return false;
    try {
        // Checking the box sets LCD_C whatever type the annunciator had before.
        aPanel.GetPropAnnunciator(aNum)->SetAnnunciator_Type(aChecked ? LCD_C : Off);
    } catch (const EQeltError &e) {
        qWarning().noquote() << "no annunciator" << aNum << ":" << e.Message();
        return false;
    }
    return true;
}

bool TKAVPanelPage::IPAccountInUse(TKAVPanel &aPanel, int aNum)
{
    try {
        // The dialer and the account of the same number are read together; if either lookup
        // throws, the account counts as not in use.
        TPropKAVIPDialer *dialer = aPanel.GetPropKAVIPDialers(aNum);
        TPropKAVIPAccount *account = aPanel.GetPropKAVIPAccounts(aNum);
        const bool inactive = dialer->GetReceiver_Type() == Inactive;
        // For this receiver type an active dialer is not enough: an account ID of "FFFF", in upper
        // or lower case, also counts as not in use.
        if (dialer->GetIP_Receiver() == rtVorndal)
            return !(inactive
                     || account->GetAccount_ID().compare(QLatin1String("FFFF"), Qt::CaseInsensitive) == 0);
        return !inactive;
    } catch (const EQeltError &) {
        return false;
    }
}

int TKAVPanelPage::PictureImage(TKAVPanel &aPanel, TKAVPicture aPicture)
{
    switch (aPicture.Kind) {
    // The two kinds number their images in opposite order: an account in use is image 1, an
    // annunciator that is on is image 0.
    case TKAVPicture::IPAccount: return IPAccountInUse(aPanel, aPicture.Number) ? 1 : 0;
    case TKAVPicture::Annunciator: return AnnunciatorOn(aPanel, aPicture.Number) ? 0 : 1;
    default: return 0;
    }
}

TKAVPicture TKAVPanelPage::PictureOfChange(const TDocChange &aChange)
{
    if (aChange.Kind != DocValue || !aChange.Object)
        return {};
    if (auto *account = dynamic_cast<TPropKAVIPAccount *>(aChange.Object);
        account && aChange.PropName == u"Account_ID")
        return {TKAVPicture::IPAccount, account->IPAccountIndex};
    // IPAccountInUse depends on the receiver type, so a dialer change redraws the account picture
    // of the same number.
    if (auto *dialer = dynamic_cast<TPropKAVIPDialer *>(aChange.Object);
        dialer && aChange.PropName == u"Receiver_Type")
        return {TKAVPicture::IPAccount, dialer->IPDialerIndex};
    if (auto *annunciator = dynamic_cast<TPropKAVAnnunciator *>(aChange.Object);
        annunciator && aChange.PropName == u"Annunciator_Type")
        return {TKAVPicture::Annunciator, annunciator->AnnunciatorNum};
    return {};
}

TDocSubscription TKAVPanelPage::WatchPictures(TKAVPanel &aPanel, std::function<void(TKAVPicture)> aRedraw)
{
    return aPanel.DocNotifier().Subscribe(
        [redraw = std::move(aRedraw)](const TDocChange &aChange) {
            if (const TKAVPicture picture = PictureOfChange(aChange); picture.Kind != TKAVPicture::None && redraw)
                redraw(picture);
        },
        DocValue);
}

// ---- NAC click -----------------------------------------------------------------------------------

TPropBase *TKAVPanelPage::NACClicked(TKAVPanel &aPanel, int aNAC) const
{
    TPropKAVNACZone *nac = aNAC >= 1 && aNAC <= aPanel.NumNACZones() ? aPanel.GetPropKAVNACZone(aNAC) : nullptr;
    // The group is still returned, so such a user can look at it but not edit it.
    if (nac && !MayEditGroups())
        nac->DisableAll();
    return nac;
}

// ---- Editors and the rename ----------------------------------------------------------------------

bool TKAVPanelPage::OpenRelationEditor(TPanelBase *aPanel, const std::function<void(TKAVPanel &)> &aOpen)
{
    auto *panel = dynamic_cast<TKAVPanel *>(aPanel);
    if (!panel) {
        fEnv.Prompt.Inform(
            TranslateText(QStringLiteral("No Panel Selected or Selected Panel is not a KAV Panel")));
        return false;
    }
    try {
        aOpen(*panel);
    } catch (const EQeltError &e) {
        fEnv.Prompt.Error(e.Message());
    }
    // True means a KAV panel was there; an opener that threw has had its error shown and still
    // ends here.
    return true;
}

bool TKAVPanelPage::OnPanelNameExit(TPanelBase *aPanel, const QString &aOldName, const QString &aNewName,
                                    bool &aRenamed)
{
    // Set first so that each early return reports no rename. False is returned only when the model
    // refuses the name.
    aRenamed = false;
    if (!aPanel)
        return true;
    // The panel model checks the name (no path characters, no existing panel) and renames its files.
    if (!aPanel->RenamePanel(aOldName, aNewName))
        return false;
    aRenamed = true;
    if (fEnv.SaveProjectEntry)
        fEnv.SaveProjectEntry(aNewName);
    if (fEnv.LogActivity) {
        QString text = TranslateText(QStringLiteral("Rename panel from %s to %s"));
        // Each pass fills the first "%s" left, so the old name goes in before the new one; a
        // translation without a mark left is not changed.
        for (const QString &name : {aOldName, aNewName})
            if (const qsizetype at = text.indexOf(QLatin1String("%s")); at >= 0)
                text.replace(at, 2, name);
        fEnv.LogActivity(text);
    }
    if (dynamic_cast<TKAVPanel *>(aPanel) && fEnv.ReopenCompanions)
        fEnv.ReopenCompanions(aNewName);
    return true;
}
