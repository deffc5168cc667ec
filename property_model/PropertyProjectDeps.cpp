// What NewPanel takes from the addressable-panel document unit.
#include "property_model/PropertyProjectDeps.h"

#include "file_formats/IKAVPanel.h"
#include "foundation/QeltError.h"
#include "foundation/XMLTemplatesKAV.h"

namespace PropProjectDeps {

QString NewKAVPanelXML(const QString &aPanelName, const QString &aModel)
{
    return GetNewKAVPanelXML(aPanelName, aModel);
}

void SetFirstNACTypes(const QString &aPanelFile)
{
    // The built-in document carries "Lumora_Audible_Visible_Silence" in its four NAC zones.
    auto root = LoadKAVPanel(aPanelFile);
    auto nacs = root->Get_NACZones();
    for (int i = 0; i < 4; ++i)
        nacs->NACZone(i)->SetByName("NACType", QStringLiteral("Continuous_Silenceable"));
    root->Resync();
    QString error;
    if (!root->OwnerDocument().Save(error))
        throw EQeltError(error);
}

} // namespace PropProjectDeps
