#include "main/forms/QELTForm.h"

#include "property_model/StatusComponent.h"
#include "foundation/DeferredDispatcher.h"
#include "foundation/ProgramTitle.h"
#include "foundation/WindowMessages.h"
#include "foundation/StringResource.h"
#include "editors/ObjectInspectorModel.h"
#include "main/MainWindowHelp.h"
#include "main/MainWindowModel.h"
#include "facia/forms/FaciaPages.h"
#include "main/forms/NavigatorImages.h"
#include "reports/forms/ReportPreviewForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString Name(const char *aName)
{
    return QString::fromLatin1(aName);
}

// The facia's own tabs of pcKAV (NACs … Devices) keep the visibility the facia gives them; the menus
// decide the brand tabs.
bool FaciaIsOwnKAVTab(const QString &aName)
{
    for (const TKAVTab &tab : KAVTabs())
        if (aName == QLatin1String(tab.Name))
            return true;
    return false;
}

// The tree's node code travels in the item's first column as text; the node's image index beside it.
constexpr int kCodeRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 2;

// The caption bar of the docked pane under the tree.
constexpr int kHelpCaptionHeight = 19;

// The window at start, within the smallest screen it is made for (1,280 × 1,024), and its project pane
// as wide as the inspector docked under the tree starts, the facia beside it.
constexpr QSize kStartSize(1232, 880);
constexpr int kProjectPaneWidth = TObjectInspectorModel::StartWidth;

TProjectNode *NodeOf(const QTreeWidgetItem *aItem)
{
    return static_cast<TProjectNode *>(aItem->data(0, Qt::UserRole + 1).value<void *>());
}

// The tree buttons' pictures: a box with "+" or "-"; the branch buttons add the branch's line.
QIcon TreeButtonIcon(bool aExpand, bool aBranch)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(40, 40, 40));
    const QRect box = aBranch ? QRect(6, 5, 8, 8) : QRect(3, 3, 10, 10);
    painter.fillRect(box, Qt::white);
    painter.drawRect(box);
    const QPoint c = box.center();
    painter.drawLine(c.x() - 2, c.y(), c.x() + 2, c.y());
    if (aExpand)
        painter.drawLine(c.x(), c.y() - 2, c.x(), c.y() + 2);
    if (aBranch) {
        painter.setPen(QPen(QColor(90, 90, 90), 1, Qt::DotLine));
        painter.drawLine(2, 1, 2, c.y());
        painter.drawLine(2, c.y(), box.left(), c.y());
    }
    return QIcon(pixmap);
}

// Training mode's narrator: a figure speaking, with a speech balloon.
QPixmap NarratorPicture()
{
    QPixmap pixmap(88, 72);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 60), 2));
    p.setBrush(QColor(250, 214, 170));
    p.drawEllipse(QRectF(8, 14, 22, 22)); // head
    p.setBrush(QColor(60, 90, 160));
    p.drawRoundedRect(QRectF(4, 38, 30, 30), 8, 8); // shoulders
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(38, 4, 46, 30), 8, 8); // balloon
    const QPointF tail[] = {{44, 32}, {34, 30}, {50, 33}};
    p.drawPolygon(tail, 3);
    p.setPen(QPen(QColor(40, 40, 60), 2));
    for (int line = 0; line < 3; ++line)
        p.drawLine(QPointF(46, 12 + line * 7), QPointF(line == 2 ? 66 : 76, 12 + line * 7));
    return pixmap;
}

} // namespace

TFormQELT::TFormQELT(TMainWindowModel &aModel, QWidget *parent) : QMainWindow(parent), fModel(aModel)
{
    setObjectName(QStringLiteral("FormQELT"));
    setWindowTitle(ProgramTitle());
    resize(kStartSize);

    BuildMenus();
    BuildPopupMenu();
    BuildClient();
    statusBar()->setObjectName(QStringLiteral("StatusBar"));

    fModel.Menus().OnChange = [this] { Refresh(); };
    fModel.OnChange = [this] { Refresh(); };
    fModel.OnClose = [this] { close(); };
    fModel.Tree().OnStructureChange = [this] { RefreshTree(); };
    fModel.Tree().OnExpansionChange = [this] { ShowExpansion(); };
    fModel.Facia().OnChange = [this] { fFaciaPages->Refresh(); };
    fModel.Facia().OnUnselectTree = [this] { fcTVProject->clearSelection(); };
    RefreshTree();
    Refresh();
}

