// Connecting to an addressable panel as a technician does: the tree's group nodes opened, the
// connection method chosen by its radio and the panel's address typed in the tree's TCP/IP node, and a
// panel that cannot be reached.
#include "ProgramFixture.h"

#include "editors/forms/ObjectInspectorForm.h"
#include "main/MainWindowModel.h"
#include "main/forms/QELTForm.h"
#include "panels/KAVPanel.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTcpServer>
#include <QTest>
#include <QTreeWidget>

namespace qeltprogram {
namespace {

class ConnectionProgramTest : public ProgramTest
{
protected:
    // A first start with project "Alpha" holding the addressable panel "PANEL1", shown.
    void Panel1()
    {
        ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
        ASSERT_NO_FATAL_FAILURE(Popup({"Alpha"}, {"Add Panel", "QYXF"}));
        ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", "PANEL1"}));
        ASSERT_NE(Panel(), nullptr);
    }
    TKAVPanel *Panel() const { return dynamic_cast<TKAVPanel *>(Model().Panel()); }
    QTreeWidget &Tree() const { return Driver().Find<QTreeWidget>(QStringLiteral("fcTVProject")); }
    QString SelectedNode() const
    {
        const QTreeWidgetItem *item = Tree().currentItem();
        return item ? item->text(0) : QString();
    }
    // The panel reached over the loopback port aPort, by TCP/IP.
    void OverTcp(quint16 aPort) { ConnectOverLoopback(*Panel(), aPort); }
    QWidget *CommStatus() const
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("CommStatusForm"))
                return w;
        return nullptr;
    }
    QString CommLog() const
    {
        QWidget *status = CommStatus();
        auto *log = status ? status->findChild<QPlainTextEdit *>(QStringLiteral("EventLog")) : nullptr;
        return log ? log->toPlainText() : QString();
    }
    QString StatusBar() const { return Window().statusBar()->currentMessage(); }
    TFormObjectInspector *Inspector() const
    {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *i = dynamic_cast<TFormObjectInspector *>(w))
                return i;
        return nullptr;
    }
};

// The group nodes open by the Right key, the arrow and a double click; the method chosen by its
// radio sets the connection type and selects its node once (the program answers at once); the
// address is typed in the TCP/IP node's inspector.
TEST_F(ConnectionProgramTest, TheMethodByItsRadioAndTheAddressInItsNode)
{
    ASSERT_NO_FATAL_FAILURE(Panel1());
    QTreeWidget &tree = Tree();
    QTreeWidgetItem *communication = Node({"Alpha", "PANEL1", "Communication"});
    QTreeWidgetItem *cms = Node({"Alpha", "PANEL1", "CMS"});
    QTreeWidgetItem *annunciators = Node({"Alpha", "PANEL1", "Annunciators"});
    ASSERT_TRUE(communication && cms && annunciators);
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", "PANEL1", "Communication"}));
    EXPECT_FALSE(communication->isExpanded());
    QTest::keyClick(tree.viewport(), Qt::Key_Right);
    EXPECT_TRUE(communication->isExpanded());
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(cms).center());
    EXPECT_TRUE(cms->isExpanded());
    const QRect row = tree.visualItemRect(annunciators);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(row.left() - tree.indentation() / 2, row.center().y()));
    EXPECT_TRUE(annunciators->isExpanded());

    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", "PANEL1", "Communication"}));
    auto *sheet = Window().findChild<QWidget *>(QStringLiteral("tsKAVCommunication"));
    ASSERT_NE(sheet, nullptr);
    qelttest::TFormDriver page(*sheet);
    for (const auto &[radio, type, node] :
         {std::tuple{"rbMethod2", ctTcpIp, "TCP/IP"}, std::tuple{"rbMethod1", ctComPort, "COM Port / USB"},
          std::tuple{"rbMethod0", ctModem, "Modem"}, std::tuple{"rbMethod2", ctTcpIp, "TCP/IP"}}) {
        SCOPED_TRACE(radio);
        page.Click(radio, QPoint(8, 11)); // on its button
        EXPECT_EQ(Panel()->Connection_Type(), type);
        EXPECT_EQ(SelectedNode(), node);
        EXPECT_TRUE(page.Find<QRadioButton>(radio).isChecked());
    }
    // The node chosen in the tree sets the radio.
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", "PANEL1", "Communication", "COM Port / USB"}));
    EXPECT_EQ(Panel()->Connection_Type(), ctComPort);
    EXPECT_TRUE(page.Find<QRadioButton>("rbMethod1").isChecked());

    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", "PANEL1", "Communication", "TCP/IP"}));
    EXPECT_EQ(Panel()->Connection_Type(), ctTcpIp);
    TFormObjectInspector *inspector = Inspector();
    ASSERT_NE(inspector, nullptr);
    qelttest::TFormDriver form(*inspector);
    const auto clickRow = [&](const QString &aName) {
        auto &grid = form.Find<QTableWidget>("DrawGridPropValue");
        int row = -1;
        for (int r = 0; r < inspector->Model().PropCount() && row < 0; ++r)
            if (inspector->Model().GetPropName(r) == aName)
                row = r;
        ASSERT_GE(row, 0) << aName.toStdString();
        grid.scrollToItem(grid.item(row, 0));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid.visualItemRect(grid.item(row, 0)).center());
    };
    ASSERT_NO_FATAL_FAILURE(clickRow("IP1"));
    const char *parts[] = {"10", "1", "2", "30"};
    for (int i = 0; i < 4; ++i) {
        const QString field = QStringLiteral("edCoders%1").arg(i + 1);
        form.Enter(field);
        form.Type(field, QString::fromLatin1(parts[i]));
        form.Leave(field);
    }
    TPropTCPIP &tcp = *Panel()->GetPropTCPIP();
    EXPECT_EQ(QStringLiteral("%1.%2.%3.%4").arg(tcp.GetIP1()).arg(tcp.GetIP2()).arg(tcp.GetIP3()).arg(tcp.GetIP4()),
              QStringLiteral("10.1.2.30"));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A panel nobody answers: the status window says so in its own terms and offers Cancel while the
