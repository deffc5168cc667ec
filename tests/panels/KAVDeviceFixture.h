#pragma once
// A panel file on disk with the built-in catalogue of the KAV_NRV edition, and a device list over it,
// for the device-list, relation and user-key tests.
#include "devices/CatalogFixture.h"

#include "devices/DefaultDevicesComponent.h"
#include "devices/PropDetector.h"
#include "devices/PropModule.h"
#include "file_formats/IKAVPanel.h"
#include "foundation/XMLTemplatesKAV.h"
#include "panels/KAVDeviceList.h"

#include "support/KAVDeviceHost.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

class KAVDeviceFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.Written);
        Builder.SetChannel(KAV_NRV);
        Builder.Initialize(false);
        ASSERT_TRUE(Dir.isValid());
        File = Dir.filePath("Lobby.XML");
        const QString text = BuildNewKAVPanelXML("Lobby", "WXLB", QDateTime(QDate(2026, 1, 5), QTime(9, 0)),
                                                 {"8695", "7581", "5986"}, [](const QString &p) {
                                                     return QStringLiteral("ENC(") + p + ")";
                                                 });
        ASSERT_NO_FATAL_FAILURE(qelttest::WriteWholeFile(File, text.toLatin1()));
        Host.Root = LoadKAVPanel(File);
        Host.Owner = &Owner;
        Host.Loops = 2;
        Host.Root->SetByName("NumberOfLoop", "2");
    }

    // The document as it is in memory.
    QByteArray Document() const { return Host.Root->OwnerDocument().SaveToXML(); }
    // Saves the document and reads it again from the file, as a panel is opened.
    void Reopen()
    {
        QString error;
        ASSERT_TRUE(Host.Root->OwnerDocument().Save(error)) << error.toStdString();
        List.ClearDevices();
        Host.Root = LoadKAVPanel(File);
    }
    IKAVPanel::IXMLLoop LoopElement(int aLoop) { return IKAVPanel::KAVLoop(*Host.Root, aLoop); }
    // Appends a device element with these attributes to loop aLoop of the document.
    void PutElement(int aLoop, bool aDetector, std::initializer_list<std::pair<const char *, QString>> aAttributes)
    {
        const IKAVPanel::IXMLLoop loop = LoopElement(aLoop);
        TXMLRef<TXMLNode> element;
        if (aDetector)
            element = loop->Get_Detectors()->Add();
        else
            element = loop->Get_Modules()->Add();
        for (const auto &[name, value] : aAttributes)
            element->SetByName(name, value);
    }
    // A module element of one address with its placement.
    void PutModule(int aLoop, const char *aModel, int aAddress, int aStart = 0, int aNumberAddresses = 1,
                   const QString &aSerial = QStringLiteral("0000000000"))
    {
        PutElement(aLoop, false,
                   {{"Model", QString::fromLatin1(aModel)},
                    {"Address", QString::number(aAddress)},
                    {"StartAddress", QString::number(aStart ? aStart : aAddress)},
                    {"ParentAddress", "0"},
                    {"ChildAddress", "0"},
                    {"NumberAddresses", QString::number(aNumberAddresses)},
                    {"SerialNumber", aSerial}});
    }
    void PutDetector(int aLoop, const char *aModel, int aAddress,
                     const QString &aSerial = QStringLiteral("0000000000"))
    {
        PutElement(aLoop, true,
                   {{"Model", QString::fromLatin1(aModel)},
                    {"Address", QString::number(aAddress)},
                    {"StartAddress", QString::number(aAddress)},
                    {"ParentAddress", "0"},
                    {"ChildAddress", "0"},
                    {"SerialNumber", aSerial}});
    }

    TBuiltInFolder Folder;
    TDefaultDevices Builder{Folder.Files};
    QTemporaryDir Dir;
    QString File;
    QObject Owner;
    qelttest::TKAVDeviceHost Host{&Builder};
    TKAVDeviceList List{Host};
};
