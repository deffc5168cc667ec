#include "comm/KAVLinkHost.h"

#include <QMetaObject>

void TKAVQueuedHost::PostKAVMessage(int Msg)
{
    QMetaObject::invokeMethod(
        &fContext,
        [this, Msg] {
            const auto it = fHandlers.find(Msg);
            if (it != fHandlers.end() && it->second) {
                const THandler handler = it->second;
                handler();
            }
        },
        Qt::QueuedConnection);
}
