#pragma once
// Fixed texts of the panel objects. Those the user sees pass through TranslateText when they are
// kept or shown.
#include <QLatin1StringView>

namespace PanelMsg {

// OpenPanel: the panel file is missing (with its leading blank), or cannot be loaded as a panel
// document of the family.
inline constexpr QLatin1StringView FileDoesNotExist{" File does not exist!"};
inline constexpr QLatin1StringView CannotParseData{"Cannot parse data"};
// RenamePanel: the new name's panel file exists.
inline constexpr QLatin1StringView NameMustBeUnique{"Panel name must be unique"};
// RenamePanel: the panel file could not be moved to the new name.
inline constexpr QLatin1StringView CannotRenameFile{"The panel file cannot be renamed"};
// SavePanel, SavePanelAs and SaveStatus without a document.
inline constexpr QLatin1StringView NoPanelDocument{"No panel document is open"};
inline constexpr QLatin1StringView NoStatusDocument{"No status document is bound"};

} // namespace PanelMsg
