/*
 * Builds the page's controls at fixed places and keeps them in step with the connection control. A
 * click goes out to fControl or fCommands and changes no setting here; what the page shows comes
 * back through Refresh, which runs on the control's OnChange, when the page is shown and once at
 * the end of construction. OnChange is a single slot, so the page chains itself in front of the
 * earlier listener and puts that one back when it goes. Both parts are held by reference and must
 * outlive the page.
 */
#include "main/forms/KAVCommunicationPage.h"

#include "foundation/StringResource.h"
#include "main/ConnectionControl.h"
#include "main/ReadWriteCommands.h"
#include "facia/forms/FaciaSheet.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace {

// The position in this list is the method's number throughout: the radio button's id, the "method"
// property of the pictures, the icon's index and the MethodIndex compared in Refresh. A change of
// order has to be made in each of them.
constexpr const char *kMethods[] = {QELT_TR_NOOP("Modem"), QELT_TR_NOOP("COM Port / USB"), QELT_TR_NOOP("TCP/IP")};
constexpr char kPasswordHint[] =
    QELT_TR_NOOP("Logon to the panel with a level 2 password before writing to panel");
constexpr char kRS232Hint[] =
    QELT_TR_NOOP("Set \"Printer/VQB\" type to option \"None/QELT\" on the Panel and in TOLC.\r\n"
                 "Set the \"RS232 TOLC Enable\" option on the panel before communicating");

QString Tr(const char *aText)
{
    return TranslateText(QString::fromLatin1(aText)); // every caller passes a QELT_TR_NOOP text
}

} // namespace

TKAVCommunicationPage::TKAVCommunicationPage(TConnectionControl &aControl, TReadWriteCommands &aCommands,
                                             QWidget *aParent)
    : QWidget(aParent), fControl(aControl), fCommands(aCommands), fContent(FaciaSheetContent(*this))
{
    setObjectName(QStringLiteral("tsKAVCommunication"));
    setWindowTitle(Tr(QELT_TR_NOOP("Communication")));
    // Without tracking, Qt reports pointer moves only while a mouse button is held down.
    setMouseTracking(true);
    // A move of the pointer over the page's empty room reaches the page (mouseMoveEvent) through the
    // scrolling content and the scroll area's view it lies on.
    for (QWidget *w = fContent; w != this; w = w->parentWidget())
        w->setMouseTracking(true);
    resize(560, 330);

    rgKAVConnectionMethod = new QGroupBox(Tr(QELT_TR_NOOP("Connection Method")), fContent);
    rgKAVConnectionMethod->setObjectName(QStringLiteral("rgKAVConnectionMethod"));
    rgKAVConnectionMethod->setGeometry(16, 16, 180, 110);
    fMethods = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(Tr(kMethods[i]), rgKAVConnectionMethod);
        radio->setObjectName(QStringLiteral("rbMethod%1").arg(i));
        radio->setGeometry(12, 24 + 26 * i, 160, 22);
        fMethods->addButton(radio, i);
    }
    // idClicked comes from a user's click, not from setChecked; the flag also shuts out a click
    // signal that arrives while Refresh is running.
    connect(fMethods, &QButtonGroup::idClicked, this, [this](int i) {
        if (!fRendering)
            fControl.rgKAVConnectionMethodClick(i);
    });
    fPictures[0] = Picture(0, "ImgKAVDialer", QELT_TR_NOOP("Modem"), 216);
    fPictures[1] = Picture(1, "ImgKAVComPort", QELT_TR_NOOP("Com Port"), 326);
    fPictures[2] = Picture(2, "ImgKAVTCPIP", QELT_TR_NOOP("TCP/IP"), 436);

    auto button = [this](const char *aName, const char *aCaption, int aY) {
        auto *b = new QPushButton(Tr(aCaption), fContent);
        b->setObjectName(QString::fromLatin1(aName));
        b->setGeometry(16, aY, 180, 30);
        return b;
    };
    btnConnect = button("btnConnect", QELT_TR_NOOP("Connect"), 146);
    btnReadFromPanel = button("btnReadFromPanel", QELT_TR_NOOP("Read from panel"), 186);
    btnWriteToPanel = button("btnWriteToPanel", QELT_TR_NOOP("Write to panel"), 226);
    // Entering a child widget does not reach the page's own handlers, so the button is watched
    // through eventFilter.
    btnWriteToPanel->installEventFilter(this);
    connect(btnConnect, &QPushButton::clicked, this, [this] { fControl.btnConnectClick(); });
    connect(btnReadFromPanel, &QPushButton::clicked, this, [this] { fCommands.btnReadFromPanelClick(); });
    connect(btnWriteToPanel, &QPushButton::clicked, this, [this] { fCommands.btnWriteToPanelClick(); });
    BitBtnHelp =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), Tr(QELT_TR_NOOP("&Help")), fContent);
    BitBtnHelp->setObjectName(QStringLiteral("BitBtnHelp"));
    BitBtnHelp->setGeometry(456, 146, 90, 30);
    connect(BitBtnHelp, &QPushButton::clicked, this, [this] {
        if (OnHelp)
            OnHelp();
    });

    lblKAVCommPassword = new QLabel(Tr(kPasswordHint), fContent);
    lblKAVCommPassword->setObjectName(QStringLiteral("lblKAVCommPassword"));
    lblKAVCommPassword->setGeometry(216, 223, 330, 36); // two lines beside "Write to panel"
    lblKAVCommRS232Enable = new QLabel(Tr(kRS232Hint), fContent);
    lblKAVCommRS232Enable->setObjectName(QStringLiteral("lblKAVCommRS232Enable"));
    lblKAVCommRS232Enable->setGeometry(16, 270, 530, 40);
    for (QLabel *l : {lblKAVCommPassword, lblKAVCommRS232Enable}) {
        l->setWordWrap(true);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 160));
        l->setPalette(p);
    }
    // The listener before this page (the main window's menus) still hears every change.
    fPrevious = fControl.OnChange;
    // The earlier listener runs first, then the page redraws itself. The lambda holds this, which
    // is why the destructor has to take it out again.
    fControl.OnChange = [this] {
        if (fPrevious)
            fPrevious();
        Refresh();
    };
    Refresh();
}

