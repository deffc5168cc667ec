// The shared steps of the block codecs: version, copies, streams, notes.
#include "panels/KAVBlockPanel.h"

#include "devices/BlockCopy.h"
#include "devices/DeviceRecordConversions.h"
#include "foundation/QeltError.h"
#include "property_model/PropertyKAVPanel.h"

#include <QDebug>
#include <QIODevice>

namespace {
// Supplies the steps that the block encoders and decoders have in common. A note is kept in the
// call's context and logged as well, whereas a stream that takes too few bytes ends the call with
// an exception.
const char *const SStreamShort = "The block could not be written to the stream: %1 of %2 bytes written";
}

void TKAVBlockContext::Note(const QString &aText)
{
    Notes << aText;
    if (OnLog)
        OnLog(aText);
    else
        qDebug().noquote() << aText;
}

int StrictBlockVersion(IKAVBlockPanel &aPanel)
{
    return StrictDatabaseVersion(aPanel.PanelGroup().GetDatabase_Version());
}

int LenientBlockVersion(IKAVBlockPanel &aPanel)
{
    return LenientDatabaseVersion(aPanel.PanelGroup().GetDatabase_Version());
}

void WriteBlockCopy(TKAVBlockContext &aContext, TBlockCopyFolder aFolder, const QString &aFileName,
                    const QByteArray &aBytes, std::initializer_list<TCopyBlank> aBlanks)
{
    // Blanking works on a separate array that detaches when written to, so the caller's aBytes
    // keep their codes for the stream.
    QByteArray copy = aBytes;
    for (const TCopyBlank &b : aBlanks)
        if (b.Offset >= 0 && b.Offset + b.Width <= copy.size())
            std::fill_n(copy.data() + b.Offset, b.Width, '\0');
    aContext.Copies.WriteOrRaise(aFolder, aFileName, copy);
}

void WriteToStream(QIODevice &aStream, const QByteArray &aBytes)
{
    const qint64 n = aStream.write(aBytes);
    // QIODevice::write returns -1 on an error, which the message shows as 0 bytes written.
    if (n != aBytes.size())
        throw EQeltError(QString::fromLatin1(SStreamShort).arg(qMax<qint64>(n, 0)).arg(aBytes.size()));
}
