#pragma once
// The block codecs' test rig: a stand-alone panel (support/KAVBlockFakePanel.h), the block copies in
// a temporary folder, and a scripted prompt that fails the test on any question not expected.
#include "devices/BlockCopy.h"
#include "support/KAVBlockFakePanel.h"
#include "support/ScriptedPrompt.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace qelttest {

// A context over a panel with its copies in a temporary folder.
struct TBlockRig
{
    explicit TBlockRig(IKAVBlockPanel &aPanel) : Copies(Data.path()), Context(aPanel, Copies)
    {
        Context.Channel = KAV_QYX;
        Context.OnLog = [](const QString &) {};
    }
    QByteArray Copy(TBlockCopyFolder aFolder, const QString &aName) const
    {
        QFile f(Copies.FilePath(aFolder, aName));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir Data;
    TBlockCopies Copies;
    TKAVBlockContext Context;
    TScriptedPrompt Prompt;
};

// "00 3C FF" → bytes.
inline QByteArray Hex(const char *aSpaced)
{
    return QByteArray::fromHex(QByteArray(aSpaced).replace(' ', ""));
}

// aBytes with aPatch laid over it at aOffset.
inline QByteArray Patched(QByteArray aBytes, int aOffset, const QByteArray &aPatch)
{
    aBytes.replace(aOffset, aPatch.size(), aPatch);
    return aBytes;
}

} // namespace qelttest
