#pragma once
// Fixed texts of the property base's failures. Most reach no user: the hooks and Clone swallow
// them, and a getter or setter then keeps the property's value.
#include <QLatin1StringView>

namespace PropBaseMsg {

inline constexpr QLatin1StringView PropNotFound{"Property %1 does not exist"};
inline constexpr QLatin1StringView PropReadOnly{"Property %1 is read-only"};
inline constexpr QLatin1StringView NotInteger{"'%1' is not a valid integer value"};
inline constexpr QLatin1StringView NotFloat{"'%1' is not a valid floating point value"};
inline constexpr QLatin1StringView OutOfRange{"'%1' is out of range (%2 to %3)"};
inline constexpr QLatin1StringView NotEnumValue{"'%1' is not a value of %2"};
inline constexpr QLatin1StringView ListIndex{"List index out of bounds (%1)"};
inline constexpr QLatin1StringView PropDeclaredTwice{
    "Class %1 publishes %2 and %3, names that differ only in letter case"};

} // namespace PropBaseMsg

// Texts of the project object. Those shown to the user or stored pass through TranslateText.
namespace PropProjectMsg {

inline constexpr QLatin1StringView RegionBlank{"Region cannot be blank"};
inline constexpr QLatin1StringView SiteBlank{"Site cannot be blank"};
inline constexpr QLatin1StringView Draft{"Draft"};
inline constexpr QLatin1StringView NoProject{"No project is open"};
inline constexpr QLatin1StringView NoActivityLog{"The activity log is not open"};
inline constexpr QLatin1StringView ProjectFileGone{
    "The project file %1 does not exist any more; the project was not saved"};
inline constexpr QLatin1StringView CannotWriteLog{"Cannot write the activity log %1"};
inline constexpr QLatin1StringView CannotWritePanel{"Cannot write the panel file %1: %2"};
inline constexpr QLatin1StringView PanelFilesNotDeleted{"Not every file of panel %1 could be deleted"};

} // namespace PropProjectMsg
