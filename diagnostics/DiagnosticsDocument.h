#pragma once
// The document a diagnostics keeper holds in memory and its file beside the panel's files: binding
// to a file name (written from the built-in empty document when missing) and saving. Shared by the
// diagnostics keepers; the report data objects load their documents the same way.
#include "file_formats/XMLBinding.h"
#include "foundation/QeltError.h"
#include "foundation/XMLTemplates.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>

// Loads aFileName through aLoader. An error whose text does not name the file (a root of another
// kind: "Interface not supported") gets "<file>: " in front, so the user learns which file is bad.
template <class TRoot>
TXMLRef<TRoot> LoadDocumentNamingFile(TXMLRef<TRoot> (*aLoader)(const QString &), const QString &aFileName)
{
    try {
        return aLoader(aFileName);
    } catch (const EQeltError &e) {
        if (e.Message().contains(aFileName))
            throw;
        throw EQeltError(QStringLiteral("%1: %2").arg(aFileName, e.Message()));
    }
}

// The same for a document kind loaded as it stands (XMLLoadDocument).
template <class TRoot>
TXMLRef<TRoot> LoadDocumentNamingFile(const QString &aFileName)
{
    return LoadDocumentNamingFile<TRoot>(&XMLLoadDocument<TRoot>, aFileName);
}

// When a document loads its file: whenever the bound name changes (the diagnostics keepers), or
// only at the first binding, later names changing only where it is saved (the report data objects,
// whose document serves as a container emptied at every upload).
enum class TDocumentBinding { PerName, Once };

template <class TRoot>
class TDiagnosticsDocument
{
public:
    using TLoader = TXMLRef<TRoot> (*)(const QString &);
    TDiagnosticsDocument(QString (*aEmptyText)(), TLoader aLoader,
                         TDocumentBinding aBinding = TDocumentBinding::PerName)
        : fEmptyText(aEmptyText), fLoader(aLoader), fBinding(aBinding)
    {}

    const QString &FileName() const { return fFileName; }
    bool IsLoaded() const { return bool(fRoot); }
    // The loaded document; raises EQeltError naming the keeper when none is bound yet.
    TRoot &Root(const char *aKeeper) const
    {
        if (!fRoot)
            throw EQeltError(NotBound(aKeeper));
        return *fRoot;
    }
    const TXMLRef<TRoot> &Ref() const { return fRoot; }

    // Binds to aValue: a missing file is first written from the empty document; the file is loaded
    // when nothing is loaded yet or (PerName) the name is new. On a failure (the file cannot be
    // written, read or parsed) raises EQeltError naming the file and keeps the previous name and
    // document, so nothing is ever saved under the wrong name.
    void SetFileName(const QString &aValue)
    {
        QString error;
        if (!WriteFileIfMissing(aValue, fEmptyText(), error))
            throw EQeltError(error);
        if (!fRoot || (fBinding == TDocumentBinding::PerName && aValue != fFileName)) {
            TXMLRef<TRoot> loaded = LoadDocumentNamingFile(fLoader, aValue);
            fRoot = std::move(loaded);
        }
        fFileName = aValue;
    }

    // Reads the bound file again, dropping what is held in memory. Raises EQeltError naming the file
    // when it cannot be read or parsed; the document held before then stays.
    void Reload()
    {
        if (!fFileName.isEmpty())
            fRoot = LoadDocumentNamingFile(fLoader, fFileName);
    }

    // Writes the document through the safe-write helper, where its file does not hold those very
    // bytes already (a file that holds them is left untouched, its time kept: saving the same readings
    // again writes nothing). Raises EQeltError naming the file when it cannot be written (the file on
    // disk is then as it was), or when no document is bound.
    void Save(const char *aKeeper) const
    {
        QString error;
        if (!TrySave(aKeeper, error))
            throw EQeltError(error); // "Cannot write \"<file>\": <reason>"
    }
    // The same without raising: false with the reason in aError (the file on disk is then as it was).
    bool TrySave(const char *aKeeper, QString &aError) const
    {
        if (!fRoot) {
            aError = NotBound(aKeeper);
            return false;
        }
        return fRoot->OwnerDocument().SaveToFileIfChanged(fFileName, aError);
    }

private:
    static QString NotBound(const char *aKeeper)
    {
        return QStringLiteral("%1: no document is bound").arg(QString::fromLatin1(aKeeper));
    }

    QString (*fEmptyText)();
    TLoader fLoader;
    TDocumentBinding fBinding;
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

// The aSize bytes of aReply from aOffset, as a record for ReadRecordField (devices/RecordLayout.h).
// Raises EQeltError when they do not lie inside the reply.
inline std::span<const std::uint8_t> ReplyRecord(const QByteArray &aReply, qsizetype aOffset, qsizetype aSize)
{
    if (aOffset < 0 || aSize < 0 || aOffset > aReply.size() - aSize)
        throw EQeltError(QStringLiteral("A record of %1 bytes at %2 lies outside the %3-byte reply")
                             .arg(aSize)
                             .arg(aOffset)
                             .arg(aReply.size()));
    return {reinterpret_cast<const std::uint8_t *>(aReply.constData()) + aOffset, std::size_t(aSize)};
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
