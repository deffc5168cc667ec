/*
 * Implements message posting by handing the number to the fMessages queue.
 */
#include "comm/KAVLinkHost.h"

void TKAVQueuedHost::PostKAVMessage(int Msg)
{
    fMessages.Post(Msg);
}
