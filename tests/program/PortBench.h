#pragma once
// The serial bench of the port cases: simulated QYXF panels on pseudo-terminals, each known to the
// program by a link named in the settings' ComPorts group, as a USB adapter's device is, and what the
// cases read of the window (the panel on show, the communication log, the inspector's COM port cell)
// and the write they run.
#include "ProgramFixture.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/KAVPanelCodes.h"
#include "comm/uKAVSessionManager.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "panels/KAVPanel.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

namespace qeltprogram {

class PortBench : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(fLinks.isValid());
    }

    // A simulated QYXF at database version 22 on a pseudo-terminal.
    std::unique_ptr<sim::TPanelServer> Serve()
    {
        sim::TPanelConfig config;
        config.TypeCode = ExpectedPanelTypeCode(QYXF);
        auto server = StartPanel(sim::TTransport::Pty, config);
        if (server)
            server->Panel().SetDatabaseVersion(22);
        return server;
    }
    // The adapter's device name of "COM" + aCom.
    QString Link(int aCom) const { return fLinks.filePath(QStringLiteral("adapter-COM%1").arg(aCom)); }
    // As the installer names the adapters, before the program first lists the machine's ports.
    void NameAdapters(std::initializer_list<int> aComs)
    {
        QSettings settings(SettingsFile(), QSettings::IniFormat);
        for (const int com : aComs)
            settings.setValue(QStringLiteral("ComPorts/COM%1").arg(com), Link(com));
        settings.sync();
    }

    TKAVPanel *Panel() const { return dynamic_cast<TKAVPanel *>(Model().Panel()); }
    TKAVCommStatusLog &Log() const { return Model().Session()->StatusLog(); }
    QString LogText() const { return Log().Texts().join('\n'); }
    // The inspector's cell of the COM port as it is painted.
    QString ShownPort() const
    {
        const TObjectInspectorModel &model = Inspector().Model();
        const auto &grid = qelttest::TFormDriver(Inspector()).Find<QTableWidget>("DrawGridPropValue");
        for (int row = 0; row < model.PropCount(); ++row)
            if (model.GetPropName(row) == QLatin1String("Com_Port_Number"))
                return grid.item(row, 0) ? grid.item(row, 0)->text() : QString();
        return {};
    }
    // The COM port group shown by its tree node (which chooses the serial method).
    void ShowComPortNode() { ClickNode({"Alpha", "PANEL1", "Communication", "COM Port / USB"}); }

    // Write To Panel through the validation report and its question and the question to connect;
    // returns once the session has ended and the status window is closed.
    void Write()
    {
        On("FormReportPreview", [](QDialog &d) { d.close(); });
        Answer(QMessageBox::Yes); // written all the same
        Answer(QMessageBox::Yes); // connect
        Menu({"Communication", "Write To Panel"});
        ASSERT_TRUE(WaitUntil(
            [&] {
                return Log().MultiButton() == TMultiButton::mbClose
                       && Model().Session()->Manager().SMConnectionStatus() == ctDisconnected;
            },
            kGuardMs))
            << LogText().toStdString();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("CommStatusForm") && w->isVisible())
                qelttest::TFormDriver(*w).Click("btnMulti"); // Close
    }

    QTemporaryDir fLinks;
};

} // namespace qeltprogram
