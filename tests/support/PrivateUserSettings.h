#pragma once
// Moves the user's settings store of this test process into a folder of the test's own, and back
// to the test-mode store when it goes out of scope.
//
// The test-mode store is one file shared by every test process, and ctest runs them side by side:
// a test that writes a value there (an access code, the pass phrase) changes what another test
// process reads at that moment. A test that needs values in the user's store writes them here.
#include <QSettings>
#include <QStandardPaths>
#include <QString>

class TPrivateUserSettings
{
public:
    explicit TPrivateUserSettings(const QString &folder) { SetUserPath(folder); }
    ~TPrivateUserSettings()
    {
        SetUserPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    TPrivateUserSettings(const TPrivateUserSettings &) = delete;
    TPrivateUserSettings &operator=(const TPrivateUserSettings &) = delete;

private:
    static void SetUserPath(const QString &folder)
    {
        // On Linux the native format is the INI format; both are set so either kind of store moves.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    }
};
