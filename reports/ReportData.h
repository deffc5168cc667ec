#pragma once
// The common part of the report data objects: the document they fill, bound to its file once, and
// the two operations the session's report chains call (TKAVReportData).
//
// An upload runs Clear, one FromStream per reply (the derived class decodes, in memory only), then
// Save at the end of the read. Only Save writes the file, in one safe write, and only then empties
// the document: a read that fails or is stopped half-way never reaches Save, so the file keeps the
// last complete read (or the empty document), and a failed write loses nothing.
#include "comm/KAVReportData.h"
#include "diagnostics/DiagnosticsDocument.h"

template <class TRoot>
class TReportDataOf : public TKAVReportData
{
public:
    const QString &Filename() const { return fDocument.FileName(); }
    // Names the file: a missing one is written from the kind's empty document (three lines); the
    // file is loaded only when no document is bound yet, a later name changing only where Save
    // writes. Raises EQeltError naming the file when it cannot be written, read or parsed; the name
    // and document held before stay in force.
    void SetFilename(const QString &aValue) { fDocument.SetFileName(aValue); }
    // The bound document; null before the first file name.
    const TXMLRef<TRoot> &Document() const { return fDocument.Ref(); }

    // Removes every Record; nothing is written (nothing happens before the first file name).
    void Clear() override
    {
        if (fDocument.IsLoaded())
            fDocument.Root(fClass).Clear();
    }
    // Writes the document to Filename, then empties it. False with the reason (naming the file, or
    // that no document is bound) when it could not be written; the document then keeps its records
    // and the file is as it was.
    bool Save(QString &Error) override
    {
        if (!fDocument.TrySave(fClass, Error))
            return false;
        Clear();
        return true;
    }

protected:
    TReportDataOf(const char *aClass, QString (*aEmptyText)(), TXMLRef<TRoot> (*aLoader)(const QString &))
        : fClass(aClass), fDocument(aEmptyText, aLoader, TDocumentBinding::Once)
    {}
    // The bound document; raises EQeltError naming the class before the first file name.
    TRoot &Bound() const { return fDocument.Root(fClass); }

private:
    const char *fClass;
    TDiagnosticsDocument<TRoot> fDocument;
};
