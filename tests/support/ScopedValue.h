#pragma once
// Scoped changes of process-wide state for tests. Each one puts the old state back when it goes out of
// scope, also when a fatal assertion leaves the test early, so one test's setting never leaks into the
// next (as TScriptedPrompt does for the user prompt).
#include <QLocale>

#include <utility>

namespace qelttest {

// Gives a global variable (CurrentChannel, AppFolder, ResStrings, ...) a value for one scope.
template <typename T>
class TScopedValue
{
public:
    TScopedValue(T &variable, T value) : fVariable(variable), fSaved(std::exchange(variable, std::move(value))) {}
    ~TScopedValue() { fVariable = std::move(fSaved); }
    TScopedValue(const TScopedValue &) = delete;
    TScopedValue &operator=(const TScopedValue &) = delete;

private:
    T &fVariable;
    T fSaved;
};

// Makes locale the default locale (QLocale::setDefault) for one scope.
class TScopedDefaultLocale
{
public:
    explicit TScopedDefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~TScopedDefaultLocale() { QLocale::setDefault(fSaved); }
    TScopedDefaultLocale(const TScopedDefaultLocale &) = delete;
    TScopedDefaultLocale &operator=(const TScopedDefaultLocale &) = delete;

private:
    const QLocale fSaved; // the default before this scope
};

} // namespace qelttest
