// STAND-IN (to be swapped): see PropertyProjectDeps.h.
#include "property_model/PropertyProjectDeps.h"

#include "foundation/QeltError.h"

namespace PropProjectDeps {

namespace {
const char *const kNotAvailable = "Addressable panel documents are not available in this build";
}

QString NewKAVPanelXML(const QString &, const QString &)
{
    throw EQeltError(kNotAvailable);
}

void SetFirstNACTypes(const QString &)
{
    throw EQeltError(kNotAvailable);
}

} // namespace PropProjectDeps