TKAVCommunicationPage::~TKAVCommunicationPage()
{
    // Puts back the listener saved at construction, whatever is in the slot now. Listeners chained
    // onto the same control therefore have to go in the reverse order of their coming.
    fControl.OnChange = fPrevious;
}

QWidget *TKAVCommunicationPage::Picture(int aIndex, const char *aName, const char *aHint, int aX)
{
    // Refresh colours this widget to mark the chosen method; the palette's Window colour shows
    // because the background is filled automatically.
    auto *background = new QWidget(fContent);
    background->setObjectName(QString::fromLatin1(aName) + QStringLiteral("Panel"));
    background->setGeometry(aX, 24, 100, 100);
    background->setAutoFillBackground(true);
    static constexpr QStyle::StandardPixmap kIcons[] = {QStyle::SP_DriveNetIcon, QStyle::SP_DriveHDIcon,
                                                        QStyle::SP_ComputerIcon};
    auto *picture = new QLabel(background);
    picture->setObjectName(QString::fromLatin1(aName));
    picture->setPixmap(style()->standardIcon(kIcons[aIndex]).pixmap(64, 64));
    picture->setAlignment(Qt::AlignCenter);
    picture->setGeometry(0, 0, 100, 80);
    picture->setToolTip(Tr(aHint));
    auto *caption = new QLabel(Tr(aHint), background);
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(0, 80, 100, 20);
    // The three widgets cover one another, so each carries the method number and the filter: a
    // press on the icon, the caption or the room around them chooses the same method.
    for (QWidget *w : {background, static_cast<QWidget *>(picture), static_cast<QWidget *>(caption)}) {
        w->setProperty("method", aIndex);
        w->installEventFilter(this);
    }
    return background;
}

void TKAVCommunicationPage::Refresh()
{
    fRendering = true;
    const TCommControls &c = fControl.Controls();
    btnConnect->setText(c.ConnectCaption);
    btnConnect->setEnabled(c.ConnectEnabled);
    btnReadFromPanel->setEnabled(c.ReadEnabled);
    btnWriteToPanel->setEnabled(c.WriteEnabled);
    rgKAVConnectionMethod->setEnabled(c.MethodEnabled);
    // button() gives null for an index outside 0 to 2; the radio buttons then stay as they were,
    // and the loop below marks no picture.
    if (QAbstractButton *b = fMethods->button(c.MethodIndex))
        b->setChecked(true);
    for (int i = 0; i < 3; ++i) {
        QPalette p = fPictures[i]->palette();
        p.setColor(QPalette::Window,
                   i == c.MethodIndex ? QColor(255, 255, 225) : palette().color(QPalette::Window));
        fPictures[i]->setPalette(p);
    }
    lblKAVCommPassword->setVisible(c.PasswordHintVisible);
    lblKAVCommRS232Enable->setVisible(c.RS232HintVisible);
    fRendering = false;
}

void TKAVCommunicationPage::showEvent(QShowEvent *aEvent)
{
    QWidget::showEvent(aEvent);
    // The control is told first, so that the Refresh after it renders the state this call leaves,
    // even if OnChange was not raised.
    fControl.tsKAVCommunicationShow();
    Refresh();
}

void TKAVCommunicationPage::mouseMoveEvent(QMouseEvent *aEvent)
{
    fControl.pnlKAVCommunicationMouseMove();
    QWidget::mouseMoveEvent(aEvent);
}

bool TKAVCommunicationPage::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aWatched == btnWriteToPanel && (aEvent->type() == QEvent::Enter || aEvent->type() == QEvent::MouseMove))
        fControl.btnWriteToPanelMouseMove();
    const QVariant method = aWatched->property("method");
    // A widget without the "method" property, such as the write button, yields an invalid QVariant
    // and is passed over. The pictures are not disabled themselves, so the radio group's state
    // decides for them as well.
    if (method.isValid() && aEvent->type() == QEvent::MouseButtonPress && rgKAVConnectionMethod->isEnabled())
        fControl.ImgMethodMouseDown(method.toInt());
    // The events are only observed: they go on to the watched widget, and the write button still
    // gets its clicks.
    return QWidget::eventFilter(aWatched, aEvent);
}
