#pragma once
// Two panels of real device objects (installed: four loops; configured: two), the loop map's
// environment over them with every configured-side edit recorded, and a scripted prompt. The
// configured devices the fixture makes belong to a document, whose notifier the map works on.
#include "diagnostics/MappingPresenter.h"

#include "devices/PropDevice.h"
#include "property_model/DocNotifier.h"

#include <QObject>

#include "support/LoopDevicePanel.h"
#include "support/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <vector>

namespace qelttest {

class MapPresenter : public testing::Test
{
protected:
    // The configured panel's document: declared before the panels, so it outlives the devices.
    struct TDocument final : QObject, TDocNotifierOwner
    {
        TDocNotifier Notifier;
        TDocNotifier &DocNotifier() override { return Notifier; }
    } ExpectedDocument;
    TLoopDevicePanel Actual{4}, Expected{2};
    TScriptedPrompt Prompt;
    bool MappingOn = false;
    int DatabaseVersion = 15;
    std::vector<QString> Events; // log lines and saves, in order
    std::function<void()> PendingRead;
    std::function<void(bool)> PendingUnfinished;

    TMapEnvironment Environment(TChannel aEdition = KAV_NRV, bool aReadOnly = false)
    {
        TMapEnvironment env;
        env.Expected = &Expected;
        env.Actual = &Actual;
        env.ExpectedNotifier = &ExpectedDocument.Notifier;
        env.Edition = aEdition;
        env.ReadOnlyUser = aReadOnly;
        env.LoopMappingEnabled = [this](int) { return MappingOn; };
        env.ActualDatabaseVersion = [this] { return DatabaseVersion; };
        env.AddExpectedDevice = [this](int aLoop, int aAddress, TDeviceModel aModel) -> TPropDevice * {
            const TPropDevice *installed = Actual.GetDeviceByAddr(aLoop, aAddress);
            TPropDevice &d = installed && installed->IsModule()
                                 ? static_cast<TPropDevice &>(Expected.AddModule(aLoop, aAddress))
                                 : static_cast<TPropDevice &>(Expected.AddDetector(aLoop, aAddress));
            d.SetModel(aModel);
            d.setParent(&ExpectedDocument);
            return &d;
        };
        env.DeleteExpectedDevice = [this](int aLoop, int aAddress) {
            Events.push_back(QStringLiteral("delete %1").arg(aAddress));
            Expected.Remove(aLoop, aAddress);
        };
        env.MoveExpectedDevice = [this](int aLoop, int aFrom, int aTo) {
            Events.push_back(QStringLiteral("move %1 %2").arg(aFrom).arg(aTo));
            Expected.Move(aLoop, aFrom, aTo);
        };
        env.AcceptActual = [this](TPropDevice &a, TPropDevice &e) {
            e.SetSerial_Number(a.GetSerial_Number());
            e.SetModel(a.GetModel());
            e.SetShort_Address(a.GetShort_Address());
            Events.push_back(QStringLiteral("accept %1").arg(a.GetDevice_Address()));
        };
        env.SaveActualPanel = [this](QString &) {
            Events.push_back(QStringLiteral("save"));
            return true;
        };
        env.StatusLog = [this](const QString &aLine) { Events.push_back(aLine); };
        env.StartMappingRead = [this](std::function<void()> aReady, std::function<void(bool)> aUnfinished) {
            PendingRead = std::move(aReady);
            PendingUnfinished = std::move(aUnfinished);
            return true;
        };
        return env;
    }

    // An installed detector, mapped and communicating, wired to the panel at level 1.
    TPropDevice &Installed(int aAddress, const QString &aSerial, int aShort)
    {
        TPropDevice &d = Actual.AddDetector(1, aAddress);
        d.SetSerial_Number(aSerial);
        d.SetShort_Address(aShort);
        d.SetLevel(1);
        d.SetMapped(Yes);
        d.SetCommunicating(Yes);
        return d;
    }
    TPropDevice &Configured(int aAddress, const QString &aSerial)
    {
        TPropDevice &d = Expected.AddDetector(1, aAddress);
        d.setParent(&ExpectedDocument);
        d.SetSerial_Number(aSerial);
        return d;
    }
};

} // namespace qelttest
