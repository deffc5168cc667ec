#pragma once
// The per-user settings store: QSettings with organisation "NRV" and application "Halvorn" (on
// Linux an INI file under the user's configuration folder), or an INI file named by the caller
// (tests, a second profile). Every value is written as text. A store is opened for each access, so
// a value changed by hand takes effect at the next use.
#include <QString>

#include <memory>

class QSettings;

inline constexpr char kSettingsOrganisation[] = "NRV";
inline constexpr char kSettingsApplication[] = "Halvorn";

// fileName empty: the user's store; otherwise that INI file.
std::unique_ptr<QSettings> OpenSettingsStore(const QString &fileName);
