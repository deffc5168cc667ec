#pragma once
// The actual/expected comparison ("Actual vs Expected Data") and the choice of an expected device
// ("Select Expected"): one installed device beside its configured counterpart, row by row over the
// installed device's visible properties, with the commands that take the installed device into the
// configuration. It works on the loop map's panels, loop and matching mode (TMapPresenter).
#include "foundation/HelpTopics.h"
#include "diagnostics/MappingColours.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class IHelpViewer;
class TComparisonGrid;
class TMapPresenter;
class TPropDevice;
class TUserPrompt;

enum TAEOperation { aeoAccept, aeoSelectExpected };

struct TComparisonRow
{
    QString Name;        // the property's name
    QString Description; // its caption, translated
    QString Actual;      // the value texts as shown (empty on a check-box row)
    QString Expected;    // empty without an expected device or where it lacks the property
    bool HasExpected = false;
    bool CheckBox = false; // a check-box row: the two marks below
    bool ActualChecked = false;
    bool ExpectedChecked = false;
    TMapColour Result = mcMatched;
};

// A configured device the user may name as the installed one's counterpart.
struct TExpectedCandidate
{
    TPropDevice *Device = nullptr;
    QStringList Cells; // address, serial number, line 1, line 2
};

class TComparisonPresenter
{
public:
    static constexpr int HelpContext = ::HelpContext::ActualExpected;

    // aHelp shows the help topic of the current row's property (none: no help shown).
    TComparisonPresenter(TMapPresenter &aMap, TUserPrompt &aPrompt, IHelpViewer *aHelp = nullptr);
    ~TComparisonPresenter();

    void SetDevices(TPropDevice *aActual, TPropDevice *aExpected);
    TPropDevice *Actual() const { return fActual; }
    TPropDevice *Expected() const { return fExpected; }

    // One row per visible property of the installed device; the configured device's value of the
    // same property beside it.
    std::vector<TComparisonRow> Rows() const;
    // The three grids' current row, scrolling and in-place editing.
    TComparisonGrid &Grid() { return *fGrid; }
    // Configured devices may be changed here (the map's legend is enabled: not an operator or visitor).
    bool EditsAllowed() const;
    TUserPrompt &Prompt() const { return fPrompt; }
    // The description cell's colour: red for an error, yellow for a warning, silver otherwise; its
    // text is red on the selected row of a warning.
    static QColor DescriptionColour(TMapColour aResult);
    static bool DescriptionTextRed(TMapColour aResult, bool aSelected)
    {
        return aSelected && aResult == mcWarning;
    }

    bool AcceptEnabled() const;
    bool SelectEnabled() const;
    // Writes aText into the expected device's property (the property's own checks apply); false with
    // the reason told when it refuses. The map cell is recoloured.
    bool EditExpected(const QString &aPropName, const QString &aText);

    // Takes the installed device into the configuration (a configured device is made when there is
    // none, moved to the installed address when that is free), and its second half with it.
    void AcceptActual();

    // ---- Select Expected ----
    static QStringList CandidateHeader();
    std::vector<TExpectedCandidate> Candidates() const;
    // Gives aChosen (one of Candidates) the installed device's identity, then compares the pair.
    // False, nothing changed, when aChosen is null.
    bool SelectExpected(TPropDevice *aChosen);

private:
    TMapPresenter &fMap;
    TUserPrompt &fPrompt;
    TPropDevice *fActual = nullptr;
    TPropDevice *fExpected = nullptr;
    std::unique_ptr<TComparisonGrid> fGrid;

    void CleanUpSecondAddress(TAEOperation aOperation, TPropDevice &aActual);
    void AssignActualIdentity(TPropDevice &a, TPropDevice &e) const;
    void AssignLinkedIdentity(TPropDevice &a, TPropDevice &e) const;
    // The installed devices of aActual's group (releasing or DZQ), by the map's serial groups, with
    // a warning for an entry or device that is missing.
    std::vector<TPropDevice *> GroupMembers(TPropDevice &aActual, int aStep, int aCount) const;
    void MarkReconciledAndLinked(TPropDevice &aDevice);
    TPropDevice *MoveToActualAddress(TPropDevice &aExpected, TPropDevice &aActual);
};
