#pragma once
// The document a diagnostics keeper holds in memory and its file beside the panel's files: binding
// to a file name (written from the built-in empty document when missing) and saving. Shared by the
// loop-status, loop-progress and mapping-error keepers.
#include "file_formats/XMLBinding.h"
#include "foundation/QeltError.h"
#include "foundation/XMLTemplates.h"

#include <QByteArray>
#include <QString>

#include <memory>

template <class TRoot>
class TDiagnosticsDocument
{
public:
    using TLoader = TXMLRef<TRoot> (*)(const QString &);
    TDiagnosticsDocument(QString (*aEmptyText)(), TLoader aLoader) : fEmptyText(aEmptyText), fLoader(aLoader) {}

    const QString &FileName() const { return fFileName; }
    bool IsLoaded() const { return bool(fRoot); }
    // The loaded document; raises EQeltError naming the keeper when none is bound yet.
    TRoot &Root(const char *aKeeper) const
    {
        if (!fRoot)
            throw EQeltError(QStringLiteral("%1: no document is bound").arg(QString::fromLatin1(aKeeper)));
        return *fRoot;
    }
    const TXMLRef<TRoot> &Ref() const { return fRoot; }

    // Binds to aValue: a missing file is first written from the empty document; the file is loaded
    // when nothing is loaded yet or the name is new. On a failure (the file cannot be written, read or
    // parsed) raises EQeltError and keeps the previous name and document, so nothing is ever saved
    // under the wrong name.
    void SetFileName(const QString &aValue)
    {
        QString error;
        if (!WriteFileIfMissing(aValue, fEmptyText(), error))
            throw EQeltError(error);
        if (fRoot && aValue == fFileName)
            return;
        TXMLRef<TRoot> loaded = fLoader(aValue);
        fRoot = std::move(loaded);
        fFileName = aValue;
    }

    // Writes the document through the safe-write helper. Raises EQeltError naming the file when it
    // cannot be written (the file on disk is then as it was), or when no document is bound.
    void Save(const char *aKeeper) const
    {
        TRoot &root = Root(aKeeper);
        QString error;
        if (!root.OwnerDocument().SaveToFile(fFileName, error))
            throw EQeltError(error); // "Cannot write \"<file>\": <reason>"
    }

private:
    QString (*fEmptyText)();
    TLoader fLoader;
    QString fFileName;
    TXMLRef<TRoot> fRoot;
};

// Refuses a reply shorter than its record before anything is changed: "The <record> reply has <n>
// bytes; <needed> are needed".
inline void RequireReplyBytes(const QByteArray &aReply, int aNeeded, const char *aRecord)
{
    if (aReply.size() < aNeeded)
        throw EQeltError(QStringLiteral("The %1 reply has %2 bytes; %3 are needed")
                             .arg(QString::fromLatin1(aRecord))
                             .arg(aReply.size())
                             .arg(aNeeded));
}

// The single instance of a keeper class T (which makes TSingleInstance<T> its friend, so that only
// this makes it).
template <class T>
struct TSingleInstance
{
    static std::unique_ptr<T> &Slot()
    {
        static std::unique_ptr<T> instance;
        return instance;
    }
    // The instance, made when missing.
    static T &Ensure()
    {
        if (!Slot())
            Slot().reset(new T);
        return *Slot();
    }
    // The instance; raises EQeltError(aNotCreated) when there is none.
    static T &Existing(const char *aNotCreated)
    {
        if (!Slot())
            throw EQeltError(QString::fromLatin1(aNotCreated));
        return *Slot();
    }
};