TFormQELT::~TFormQELT()
{
    fModel.Menus().OnChange = nullptr;
    fModel.OnChange = nullptr;
    fModel.OnClose = nullptr;
    fModel.Tree().OnStructureChange = nullptr;
    fModel.Tree().OnExpansionChange = nullptr;
    fModel.Facia().OnChange = nullptr;
    fModel.Facia().OnUnselectTree = nullptr;
}

QMenu *TFormQELT::AddMenu(QMenu *aParent, const char *aName)
{
    QMenu *menu = aParent ? aParent->addMenu(QString()) : menuBar()->addMenu(QString());
    menu->setObjectName(Name(aName));
    menu->menuAction()->setObjectName(Name(aName));
    fActions.insert(Name(aName), menu->menuAction());
    // Opening a menu is its command too (the items it sets before it shows).
    const QString name = Name(aName);
    connect(menu, &QMenu::aboutToShow, this, [this, name] { fModel.Command(name); });
    return menu;
}

QAction *TFormQELT::AddAction(QMenu *aMenu, const char *aName, const QKeySequence &aShortcut)
{
    QAction *action = aMenu->addAction(QString());
    action->setObjectName(Name(aName));
    if (!aShortcut.isEmpty())
        action->setShortcut(aShortcut);
    const QString name = Name(aName);
    connect(action, &QAction::triggered, this, [this, name] { fModel.Command(name); });
    fActions.insert(name, action);
    return action;
}

void TFormQELT::BuildMenus()
{
    QMenu *project = AddMenu(nullptr, "mnuProject");
    for (const char *name : {"mnuNewProject", "mnuOpenProject", "mnuDeleteProject"})
        AddAction(project, name);
    project->addSeparator();
    for (const char *name : {"mnuSave", "mnuSaveAs"})
        AddAction(project, name);
    project->addSeparator();
    for (const char *name : {"mnuSaveAsTemplate", "mnuCreateFromTemplate", "mnuDeleteTemplate"})
        AddAction(project, name);
    project->addSeparator();
    AddAction(project, "mnuImport", QKeySequence(Qt::CTRL | Qt::Key_I));
    AddAction(project, "mnuExport", QKeySequence(Qt::CTRL | Qt::Key_E));
    project->addSeparator();
    AddAction(project, "mnuClose");
    AddAction(project, "mnuExit");

    QMenu *configure = AddMenu(nullptr, "MnuConfigure");
    AddAction(configure, "mnuAddRegion");
    AddAction(configure, "MnuAddSite");
    QMenu *addPanel = AddMenu(configure, "mnuAddPanel");
    for (int tag = 3; tag <= 11; ++tag)
        AddAction(addPanel, TMenuStateModel::AddPanelItem(tag).toLatin1().constData())->setData(tag);
    QAction *separator = configure->addSeparator();
    separator->setObjectName(QStringLiteral("mnuConfigureSeparator"));
    fActions.insert(separator->objectName(), separator);
    AddAction(configure, "mnuDelete");

    QMenu *management = AddMenu(nullptr, "mnuManagement");
    AddAction(management, "mnuUsers");
    AddAction(management, "mnuManageProject");

    QMenu *communication = AddMenu(nullptr, "mnuCommunication");
    for (const char *name : {"mnuReadFromPanel", "mnuWriteToPanel", "mnuChangeAccessCode"})
        AddAction(communication, name);
    QMenu *kavCommunication = AddMenu(nullptr, "mnuKAVCommunication");
    for (const char *name : {"KAVConnect", "KAVDisconnect"})
        AddAction(kavCommunication, name);
    kavCommunication->addSeparator();
    for (const char *name : {"KAVReadFromPanel", "KAVWriteToPanel"})
        AddAction(kavCommunication, name);
    QAction *firmware = kavCommunication->addSeparator();
    firmware->setObjectName(QStringLiteral("mnuFirmwareSeparator"));
    fActions.insert(firmware->objectName(), firmware);
    AddAction(kavCommunication, "mnuTransferFirmware");

    QMenu *reports = AddMenu(nullptr, "mnuReports");
    QMenu *panel = AddMenu(reports, "mnuReportPanel");
    for (const char *name : {"mnuReportPanelHistory", "mnuReportPanelConfiguration", "mnuReportREL",
                             "mnuReportPanelWalkTest", "mnuReportDeviceSensitivity", "mnuReportPanelDeviceStatus",
                             "mnuDialerReport", "mnuReportPanelStatus", "mnuReportDifference"})
        AddAction(panel, name);
    QMenu *system = AddMenu(reports, "mnuReportSystem");
    for (const char *name : {"mnuReportSystemProject", "mnuReportSystemUser", "mnuReportSystemActivity"})
        AddAction(system, name);

    QMenu *tools = AddMenu(nullptr, "mnuTools");
    AddAction(tools, "mnuStatusDiagnostic");
    AddAction(tools, "mnuValidateProject");

    QMenu *help = AddMenu(nullptr, "mnuHelp");
    AddAction(help, "mnuHelpTopic");
    AddAction(help, "mnuAbout");
    AddAction(help, "mnuTrainingSpeed");
    QMenu *record = AddMenu(help, "mnuRecordMacro");
    AddAction(record, "mnuNewMacro");
    AddAction(record, "mnuExistingMacro");
    AddAction(help, "mnuShowMeHelp");
    AddAction(help, "mnuStopMacro");
}

