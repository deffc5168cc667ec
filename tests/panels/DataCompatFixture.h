#pragma once
// The ground of the data-upgrade tests: a project folder on a real disk with an installation key,
// a scripted prompt, a template cache of the test's own, old projects written from the upgrade's
// description (sim/OldKAVPanel.h), and a fingerprint of every file of the folder.
#include "file_formats/IKAVPanel.h"
#include "file_formats/IKAVPanelExtension.h"
#include "foundation/Crypto.h"
#include "foundation/QELTGlobal.h"
#include "panels/DataCompatibility.h"
#include "panels/KAVTemplate.h"
#include "panels/PanelFixture.h"
#include "sim/OldKAVPanel.h"
#include "support/ScriptedPrompt.h"
#include "support/TestFiles.h"
#include "support/TestProjectFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QMap>
#include <gtest/gtest.h>

#include <functional>

class DataCompatTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(fProject.IsValid());
        InitCrypto(fProject.DataPath());
    }
    void TearDown() override { FreeCrypto(); }

    TKAVFiles &Files() { return fProject.Files(); }
    QString File(const char *extension) const { return fProject.Folder() + "P1" + extension; }

    void WriteProject(const TOldKAVPanelShape &shape)
    {
        ASSERT_TRUE(WriteOldKAVProject(fProject.Files(), "P1", shape));
    }
    void WriteProject(int version)
    {
        TOldKAVPanelShape shape;
        shape.Version = version;
        WriteProject(shape);
    }

    // The contract over panel "P1"; the failure's message, or "" on success.
    QString Run(TChannel channel = KAV_QYX)
    {
        try {
            MigrateKAVPanelData(fProject.Files(), "P1", fCache, channel, fPrompt, &fNotice);
        } catch (const EQeltError &e) {
            return e.Message();
        }
        return QString();
    }

    // Every file of the project folder (hidden ones too) with a digest of its content.
    // One line per file, "name sha256", in name order.
    std::string Fingerprint() const
    {
        QStringList files;
        const QDir dir(fProject.Folder());
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
            files << name + ' '
                         + QCryptographicHash::hash(qelttest::ReadWholeFile(dir.filePath(name)),
                                                    QCryptographicHash::Sha256)
                               .toHex()
                               .left(16);
        return files.join('\n').toStdString();
    }
    QStringList FileNames() const
    {
        return QDir(fProject.Folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    IKAVPanel::IXMLKAVPanel Load(const char *extension) { return LoadKAVPanel(File(extension)); }

    static QStringList SystemEventIDs(IKAVPanel::TXMLKAVPanelType &root)
    {
        QStringList ids;
        const IKAVPanel::IXMLSystemEvents events = root.Get_SystemEvents();
        for (int k = 0; k < events->Count(); ++k)
            ids << events->SystemEvent(k)->AttributeText("ID");
        return ids;
    }

    // Rewrites one document through its binding.
    void Edit(const char *extension, const std::function<void(IKAVPanel::TXMLKAVPanelType &)> &change)
    {
        const IKAVPanel::IXMLKAVPanel root = Load(extension);
        change(*root);
        QString error;
        ASSERT_TRUE(root->OwnerDocument().Save(error)) << error.toStdString();
    }
    void EditAll(const std::function<void(IKAVPanel::TXMLKAVPanelType &)> &change)
    {
        for (const char *extension : {".XML", ".ACT", ".AMP", ".DIA"})
            Edit(extension, change);
    }
    // Runs one step over the four documents as the driver does; the driver's notices afterwards.
    TDataUpgradeNotices RunStep(std::unique_ptr<TPanelDataCompatibilityItem> step)
    {
        TDataCompatibility driver(fProject.Files(), "P1");
        driver.Execute(std::move(step));
        return driver.Notices();
    }
    // The text an XPath expression selects in a document file.
    QString X(const char *extension, const char *xpath) const
    {
        return XPathText(qelttest::ReadWholeFile(File(extension)), xpath);
    }

    TTestProjectFolder fProject;
    TScriptedPrompt fPrompt{TScriptedPrompt::psLocal};
    TKAVTemplateCache fCache;
    TDisplayMsg fNotice; // the smoke-verification notice of the contract's runs
};
