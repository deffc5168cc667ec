#pragma once
// Stand-ins for what a loop device reaches: a catalogue with given input and output types, and a
// storage that answers from a table of texts and logs every call in order.
//   device values: "set Name=Value", "get Name"
//   row values:    "set#n Name=Value", "get#n Name" (n the row's NotificationNum)
#include "devices/DeviceIOCatalog.h"
#include "devices/DeviceStorage.h"
#include "devices/PropDevice.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <utility>

struct TFakeIOCatalog : TDeviceIOCatalog
{
    QSet<std::pair<qint32, qint32>> Inputs, Outputs; // (panel model, device type)
    bool IsDeviceAnInput(qint32 panelModelID, qint32 deviceTypeID) const override
    {
        return Inputs.contains({panelModelID, deviceTypeID});
    }
    bool IsDeviceAnOutput(qint32 panelModelID, qint32 deviceTypeID) const override
    {
        return Outputs.contains({panelModelID, deviceTypeID});
    }
};

struct TRecordingStorage : TDeviceStorage
{
    QHash<QString, QString> Doc; // answers to device gets, by storage name
    QStringList Log;
    bool StoreResult = true;

    QString GetDetectorFromStorage(TPropDevice &, int, int, const QString &aName) override { return Get(aName); }
    QString GetModuleFromStorage(TPropDevice &, int, int, const QString &aName) override { return Get(aName); }
    bool SetDetectorToStorage(TPropDevice &, int, int, const QString &aName, const QString &aValue) override
    {
        return Set(aName, aValue);
    }
    bool SetModuleToStorage(TPropDevice &, int, int, const QString &aName, const QString &aValue) override
    {
        return Set(aName, aValue);
    }
    QString GetDeviceNotification(TPropNotification &aRow, const QString &aName) override
    {
        Log << QStringLiteral("get#%1 %2").arg(aRow.NotificationNum).arg(aName);
        return QString();
    }
    bool SetDeviceNotification(TPropNotification &aRow, const QString &aName, const QString &aValue) override
    {
        Log << QStringLiteral("set#%1 %2=%3").arg(aRow.NotificationNum).arg(aName, aValue);
        return true;
    }
    bool AddDeviceToStorage(int, int, TPropDevice &, QString &aError) override
    {
        aError = QStringLiteral("not here");
        return false;
    }

    QString Get(const QString &aName)
    {
        Log << QStringLiteral("get ") + aName;
        return Doc.value(aName);
    }
    bool Set(const QString &aName, const QString &aValue)
    {
        Log << QStringLiteral("set %1=%2").arg(aName, aValue);
        Doc.insert(aName, aValue);
        return StoreResult;
    }
    // The logged stores only, in order.
    QStringList Sets() const
    {
        QStringList sets;
        for (const QString &line : Log)
            if (line.startsWith(QLatin1String("set ")))
                sets << line.mid(4);
        return sets;
    }
};