// attempt runs; the status bar keeps no "Trying" line once the attempt has ended or been given up.
TEST_F(ConnectionProgramTest, AnUnreachablePanelIsReportedAndCanBeCancelled)
{
    ASSERT_NO_FATAL_FAILURE(Panel1());
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 nobody = closed.serverPort();
    closed.close();
    OverTcp(nobody);
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", "PANEL1", "Communication"}));
    auto *sheet = Window().findChild<QWidget *>(QStringLiteral("tsKAVCommunication"));
    ASSERT_NE(sheet, nullptr);
    qelttest::TFormDriver page(*sheet);
    page.Click("btnConnect");
    ASSERT_TRUE(WaitUntil([&] { return CommLog().contains(QStringLiteral("Error Connecting")); }))
        << CommLog().toStdString();
    ASSERT_NE(CommStatus(), nullptr);
    EXPECT_TRUE(CommStatus()->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return page.Text("btnConnect") == QStringLiteral("Connect"); }));
    EXPECT_FALSE(StatusBar().startsWith(QStringLiteral("Trying"))) << StatusBar().toStdString();
    qelttest::TFormDriver(*CommStatus()).Click("btnMulti"); // Cancel: nothing runs, the window closes
    EXPECT_FALSE(CommStatus()->isVisible());

    // A port that takes the connection and never answers: Cancel while the session is being
    // initialised gives the attempt up.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    OverTcp(silent.serverPort());
    page.Click("btnConnect");
    ASSERT_TRUE(WaitUntil([&] { return CommLog().contains(QStringLiteral("Trying To Initialize a Session")); }))
        << CommLog().toStdString();
    ASSERT_TRUE(CommStatus()->isVisible());
    qelttest::TFormDriver status(*CommStatus());
    EXPECT_EQ(status.Text("btnMulti").remove('&'), QStringLiteral("Cancel"));
    EXPECT_FALSE(page.Find<QPushButton>("btnReadFromPanel").isEnabled());
    status.Click("btnMulti");
    EXPECT_FALSE(CommStatus()->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return page.Text("btnConnect") == QStringLiteral("Connect"); }));
    EXPECT_TRUE(page.Find<QPushButton>("btnReadFromPanel").isEnabled());
    EXPECT_FALSE(StatusBar().startsWith(QStringLiteral("Trying"))) << StatusBar().toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
