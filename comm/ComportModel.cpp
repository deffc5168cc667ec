/*
 * Edits a copy of the port settings held in the fields: FormShow loads it, the click handlers
 * change it, and BitBtnOkClick hands it to the property object. The debug switch bypasses that
 * copy and goes to the settings registry on its own click. An EQeltError while the port values are
 * loaded or stored becomes fError plus a false result, so the caller has to test the result.
 */
#include "comm/ComportModel.h"

#include "foundation/QeltError.h"
#include "foundation/RegIniComponent.h"
#include "foundation/StringResource.h"
#include "property_model/PropertyComPort.h"

TComportModel::TComportModel(TPropComPort &aComPort, TRegIniObj &aSettings)
    : fComPort(aComPort), fSettings(aSettings)
{}

QStringList TComportModel::PortCaptions()
{
    // The position in this list is the number stored for the port: item 2, "COM 3", is written as
    // TComPort(2).
    static constexpr const char *kCaptions[PortCount] = {QELT_TR_NOOP("COM 1"), QELT_TR_NOOP("COM 2"),
                                                         QELT_TR_NOOP("COM 3"), QELT_TR_NOOP("COM 4")};
    QStringList captions;
    for (const char *caption : kCaptions)
        captions << TranslateText(QString::fromLatin1(caption)); // QELT_TR_NOOP
    return captions;
}

void TComportModel::Changed()
{
    if (OnChange)
        OnChange();
}

bool TComportModel::FormShow()
{
    fError.clear();
    bool ok = true;
    try {
        fUseComPort = fComPort.GetUseComPort() == Yes;
        fUseNetwork = fComPort.GetUseNetwork() == Yes;
        // The radio group holds four items: a port beyond them is shown as none of them.
        const int stored = int(fComPort.GetComPort());
        fIndex = stored < PortCount ? stored : -1;
    } catch (const EQeltError &e) {
        fError = e.Message();
        ok = false;
    }
    fDebug = StoredDebug();
    Changed();
    return ok;
}

bool TComportModel::StoredDebug() const
{
    try {
        return fSettings.Debug();
    } catch (const EQeltError &) {
        return false; // a value changed by hand into another type than text
    }
}

void TComportModel::cbUseComPortClick(bool aChecked)
{
    fUseComPort = aChecked;
    Changed();
}

bool TComportModel::cbDebugClick(bool aChecked)
{
    fError.clear();
    const bool done = fSettings.WriteOrTell([&] { fSettings.SetDebug(aChecked); },
                                            [this](const QString &aText) { fError = aText; });
    fDebug = done ? aChecked : StoredDebug();
    Changed();
    return fError.isEmpty();
}

void TComportModel::rgComportClick(int aIndex)
{
    // An index outside 0 to 3 keeps the earlier choice; Changed still runs, so the window can show
    // that choice again.
    if (aIndex >= 0 && aIndex < PortCount)
        fIndex = aIndex;
    Changed();
}

bool TComportModel::BitBtnOkClick()
{
    fError.clear();
    try {
        fComPort.SetUseNetwork(fUseNetwork ? Yes : No);
        fComPort.SetUseComPort(fUseComPort ? Yes : No);
        // At -1 the stored port is left alone. Setters that succeeded before a throw are not
        // rolled back here.
        if (fIndex >= 0)
            fComPort.SetComPort(TComPort(fIndex));
    } catch (const EQeltError &e) {
        fError = e.Message();
        return false;
    }
    return true;
}
