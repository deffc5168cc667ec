#pragma once
// What NewPanel takes from the addressable-panel document unit: the built-in document of a new
// panel and the reload that sets the NAC type of the first four NAC zones.
#include <QString>

namespace PropProjectDeps {

// The built-in document of a new addressable panel of that name and model name.
QString NewKAVPanelXML(const QString &aPanelName, const QString &aModel);
// Loads the panel file, sets "NACType" of NAC zones 0 to 3 to "Continuous_Silenceable" and saves it.
// Raises EQeltError when the file cannot be loaded or saved.
void SetFirstNACTypes(const QString &aPanelFile);

} // namespace PropProjectDeps
