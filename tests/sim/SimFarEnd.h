#pragma once
// What a simulated panel is to the transport in front of it (TPanelServer): it takes the bytes the
// transport received and gives back what to send, and it is told of the modem's doings.
#include <QByteArray>
#include <QList>
#include <QString>

namespace sim {

// What a transport is to do with one received delivery.
struct TOutput
{
    struct TWrite
    {
        int DelayMs = 0; // after the previous write
        QByteArray Bytes;
    };
    QList<TWrite> Writes;
    bool DropLine = false; // the transport drops the connection (or carrier) now
};

class TFarEnd
{
public:
    virtual ~TFarEnd() = default;
    // Safe to call from the transport's thread while tests read the panel from theirs.
    virtual TOutput Receive(const QByteArray &Bytes) = 0;
    // Bytes that are not protocol (modem lines) for the transcript.
    virtual void Note(bool ToPanel, const QByteArray &Bytes, const QString &What = {}) = 0;
    // A new connection or call: a request in progress is forgotten.
    virtual void ResetInput() = 0;
    // The panel asked to be called back and has not called yet.
    virtual bool CallBackPending() const = 0;
    // The modem answered the panel's call back.
    virtual void ClearCallBack() = 0;
};

} // namespace sim
