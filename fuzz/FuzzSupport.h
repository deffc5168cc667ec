#pragma once
// What the fuzz targets that need Qt, a folder or the installation key share.
#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "foundation/RegIniComponent.h"
#include "foundation/UserPrompt.h"
#include "property_model/PropertyProject.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qeltfuzz {

// A folder of the run's own, removed at exit.
inline QTemporaryDir &Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// For LLVMFuzzerInitialize: the application object, the folder and (withInstallKey) an installation
// key made in that folder. Non-zero when something is missing.
inline int Start(int *argc, char ***argv, bool withInstallKey)
{
    static QCoreApplication app(*argc, *argv);
    if (!Folder().isValid())
        return 1;
    if (withInstallKey)
        InitCrypto(Folder().path());
    return 0;
}

// Writes the input as the file Name in the folder and returns its path; a write that fails ends
// the run (it is no finding of the target).
inline QString WriteInput(const char *name, const std::uint8_t *data, std::size_t size)
{
    const QString path = Folder().filePath(QString::fromLatin1(name));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        __builtin_trap();
    return path;
}

// A project object on objects of the run's own: a file-naming object and settings in the folder,
// the headless prompt.
inline std::unique_ptr<TPropProject> NewProject()
{
    static TKAVFiles files(Folder().path());
    static const TRegIniObj settings(KAV_QYX, Folder().filePath(QStringLiteral("Settings.ini")));
    return std::make_unique<TPropProject>(files, settings, UserPrompt());
}

} // namespace qeltfuzz
