#pragma once
// TKAVPanelPage: the rules of the addressable panel page's controls, headless. Facia clicks turn
// into the node codes they select; the NAC, loop, annunciator and IP-account controls show and store
// the open panel's settings, within what the user's role allows; the relation editors open only for
// an addressable panel; the panel rename carries the panel's project entry and companions along.
#include "facia/FaciaTables.h"
#include "property_model/DocNotifier.h"
#include "property_model/PropertyType.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class TKAVPanel;
class TPanelBase;
class TUserPrompt;

// The clicks of the addressable page that select a node of the open panel.
enum class TKAVClick {
    Panel,        // the brand pictures
    Contact,      // the grey background panels of the brand tabs
    Banner,       // the display-line labels
    Zones,        // the "Zones" picture
    Printer,      // the "Printer/VQB" picture
    TelcoDialer,  // the telco dialer picture and panel
    TelcoAccount, // telco accounts 1, 2
    IPDialer,     // IP dialers 1 … 8
    IPAccount,    // IP accounts (receivers) 1 … 8
    OffPremise,   // the off-premises defaults
    CMSPath,      // the CMS path
    Annunciator,  // annunciators 1 … 8
    NAC,          // NACs 1 … 4: no node of their own (TKAVPanelPage::NACClicked)
};
// The node a click selects, and whether Ctrl adds it to the selection.
TFaciaSelect KAVClickTarget(TKAVClick aClick, int aNumber, bool aCtrl);

// What the Devices tab shows of loop aLoop (1 … 4).
struct TKAVLoopView
{
    bool GroupVisible = false;
    bool MappingVisible = false;
    bool Mapping = false;
    bool ClassA = false, ClassB = false;
    bool HasFastGroup = false; // loops 2 to 4
    int FastGroupItem = -1;    // -1: none
};

// A picture of the CMS or Annunciators tab that follows the open panel's settings.
struct TKAVPicture
{
    enum TKind {
        None,
        IPAccount,  // IP account (receiver) n: image 1 in use, 0 not
        Annunciator // annunciator n: image 1 "Off", 0 any other type; its "Enabled" box with it
    } Kind = None;
    int Number = 0;
    bool operator==(const TKAVPicture &) const = default;
};

// The date and time the brand tab of the open panel shows ("" for a brand without a clock).
QString KAVClockText(TFacia aBrand, const QDateTime &aNow);

class TKAVPanelPage
{
public:
    struct TEnv
    {
        TUserPrompt &Prompt;
        std::function<TAuthority()> Role;
        TChannel Edition = KAV_NRV;
        // The panel rename: the project entry and the activity log take the new name; the
        // companions (diagnostic, actual and actual-map panels) are reopened under it.
        std::function<bool(const QString &aNewName)> SaveProjectEntry;
        std::function<void(const QString &aText)> LogActivity;
        std::function<void(const QString &aNewName)> ReopenCompanions;
    };
    explicit TKAVPanelPage(TEnv aEnv);

    // ---- NACs ----
    // NAC 3 and 4 shown only with more than two NACs and their partner (1, 2) in class B.
    static bool NACVisible(TKAVPanel &aPanel, int aNAC);
    // A hidden NAC 3 or 4 drives no correlation (its Correlation_OUT "0", written only when not).
    static void UpdateNACVisibility(TKAVPanel &aPanel);
    // Whether the user may edit the NAC groups and event notifications (not operators, visitors).
    bool MayEditGroups() const;

    // ---- Loops ----
    std::array<TKAVLoopView, 4> ShowLoopOptions(TKAVPanel &aPanel) const;
    bool MayEditLoops() const;
    // The loop handlers; false when the role refuses (nothing stored).
    bool SetLoopMapping(TKAVPanel &aPanel, int aLoop, bool aChecked);
    bool SetLoopClassA(TKAVPanel &aPanel, int aLoop, bool aClassA);
    // Item 0 "1 To 25", item 1 the loop's own range; -1 stores nothing.
    bool SetFastGroupItem(TKAVPanel &aPanel, int aLoop, int aItem);
    static TLoopFastGroupRange FastGroupOfItem(int aLoop, int aItem);

    // ---- Annunciators and IP accounts ----
    static bool AnnunciatorOn(TKAVPanel &aPanel, int aNum);
    bool MayEditAnnunciators() const { return MayEditGroups(); }
    // The "Enabled" box: LCD_C when checked, Off when not; false when the role refuses.
    bool SetAnnunciatorEnabled(TKAVPanel &aPanel, int aNum, bool aChecked);
    static bool IPAccountInUse(TKAVPanel &aPanel, int aNum);
    // The image index each picture shows.
    static int PictureImage(TKAVPanel &aPanel, TKAVPicture aPicture);
    // The picture a change of the panel's document redraws: "Account_ID" of an IP account and
    // "Receiver_Type" of an IP dialer redraw the IP account of their number, "Annunciator_Type" its
    // annunciator; any other change none.
    static TKAVPicture PictureOfChange(const TDocChange &aChange);
    // aRedraw hears each picture a change of aPanel redraws, while the subscription lives.
    [[nodiscard]] static TDocSubscription WatchPictures(TKAVPanel &aPanel,
                                                        std::function<void(TKAVPicture)> aRedraw);

    // ---- NAC click ----
    // NAC picture or panel aNAC clicked: the NAC group the inspector shows (null: no such NAC). For
    // an operator or a visitor every property of it is disabled first.
    TPropBase *NACClicked(TKAVPanel &aPanel, int aNAC) const;

    // ---- Editors and the rename ----
    // Runs aOpen when aPanel is addressable; otherwise the message and nothing opened.
    bool OpenRelationEditor(TPanelBase *aPanel, const std::function<void(TKAVPanel &)> &aOpen);
    // The inspector's name row left with a new panel name: true when renamed. aRenamed tells the
    // read that the panel was renamed since opening.
    bool OnPanelNameExit(TPanelBase *aPanel, const QString &aOldName, const QString &aNewName, bool &aRenamed);

private:
    TEnv fEnv;
};