void TFormQELT::BuildPopupMenu()
{
    PopupMenuAdd = new QMenu(this);
    PopupMenuAdd->setObjectName(QStringLiteral("PopupMenuAdd"));
    AddAction(PopupMenuAdd, "PopupAddRegion");
    AddAction(PopupMenuAdd, "PopupAddSite");
    QMenu *addPanel = AddMenu(PopupMenuAdd, "PopupAddPanel");
    for (int tag = 3; tag <= 11; ++tag)
        AddAction(addPanel, TMenuStateModel::PopupAddPanelItem(tag).toLatin1().constData())->setData(tag);
    QAction *separator = PopupMenuAdd->addSeparator();
    separator->setObjectName(QStringLiteral("PopupSeparator"));
    fActions.insert(separator->objectName(), separator);
    for (const char *name :
         {"PopUpSaveAsTemplate", "PopUpCreateFromTemplate", "PopUpChangePanelToKROD", "PopUpChangePanelToKROE"})
        AddAction(PopupMenuAdd, name);
    PopupMenuAdd->addSeparator();
    for (const char *name :
         {"PopupDelete", "mnuExportSysEvents", "mnuExportAllSysEvents", "PopUpChangePanelToQYXF"})
        AddAction(PopupMenuAdd, name);
}

void TFormQELT::BuildClient()
{
    SplitterPanel = new QSplitter(Qt::Horizontal, this);
    SplitterPanel->setObjectName(QStringLiteral("SplitterPanel"));
    setCentralWidget(SplitterPanel);

    pnlProject = new QWidget(SplitterPanel);
    pnlProject->setObjectName(QStringLiteral("pnlProject"));
    auto *projectLayout = new QVBoxLayout(pnlProject);
    projectLayout->setContentsMargins(0, 0, 0, 0);
    projectLayout->setSpacing(0);
    pnlProjectDesc = new QLabel(TranslateText(QStringLiteral("Project")), pnlProject);
    pnlProjectDesc->setObjectName(QStringLiteral("pnlProjectDesc"));
    pnlProjectDesc->setStyleSheet(
        QStringLiteral("background: #2f4f7f; color: white; padding: 3px; font-weight: bold;"));
    projectLayout->addWidget(pnlProjectDesc);
    projectLayout->addWidget(BuildTreeButtons());

    fcTVProject = new QTreeWidget(pnlProject);
    fcTVProject->setObjectName(QStringLiteral("fcTVProject"));
    fcTVProject->setHeaderHidden(true);
    fcTVProject->setIndentation(19);
    fcTVProject->setRootIsDecorated(true);
    fcTVProject->setExpandsOnDoubleClick(false); // the window's own double click (eventFilter)
    fcTVProject->setContextMenuPolicy(Qt::CustomContextMenu);
    projectLayout->addWidget(fcTVProject, 1);
    fcTVProject->viewport()->installEventFilter(this);
    connect(fcTVProject, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (fRendering || !current)
            return;
        if (!fModel.TreeChanging()) {
            // The inspector refused what was typed: the selection stays on its node, also once the
            // click that tried to move it has ended.
            ShowSelection();
            QTimer::singleShot(0, this, [this] { ShowSelection(); });
            return;
        }
        TProjectNode *chosen = NodeOf(current);
        fModel.Tree().Select(chosen);
        // The selection went elsewhere (a panel that did not open, a connected panel kept): once
        // the click that chose the node has ended, the tree highlights the node on show.
        if (fModel.Tree().Selected() != chosen)
            QTimer::singleShot(0, this, [this] { ShowSelection(); });
    });
    connect(fcTVProject, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        if (!fRendering)
            fModel.Tree().ExpandingCollapsing(NodeOf(item), true);
    });
    connect(fcTVProject, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (!fRendering)
            fModel.Tree().ExpandingCollapsing(NodeOf(item), false);
    });
    connect(fcTVProject, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *aItem) {
        // A click whose item did not become the selection (an edit refused the move) runs nothing.
        if (aItem && NodeOf(aItem) == fModel.Tree().Selected())
            fModel.TreeClick();
    });
    // The right button's press does not choose the node (eventFilter): the pop-up chooses it, once,
    // and opens only when the choice holds. Leaving a panel whose edits could not be saved, or a
    // connected one, asks once; staying (Cancel, No) keeps the panel's node and opens no menu. A node
    // that opens an editor and then shows its panel's node opens the menu on that node.
    connect(fcTVProject, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QTreeWidgetItem *item = fcTVProject->itemAt(pos);
        if (!item)
            return;
        TProjectNode *node = NodeOf(item);
        if (node != fModel.Tree().Selected() && !fModel.TreeChanging()) {
            ShowSelection(); // the inspector refused what was typed: the selection stays
            return;
        }
        if (fModel.OnTreePopup)
            fModel.OnTreePopup(node);
        TProjectNode *selected = fModel.Tree().Selected();
        const TProjectNode *panel = TProjectTreeModel::FindPanelNode(node);
        if (selected != node && !(panel && TProjectTreeModel::FindPanelNode(selected) == panel)) {
            ShowSelection();
            return;
        }
        const QRect text = fcTVProject->visualItemRect(ItemOf(selected) ? ItemOf(selected) : item);
        PopupMenuAdd->popup(fcTVProject->viewport()->mapToGlobal(text.bottomLeft()));
    });

    projectLayout->addWidget(BuildHelpCaption());
    pnlDock = new QWidget(pnlProject);
    pnlDock->setObjectName(QStringLiteral("pnlDock"));
    new QVBoxLayout(pnlDock);
    pnlDock->layout()->setContentsMargins(0, 0, 0, 0);
    pnlDock->hide();
    pnlDock->installEventFilter(this);
    projectLayout->addWidget(pnlDock, 1);

    pnlClient = new QWidget(SplitterPanel);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    auto *clientLayout = new QVBoxLayout(pnlClient);
    pcKAV = new QTabWidget(pnlClient);
    pcKAV->setObjectName(QStringLiteral("pcKAV"));
    for (const char *name : {"tsQYXPanel", "tsNRVPanel", "tsDRLPanel", "tsWRTPanel"}) {
        auto *page = new QWidget(pcKAV); // the facia builds the brand's front on it
        page->setObjectName(Name(name));
        pcKAV->addTab(page, QString::fromLatin1(name + 2, 3));
    }
    pcKAV->hide(); // the facia pages show with a panel
    pcKAV->resize(760, 330);
    clientLayout->addStretch(1); // the facia pages sit free in the client area, to be dragged
    fFaciaPages = new TFaciaPages(fModel.Facia(), pnlClient, pcKAV, int(fModel.Channel()) < int(KAV_QYX));
    imgNarrator = new QLabel(pnlClient);
    imgNarrator->setObjectName(QStringLiteral("imgNarrator"));
    imgNarrator->setPixmap(NarratorPicture());
    imgNarrator->resize(imgNarrator->pixmap().size());
    imgNarrator->setToolTip(TranslateText(QStringLiteral("Training")));
    imgNarrator->hide();
    pnlClient->installEventFilter(this); // the picture keeps to the bottom right corner
    SplitterPanel->setStretchFactor(1, 1);
    SplitterPanel->setSizes({kProjectPaneWidth, kStartSize.width() - kProjectPaneWidth});
}

