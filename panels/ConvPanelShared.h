#pragma once
// What the two conventional families (TConvPanel, TPLMPanel) do alike: the event rows, the zone
// settings a model hides or locks, and opening, saving and the status names of their documents.
#include "file_formats/XMLBinding.h"
#include "panels/PanelReports.h"
#include "foundation/QeltError.h"
#include "panels/ConvPanelModels.h"
#include "property_model/PropertyComponent.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <span>

struct TPanelDeps;

namespace ConvPanelShared {

// The report forms of a family and how each is shown (please-wait box, modal preview).
struct TConvReports
{
    TReportForm PanelForm;
    bool PanelModal;
    bool StatusWaitBox;
    bool StatusModal;
    TReportForm DiffForm;
    bool DiffWaitBox;
    bool DiffModal;
};
inline constexpr TConvReports KROReports{TReportForm::rfConvPanel,     false, false, false,
                                         TReportForm::rfDiffConvPanel, true,  false};
inline constexpr TConvReports PLMReports{TReportForm::rfPLMPanel,     true,  true, true,
                                         TReportForm::rfDiffPLMPanel, false, true};

// The configuration report of panel document aFileName, captioned with the project's name.
bool ShowPanelReport(const TPanelDeps &aDeps, const TConvReports &aForms, const QString &aFileName);
// The status report of status file aFileName for a panel of aNumNAC NACs and aNumIDC IDC zones.
bool ShowStatusReport(const TPanelDeps &aDeps, const TConvReports &aForms, const QString &aFileName, int aNumNAC,
                      int aNumIDC);
// The difference report of panel aPanelName against its ".ORG" copy; its pages go to the ".QRP"
// file. A name that is no panel name raises EQeltError.
bool ShowDiffReport(const TPanelDeps &aDeps, const TConvReports &aForms, const QString &aPanelName);

// The banner line of an LCD number ("Line_1", "Line_2"); empty for any other number.
QString BannerKey(int aLCDNum);

// One group per name, owned by aOwner: EventID its position from 1, bound by aBind, named aPrefix +
// name; then its Event is set to the name, which the binding writes into the row's Name, so every
// opening brings the rows to the fixed names.
template <class T, class TBind>
QList<T *> CreateEventGroups(QObject &aOwner, const QString &aPrefix, std::span<const char *const> aNames,
                             TBind aBind)
{
    QList<T *> groups;
    for (std::size_t i = 0; i < aNames.size(); ++i) {
        const QString name = QString::fromLatin1(aNames[i]);
        auto *group = new T(&aOwner);
        group->EventID = int(i) + 1;
        aBind(*group);
        group->SetName(aPrefix + name);
        groups.append(group);
        group->SetEvent(name);
    }
    return groups;
}

// Event rows (TPropEventRow: the IDC, system and NAC events of either series) as CreateEventGroups
// makes them, each set and get of a row going to aSet and aGet of aPanel with the row's EventID.
template <class T, class TPanel>
QList<T *> CreateEventRows(TPanel &aPanel, const QString &aPrefix, std::span<const char *const> aNames,
                           bool (TPanel::*aSet)(int, const QString &, const QString &),
                           QString (TPanel::*aGet)(int, const QString &))
{
    return CreateEventGroups<T>(aPanel, aPrefix, aNames, [&aPanel, aSet, aGet](T &aRow) {
        aRow.OnSetIDCEvent = [&aPanel, aSet](int n, const QString &k, const QString &v) {
            return (aPanel.*aSet)(n, k, v);
        };
        aRow.OnGetIDCEvent = [&aPanel, aGet](int n, const QString &k) { return (aPanel.*aGet)(n, k); };
    });
}

// Hides and locks what model aModel does not use on IDC zone group aZone (number aNum).
void DecorateIDCZone(TPropBase &aZone, const TConvPanelModel &aModel, int aNum);

// Switches the update notification of every group of aGroups.
template <class T>
void EnableUpdates(const QList<T *> &aGroups, bool aEnable)
{
    for (T *group : aGroups)
        group->SetEnableUpdate(aEnable);
}

// " File does not exist!" in aError when no file aPath exists.
bool PanelFileExists(const QString &aPath, QString &aError);
// "Cannot parse data", the text of a panel file that cannot be loaded.
QString CannotParseDataText();

// Loads a panel file through aLoad into aDocument and names the document after aPath. False with
// the text for fError in aError when the file is missing (" File does not exist!") or cannot be
// loaded as the family's document ("Cannot parse data"; the loader's own message in aLoaderMessage).
// aDocument is then unchanged.
template <class TRoot>
bool OpenDocument(const QString &aPath, TXMLRef<TRoot> (*aLoad)(const QString &), TXMLRef<TRoot> &aDocument,
                  QString &aError, QString &aLoaderMessage)
{
    if (!PanelFileExists(aPath, aError))
        return false;
    const bool loaded = FalseOnError(aLoaderMessage, [&] {
        TXMLRef<TRoot> document = aLoad(aPath);
        document->OwnerDocument().SetFileName(aPath);
        aDocument = std::move(document);
        return true;
    });
    if (!loaded)
        aError = CannotParseDataText();
    return loaded;
}

// Stamps the root's LastModified with aNow as a day number ("." whatever the locale) and writes the
// whole document through the safe write, to aFileName or, when that is empty, under the document's
// own name (which never changes here). Under its own name a document whose file holds its bytes
// already is neither stamped nor written. False with the reason in aError when there is no document
// (aRoot null) or the write fails; the old file is then intact.
bool SaveDocument(TXMLNode *aRoot, const QString &aFileName, const QDateTime &aNow, QString &aError);

// Copies attribute aName of every item of aFrom into the item at the same position of aTo, for the
// items both lists hold. An item without the attribute gives an empty name; aFrom is not changed.
void CopyItemNames(TXMLNodeCollection &aFrom, TXMLNodeCollection &aTo, const char *aName);

} // namespace ConvPanelShared
