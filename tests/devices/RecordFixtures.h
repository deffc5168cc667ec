#pragma once
// What the device-record tests share: golden records written from runs of bytes at their offsets
// (taken from the record's offset table, never from the code), the first difference of two records,
// a panel that answers the conversions from fields of its own, and a catalogue and block-copy folder
// on disk.
#include "CatalogFixture.h"

#include "devices/BlockCopy.h"
#include "devices/DeviceCatalog.h"
#include "devices/DevicePanel.h"
#include "devices/DeviceRecordCatalog.h"
#include "devices/ConfiguredDevice.h"
#include "property_model/PropertyKAVParts.h"
#include "property_model/PropertyRelation.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace recordtest {

struct TRun
{
    int Offset;
    QByteArray Bytes;
};

// aSize zero bytes with the runs written over them.
inline QByteArray Golden(int aSize, std::initializer_list<TRun> aRuns)
{
    QByteArray bytes(aSize, '\0');
    for (const TRun &run : aRuns)
        for (qsizetype i = 0; i < run.Bytes.size() && run.Offset + i < aSize; ++i)
            bytes[run.Offset + i] = run.Bytes[i];
    return bytes;
}

inline QByteArray Hex(const char *aHex)
{
    return QByteArray::fromHex(aHex);
}

// "" when equal; otherwise the first offset at which they differ, with both bytes (or the sizes).
inline std::string FirstByteDifference(const QByteArray &aActual, const QByteArray &aExpected)
{
    for (qsizetype i = 0; i < aActual.size() && i < aExpected.size(); ++i)
        if (aActual[i] != aExpected[i])
            return QStringLiteral("byte %1: %2, expected %3")
                .arg(i)
                .arg(quint8(aActual[i]), 2, 16, QLatin1Char('0'))
                .arg(quint8(aExpected[i]), 2, 16, QLatin1Char('0'))
                .toStdString();
    if (aActual.size() != aExpected.size())
        return QStringLiteral("%1 bytes, expected %2").arg(aActual.size()).arg(aExpected.size()).toStdString();
    return "";
}

// A panel whose version, loops, user keys and key lists are fields of its own.
struct TFakeDevicePanel : TDevicePanel
{
    TFakeDevicePanel()
    {
        Key1.UserKeyNumber = 1;
        Key2.UserKeyNumber = 2;
        for (int i = 0; i < 4; ++i)
            Loops[std::size_t(i)].LoopNum = i + 1;
    }
    QString GetDatabase_Version() override { return Version; }
    TPropKAVLoop *GetPropLoop(int aLoop) override
    {
        return aLoop >= 1 && aLoop <= 4 ? &Loops[std::size_t(aLoop - 1)] : nullptr;
    }
    int GetNumUserKey() override { return 2; }
    TPropUserKey *GetUserKey(int aIndex) override { return aIndex == 0 ? &Key1 : aIndex == 1 ? &Key2 : nullptr; }
    int GetNumCorrelation() override { return kCorrelationBits; }
    TUserKeyObjectLists &UserKeyObjectLists() override { return Lists; }
    TChannel Edition() override { return Channel; }
    bool HLBSensors() override { return UseHLBSensors; }

    QString Version = QStringLiteral("16");
    TChannel Channel = KAV_NRV;
    bool UseHLBSensors = false;
    std::array<TPropKAVLoop, 4> Loops;
    TPropUserKey Key1;
    TPropUserKey Key2;
    TUserKeyObjectLists Lists;
};

// The built-in catalogue on disk, loaded once for every test of a suite.
struct TLoadedCatalogue
{
    TLoadedCatalogue() : Catalog(Folder.Files)
    {
        Catalog.Initialize(false);
        Records = std::make_unique<TDeviceRecordCatalog>(Catalog, Folder.Files);
    }
    TBuiltInFolder Folder;
    TDeviceCatalog Catalog;
    std::unique_ptr<TDeviceRecordCatalog> Records;
};

// A conversion context over the fake panel, the loaded catalogue and a copy folder of its own;
// edition KAV_NRV (not numbered by address), the standard models table. Logged texts are kept.
struct TRecordContextFixture
{
    explicit TRecordContextFixture(const TDeviceRecordCatalog &aCatalogue)
        : Copies(Data.path()), Context(Panel, aCatalogue, Copies)
    {
        Context.Channel = KAV_NRV;
        Context.UseHLBSensors = false;
        Context.OnLog = [this](const QString &aText) { Logged << aText; };
    }
    QTemporaryDir Data;
    TFakeDevicePanel Panel;
    TBlockCopies Copies;
    TDeviceRecordContext Context;
    QStringList Logged;
};

} // namespace recordtest
