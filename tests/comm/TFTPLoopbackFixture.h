#pragma once
// The firmware transfer window's logic with its server listening on a free loopback port, a served
// folder on a real disk, a settings store of its own, a test clock for the refresh timer and
// recorded sounds.
#include "TFTPTestDoubles.h"
#include "comm/SimpleTFTServer.h"
#include "foundation/RegIniComponent.h"
#include "support/ScriptedPrompt.h"
#include "support/TFTPTestClient.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class TFTPLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        ASSERT_TRUE(QDir(fDir.path()).mkdir("fw"));
        fFolder = fDir.filePath("fw") + "/";
        fSettings = std::make_unique<TRegIniObj>(KAV_QYX, fDir.filePath("Halvorn.conf"));
        fSettings->SetFirmwarePath(fFolder);
    }
    void TearDown() override
    {
        if (fModel)
            fModel->FormClose();
    }

    // Creates the model and opens it on a free loopback port; ResendInterval in ms.
    void Open(int ResendInterval = 1000)
    {
        auto timer = std::make_unique<TFakeRefreshTimer>();
        fTimer = timer.get();
        fModel = std::make_unique<TTFTPServerModel>(*fSettings, fPrompt, &fSound, std::move(timer),
                                                    fDir.filePath("data"));
        fModel->Server().Settings().Address = QHostAddress::LocalHost;
        fModel->Server().Settings().Port = 0;
        fModel->Server().Settings().ResendInterval = ResendInterval;
        fModel->FormCreate();
        ASSERT_TRUE(fModel->Server().Active());
        fPort = fModel->Server().BoundPort();
        ASSERT_NE(fPort, 0);
    }

    QByteArray WriteImage(const QString &name, qsizetype size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char(QRandomGenerator::global()->bounded(256));
        QFile f(fFolder + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return bytes;
    }

    // Runs the event loop until the model shows Text.
    [[nodiscard]] bool WaitForStatus(const char *text)
    {
        return TFTPWaitUntil([&] { return fModel->StatusText() == QString::fromLatin1(text); });
    }

    QTemporaryDir fDir;
    QString fFolder;
    std::unique_ptr<TRegIniObj> fSettings;
    TRecordedSound fSound;
    TFakeRefreshTimer *fTimer = nullptr;
    TScriptedPrompt fPrompt;
    std::unique_ptr<TTFTPServerModel> fModel;
    quint16 fPort = 0;
};
