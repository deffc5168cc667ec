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

// The text of value `name` in section "Settings" of the store (fileName as for OpenSettingsStore),
// or fallback when the value is missing, empty or not text. Read afresh at each call. Used for the
// defaults that must not be built into the program (new panels' access codes and passwords).
QString ReadSettingsTextOr(const QString &fileName, const char *name, const char *fallback);
