#include "foundation/forms/WindowExtras.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>

#include <memory>
#include <vector>

#ifndef QELT_EXTRAS_INSTALL_DIR
#define QELT_EXTRAS_INSTALL_DIR "../lib/qelt" // relative to the installed program's folder
#endif

namespace {

struct TLoaded
{
    bool Tried = false;
    IWindowExtras *Extras = nullptr;
    QString Error;
};

// The libraries loaded, held to the end of the program and never released: the windows keep the
// module's objects until then. Held here rather than dropped, so that the handles stay owned.
std::vector<QLibrary *> &LoadedLibraries()
{
    static auto *libraries = new std::vector<QLibrary *>;
    return *libraries;
}

TLoaded &Loaded()
{
    static TLoaded loaded;
    return loaded;
}

} // namespace

QStringList WindowExtrasFolders()
{
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.absolutePath(), QDir::cleanPath(program.absoluteFilePath(QStringLiteral(".."))),
            QDir::cleanPath(program.absoluteFilePath(QStringLiteral(QELT_EXTRAS_INSTALL_DIR)))};
}

IWindowExtras *LoadWindowExtras(const QStringList &aFolders, QString &aError)
{
    const QString name = QString::fromLatin1(kWindowExtrasFile);
    for (const QString &folder : aFolders) {
        const QString path = QDir(folder).absoluteFilePath(name);
        if (!QFileInfo(path).isFile())
            continue;
        // Never unloaded: the windows keep the module's objects until the program ends.
        auto library = std::make_unique<QLibrary>(path);
        // Qt unloads, at exit, a library no QLibrary still refers to: the module stays mapped to
        // the very end, as the objects it made may be freed or scanned after that.
        library->setLoadHints(QLibrary::PreventUnloadHint);
        using TEntry = IWindowExtras *(*)(int);
        const auto entry = reinterpret_cast<TEntry>(library->resolve(kWindowExtrasEntry));
        if (!entry) {
            aError = QStringLiteral("the module %1 cannot be loaded: %2").arg(path, library->errorString());
            return nullptr;
        }
        LoadedLibraries().push_back(library.release());
        if (IWindowExtras *extras = entry(IWindowExtras::kVersion))
            return extras;
        aError = QStringLiteral("the module %1 belongs to another version of the program").arg(path);
        return nullptr;
    }
    aError =
        QStringLiteral("the module %1 is missing (looked in %2)").arg(name, aFolders.join(QStringLiteral(", ")));
    return nullptr;
}

IWindowExtras *WindowExtras()
{
    TLoaded &loaded = Loaded();
    if (!loaded.Tried) {
        loaded.Tried = true;
        loaded.Extras = LoadWindowExtras(WindowExtrasFolders(), loaded.Error);
    }
    return loaded.Extras;
}

QString WindowExtrasError()
{
    return Loaded().Error;
}

QString WindowExtrasUnavailable(const QString &aFeature)
{
    return QStringLiteral("%1 unavailable: %2").arg(aFeature, WindowExtrasError());
}

QWidget *NewWindowExtrasUnavailableLabel(const QString &aFeature)
{
    auto *label = new QLabel(WindowExtrasUnavailable(aFeature));
    label->setObjectName(QStringLiteral("lblUnavailable"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