QWidget *TFormQELT::BuildTreeButtons()
{
    pnlTreeButtons = new QWidget(pnlProject);
    pnlTreeButtons->setObjectName(QStringLiteral("pnlTreeButtons"));
    auto *layout = new QHBoxLayout(pnlTreeButtons);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(1);
    struct TButton
    {
        const char *Name;
        const char *Hint;
        bool Expand;
        bool Branch;
        void (TProjectTreeModel::*Action)();
    };
    static constexpr TButton kButtons[] = {
        {"sbFullExpand", QELT_TR_NOOP("Expand All"), true, false, &TProjectTreeModel::FullExpand},
        {"sbFullCollapse", QELT_TR_NOOP("Collapse All"), false, false, &TProjectTreeModel::FullCollapse},
        {"sbBranchExpand", QELT_TR_NOOP("Expand Branch"), true, true, &TProjectTreeModel::ExpandBranch},
        {"sbBranchCollapse", QELT_TR_NOOP("Collapse Branch"), false, true, &TProjectTreeModel::CollapseBranch},
    };
    for (const TButton &b : kButtons) {
        auto *button = new QToolButton(pnlTreeButtons);
        button->setObjectName(Name(b.Name));
        button->setAutoRaise(true);
        button->setIcon(TreeButtonIcon(b.Expand, b.Branch));
        button->setToolTip(TranslateText(Name(b.Hint))); // QELT_TR_NOOP: the hints above
        const auto action = b.Action;
        connect(button, &QToolButton::clicked, this, [this, action] { (fModel.Tree().*action)(); });
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return pnlTreeButtons;
}

// The caption bar of the pane docked under the tree: shown with the pane, captioned after the
// docked window, with the minimize and maximize/restore buttons.
QWidget *TFormQELT::BuildHelpCaption()
{
    auto *bar = new QFrame(pnlProject);
    pnlHelpDesc = bar;
    bar->setObjectName(QStringLiteral("pnlHelpDesc"));
    bar->setFixedHeight(kHelpCaptionHeight);
    bar->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(3, 0, 1, 0);
    layout->setSpacing(1);
    auto *caption = new QLabel(bar);
    caption->setObjectName(QStringLiteral("lblDockCaption"));
    layout->addWidget(caption, 1);
    const auto button = [this, bar, layout](const char *aName, const char *aHint, QStyle::StandardPixmap aIcon,
                                            bool aMinimize) {
        auto *b = new QToolButton(bar);
        b->setObjectName(Name(aName));
        b->setAutoRaise(true);
        b->setFixedSize(kHelpCaptionHeight - 2, kHelpCaptionHeight - 2);
        b->setIcon(style()->standardIcon(aIcon));
        b->setToolTip(TranslateText(Name(aHint))); // QELT_TR_NOOP: "Minimize", "Maximize"
        connect(b, &QToolButton::clicked, this, [this, aMinimize] { SetHelpPaneHeight(aMinimize); });
        layout->addWidget(b);
        return b;
    };
    sbMinimize = button("sbMinimize", QELT_TR_NOOP("Minimize"), QStyle::SP_TitleBarMinButton, true);
    sbMaxRestore = button("sbMaxRestore", QELT_TR_NOOP("Maximize"), QStyle::SP_TitleBarMaxButton, false);
    bar->setCursor(Qt::PointingHandCursor);
    bar->installEventFilter(this); // a click floats the docked pane
    bar->hide();
    return bar;
}

void TFormQELT::SetHelpPaneHeight(bool aMinimize)
{
    const bool visible = pnlDock->isVisible();
    const std::optional<int> height = aMinimize
                                          ? TMainWindowHelp::MinimizedPaneHeight(visible, kHelpCaptionHeight)
                                          : TMainWindowHelp::RestoredPaneHeight(visible, pnlProject->height());
    if (height)
        pnlDock->setFixedHeight(std::max(0, *height - kHelpCaptionHeight));
}

void TFormQELT::ShowExpansion()
{
    fRendering = true;
    fcTVProject->setUpdatesEnabled(false);
    for (auto it = fItems.cbegin(); it != fItems.cend(); ++it)
        it.value()->setExpanded(it.key()->Expanded);
    fcTVProject->setUpdatesEnabled(true);
    fRendering = false;
}

void TFormQELT::Refresh()
{
    const TMenuStateModel &menus = fModel.Menus();
    for (auto it = fActions.cbegin(); it != fActions.cend(); ++it) {
        const TMenuItemState item = menus.Item(it.key());
        it.value()->setVisible(item.Visible);
        it.value()->setEnabled(item.Enabled);
        if (!item.Caption.isEmpty())
            it.value()->setText(item.Caption);
    }
    for (int i = 0; i < pcKAV->count(); ++i)
        if (const QString name = pcKAV->widget(i)->objectName(); !FaciaIsOwnKAVTab(name))
            pcKAV->setTabVisible(i, menus.Visible(name));
    if (menus.ActivePanelTabRequests() != fActiveTabRequests) {
        fActiveTabRequests = menus.ActivePanelTabRequests();
        if (QWidget *active = pcKAV->findChild<QWidget *>(menus.ActivePanelTab());
            active && !menus.ActivePanelTab().isEmpty())
            pcKAV->setCurrentWidget(active);
    }
    pnlProject->setVisible(fModel.ProjectViewVisible());
    if (imgNarrator->isHidden() == fModel.NarratorPictureShown()) {
        imgNarrator->setVisible(fModel.NarratorPictureShown());
        PlaceNarratorPicture();
    }
    ShowSelection();
}

void TFormQELT::PlaceNarratorPicture()
{
    imgNarrator->move(std::max(0, pnlClient->width() - imgNarrator->width() - 8),
                      std::max(0, pnlClient->height() - imgNarrator->height() - 8));
    imgNarrator->raise();
}

void TFormQELT::SyncItem(QTreeWidgetItem *aItem, const TProjectNode &aNode)
{
    if (aItem->text(0) != aNode.Text)
        aItem->setText(0, aNode.Text);
    if (aItem->data(0, kCodeRole).toString() != aNode.Code)
        aItem->setData(0, kCodeRole, aNode.Code);
    if (NodeOf(aItem) != &aNode) {
        aItem->setData(0, Qt::UserRole + 1,
                       QVariant::fromValue(static_cast<void *>(const_cast<TProjectNode *>(&aNode))));
        aItem->setIcon(0, NavigatorImage(aNode.ImageIndex));
        aItem->setData(0, kImageRole, aNode.ImageIndex);
    } else if (aItem->data(0, kImageRole).toInt() != aNode.ImageIndex) {
        aItem->setIcon(0, NavigatorImage(aNode.ImageIndex));
        aItem->setData(0, kImageRole, aNode.ImageIndex);
    }
    fItems.insert(&aNode, aItem);
    // Each child node keeps the item it had (found among this item's children by the node it shows),
    // so the tree's current item, its scrolling and what the mouse is on stay what they were; a new
    // node gets a new item, an item whose node went is deleted.
    for (size_t i = 0; i < aNode.Children.size(); ++i) {
        const TProjectNode *child = aNode.Children[i].get();
        const int row = int(i);
        int at = row;
        while (at < aItem->childCount() && NodeOf(aItem->child(at)) != child)
            ++at;
        QTreeWidgetItem *item = nullptr;
        if (at == aItem->childCount()) {
            item = new QTreeWidgetItem;
            aItem->insertChild(row, item);
        } else if (at == row) {
            item = aItem->child(row);
        } else {
            const bool expanded = aItem->child(at)->isExpanded();
            item = aItem->takeChild(at);
            aItem->insertChild(row, item);
            item->setExpanded(expanded);
        }
        SyncItem(item, *child);
    }
    while (aItem->childCount() > int(aNode.Children.size()))
        delete aItem->takeChild(aItem->childCount() - 1);
    if (aItem->isExpanded() != aNode.Expanded)
        aItem->setExpanded(aNode.Expanded);
}

void TFormQELT::RefreshTree()
{
    fRendering = true;
    fItems.clear();
    QTreeWidgetItem *root = fcTVProject->topLevelItem(0);
    if (!root)
        root = new QTreeWidgetItem(fcTVProject);
    SyncItem(root, fModel.Tree().Root());
    fRendering = false;
    ShowSelection();
}

void TFormQELT::ShowFaciaPage(TPanelBase *aPanel)
{
    fModel.Facia().ShowPanel(aPanel);
}

void TFormQELT::ShowInspectorAtOrigin(QWidget *aInspector)
{
    if (!aInspector)
        return;
    const QPoint origin = pnlClient->mapToGlobal(QPoint(0, 0));
    aInspector->move(aInspector->isWindow() ? origin : aInspector->parentWidget()->mapFromGlobal(origin));
    aInspector->show();
}

QWidget *TFormQELT::DockedControl() const
{
    for (QWidget *child : pnlDock->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child != lblInspectorWithheld)
            return child;
    return nullptr;
}

QLabel *TFormQELT::InspectorWithheldLine()
{
    if (!lblInspectorWithheld) {
        lblInspectorWithheld = new QLabel(pnlDock);
        lblInspectorWithheld->setObjectName(QStringLiteral("lblInspectorWithheld"));
        lblInspectorWithheld->setWordWrap(true);
        lblInspectorWithheld->setFrameShape(QFrame::StyledPanel);
        lblInspectorWithheld->setMargin(4);
        lblInspectorWithheld->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lblInspectorWithheld->hide();
        pnlDock->layout()->addWidget(lblInspectorWithheld);
    }
    return lblInspectorWithheld;
}

void TFormQELT::DockInspector(QWidget &aControl, bool &aDocked)
{
    if (DockedControl())
        return;
    pnlHelpDesc->findChild<QLabel *>()->clear();
    const int clientLeft = pnlClient->mapToGlobal(QPoint(0, 0)).x();
    if (aControl.frameGeometry().left() >= clientLeft) {
        aDocked = false; // let go over the client area: it stays a window of its own
        return;
    }
    fDockRect = aControl.geometry();
    aControl.setParent(pnlDock, Qt::Widget);
    pnlDock->layout()->addWidget(&aControl);
    aControl.show();
    pnlDock->show(); // the caption bar follows, with the control's caption
    aDocked = true;
}

void TFormQELT::FloatDocked(bool aHalfway)
{
    QWidget *control = DockedControl();
    if (!control)
        return;
    QRect bounds = fDockRect;
    if (!bounds.isValid())
        bounds = QRect(pnlDock->mapToGlobal(QPoint(0, 0)), pnlDock->size());
    if (aHalfway)
        bounds.moveTop(pnlProject->mapToGlobal(QPoint(0, 0)).y() + pnlProject->height() / 2);
    const bool shown = control->isVisibleTo(pnlDock);
    pnlDock->layout()->removeWidget(control);
    control->setParent(this, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    control->setGeometry(bounds);
    control->setVisible(shown);
    pnlDock->hide(); // the caption bar goes with it; the tree takes the whole pane
}

void TFormQELT::HideFaciaPages()
{
    fModel.Facia().ShowFaciaPages(false);
}

QTreeWidgetItem *TFormQELT::ItemOf(const TProjectNode *aNode) const
{
    return fItems.value(aNode, nullptr);
}

void TFormQELT::ShowSelection()
{
    fRendering = true;
    const TProjectTreeModel &tree = fModel.Tree();
    for (auto it = fItems.cbegin(); it != fItems.cend(); ++it)
        it.value()->setSelected(tree.MultiSelected().count(it.key()) != 0);
    if (QTreeWidgetItem *item = ItemOf(tree.Selected())) {
        // The selected node is in view: the branches above it open, in the model too, so that the
        // next refresh keeps them open.
        for (TProjectNode *up = tree.Selected()->Parent; up; up = up->Parent) {
            up->Expanded = true;
            if (QTreeWidgetItem *upItem = ItemOf(up); upItem && !upItem->isExpanded())
                upItem->setExpanded(true);
        }
        fcTVProject->setCurrentItem(item);
        item->setSelected(true);
    }
    fRendering = false;
}

void TFormQELT::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // A first start goes on into the project manager once the window is up.
    QTimer::singleShot(0, this, [this] { fModel.Activate(); });
}

void TFormQELT::closeEvent(QCloseEvent *e)
{
    // What is being typed in the inspector is checked as the window goes; its error is shown now,
    // while the window's messages still run.
    if (const auto &validate = fModel.Wiring().ValidateInspector)
        validate();
    QCoreApplication::sendPostedEvents(&fModel.Messages(), QEvent::User + FormQELTMessages::WM_SHOW_ERROR_TEXT);
    // The project and its panels are saved now; a file that cannot be written is asked about, and
    // Cancel keeps the program running with the edits.
    if (!fModel.QueryClose()) {
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
    if (!e->isAccepted())
        return;
    // No window of the program outlives the main window (the communication status, a floated
    // pane, a report preview): with the last one closed the message loop ends and the shut-down runs.
    QList<QPointer<QWidget>> others;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            others << w;
    for (const QPointer<QWidget> &w : others)
        if (w && w->isVisible() && !w->close() && w)
            w->hide();
}

void TFormQELT::keyPressEvent(QKeyEvent *e)
{
    // Only the keys no control took arrive here.
    if (fHelp && fHelp->FormKeyDown(e->key(), e->modifiers())) {
        e->accept();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

bool TFormQELT::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    const bool press = aEvent->type() == QEvent::MouseButtonPress;
    const bool release = aEvent->type() == QEvent::MouseButtonRelease;
    if ((press || release) && aWatched == pnlHelpDesc && pnlDock && DockedControl()) {
        // A left click on the caption bar floats the docked pane halfway down; releasing another
        // button there floats it where it was before it docked.
        const auto *mouse = static_cast<QMouseEvent *>(aEvent);
        if (press && mouse->button() == Qt::LeftButton) {
            FloatDocked(true);
            return true;
        }
        if (release && mouse->button() != Qt::LeftButton) {
            FloatDocked(false);
            return true;
        }
    }
    // The right button chooses no node by its press (nor its release or double click): the pop-up
    // that follows chooses it, so that one click leaves the node on show once.
    if (fcTVProject && aWatched == fcTVProject->viewport()
        && (press || release || aEvent->type() == QEvent::MouseButtonDblClick)
        && static_cast<QMouseEvent *>(aEvent)->button() == Qt::RightButton)
        return true;
    // A double click on a node with children opens or closes it. The first click of the pair has
    // already shown the node (its selection changes the facia and the inspector), after which the
    // view no longer counts the second as a double click on the same node: the tree does it here.
    if (aEvent->type() == QEvent::MouseButtonDblClick && fcTVProject && aWatched == fcTVProject->viewport()) {
        const auto *mouse = static_cast<QMouseEvent *>(aEvent);
        QTreeWidgetItem *item = fcTVProject->itemAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && item && item->childCount() > 0) {
            item->setExpanded(!item->isExpanded());
            return true;
        }
    }
    if (aWatched == pnlClient && aEvent->type() == QEvent::Resize)
        PlaceNarratorPicture();
    if (aWatched == pnlDock
        && (aEvent->type() == QEvent::ShowToParent || aEvent->type() == QEvent::HideToParent)) {
        const bool shown = aEvent->type() == QEvent::ShowToParent;
        if (shown) {
            const QWidget *docked = DockedControl();
            pnlHelpDesc->findChild<QLabel *>()->setText(docked ? docked->windowTitle() : QString());
        }
        pnlHelpDesc->setVisible(shown);
    }
    return QMainWindow::eventFilter(aWatched, aEvent);
}

void TFormQELT::ShowStatus(const QString &aText)
{
    fStatus = aText;
    statusBar()->showMessage(aText);
}

bool TFormQELT::event(QEvent *e)
{
    // A menu entry or control without a tip of its own, hovered, would empty the bar: the standing
    // text comes back instead (a tip shows while its entry is hovered).
    if (e->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent *>(e)->tip();
        statusBar()->showMessage(tip.isEmpty() ? fStatus : tip);
        return true;
    }
    return QMainWindow::event(e);
}

void TFormQELT::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        BringReportPreviewToFront();
        fModel.Activate();
    }
}
