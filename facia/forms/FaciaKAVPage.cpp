// The addressable facia: the brand fronts on the brand tabs of pcKAV, and its other tabs ("NACs",
// "Zones", "CMS", "Communication", "Events", "Printer/VQB", "Annunciators", "Devices").
#include "foundation/StringResource.h"
#include "foundation/forms/ALed.h"
#include "facia/KAVPanelPage.h"
#include "facia/FaciaModel.h"
#include "facia/forms/FaciaPages.h"
#include "facia/forms/FaciaPictures.h"
#include "facia/forms/FaciaSheet.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Reads aText as Latin-1 before the lookup, so captions must stay within that character set. The
// result is a plain QString in the language current at the call.
QString Tr(const char *aText)
{
    return TranslateText(QString::fromLatin1(aText)); // captions passed here are QELT_TR_NOOP
}

// The geometry is set once, from the pixmap or as 64 by 48 when that is null. LoadFaciaPictures
// later fills the empty ones by object name, and setPixmap does not resize a label outside a
// layout, so the label keeps the size given here.
QLabel *Picture(QWidget *aParent, const QString &aName, const QPixmap &aPixmap, QPoint aAt)
{
    auto *picture = new QLabel(aParent);
    picture->setObjectName(aName);
    picture->setPixmap(aPixmap);
    picture->setGeometry(QRect(aAt, aPixmap.isNull() ? QSize(64, 48) : aPixmap.size()));
    return picture;
}

QWidget *Box(QWidget *aParent, const QString &aName, const QRect &aGeometry)
{
    auto *panel = new QWidget(aParent);
    panel->setObjectName(aName);
    panel->setGeometry(aGeometry);
    // Makes the widget paint the background and border that its style sheet describes.
    panel->setAttribute(Qt::WA_StyledBackground);
    // The #name selector keeps the border and colour off the child labels, which a bare rule would
    // reach too. It also ties the style to the object name, so a box renamed later would lose its
    // look.
    panel->setStyleSheet(QStringLiteral("#%1 { background: #ecece4; border: 1px solid #909090; }").arg(aName));
    return panel;
}

// The brand front pictures by brand: imgQYXPanel, ImgNRVPanel, imgDRLBackground, ImgWRTPanel.
QString BrandPictureName(TFacia aBrand)
{
    switch (aBrand) {
    case TFacia::NRV: return QStringLiteral("ImgNRVPanel");
    case TFacia::DRL: return QStringLiteral("imgDRLBackground");
    case TFacia::WRT: return QStringLiteral("ImgWRTPanel");
    default: return QStringLiteral("imgQYXPanel");
    }
}

struct TBrandLed
{
    TFaciaTable Table;
    const char *Caption;
    QColor Colour;
};

// The order here is the order on the front, eight to a column. The sixteen entries therefore fill
// two columns at most, and a seventeenth with a name would open a third beyond the front's minimum
// width.
const TBrandLed kBrandLeds[] = {
    {TFaciaTable::LEDAlarm, QELT_TR_NOOP("Alarm"), Qt::red},
    {TFaciaTable::LEDSupervisory, QELT_TR_NOOP("Supervisory"), Qt::yellow},
    {TFaciaTable::LEDTrouble, QELT_TR_NOOP("Trouble"), Qt::yellow},
    {TFaciaTable::LEDPower, QELT_TR_NOOP("AC Power"), Qt::green},
    {TFaciaTable::LEDDisable, QELT_TR_NOOP("Disable"), Qt::yellow},
    {TFaciaTable::LEDGndFault, QELT_TR_NOOP("Ground Fault"), Qt::yellow},
    {TFaciaTable::LEDWalkTest, QELT_TR_NOOP("Test"), Qt::yellow},
    {TFaciaTable::LEDAlarmSilence, QELT_TR_NOOP("Signal Silence"), Qt::yellow},
    {TFaciaTable::LEDKAVServiceDetector, QELT_TR_NOOP("Service Detector"), Qt::yellow},
    {TFaciaTable::LEDKAVRemoteDisconnect, QELT_TR_NOOP("Remote Disconnect"), Qt::yellow},
    {TFaciaTable::LEDUserKey1, QELT_TR_NOOP("User Key 1"), Qt::yellow},
    {TFaciaTable::LEDUserKey2, QELT_TR_NOOP("User Key 2"), Qt::yellow},
    {TFaciaTable::LEDKAVMonitor, QELT_TR_NOOP("Monitor"), Qt::yellow},
    {TFaciaTable::LEDKAVReset, QELT_TR_NOOP("Reset"), Qt::yellow},
    {TFaciaTable::LEDKAVPanelSilence, QELT_TR_NOOP("Panel Silence"), Qt::yellow},
    {TFaciaTable::LEDKAVDrill, QELT_TR_NOOP("Drill"), Qt::yellow},
};

// A type each brand facia serves, to name its controls.
TPanelType BrandType(TFacia aBrand)
{
    switch (aBrand) {
    case TFacia::NRV: return WXLA;
    case TFacia::DRL: return PVNA;
    case TFacia::WRT: return ZFRA;
    default: return QYXD;
    }
}

} // namespace

// Fills a tab that pcKAV already holds and does nothing when the brand has none. The LEDs, labels
// and picture get names derived from the brand or its type, because Refresh, ClockTick and the
// control tables reach them by name and not through stored pointers.
void TFaciaPages::BuildBrandFacia(TFacia aBrand)
{
    QWidget *tab = pcKAV->findChild<QWidget *>(FaciaBrandTab(aBrand));
    if (!tab)
        return;
    // The page-change handler connected in BuildKAVTabs passes this Tag to the model, so each
    // brand tab reports the same page.
    tab->setProperty("Tag", kKAVPanelTag);
    pcKAV->setTabText(pcKAV->indexOf(tab), Tr(QELT_TR_NOOP("Panel")));
    QWidget *content = FaciaSheetContent(*tab);
    auto *front = new QWidget(content);
    front->setObjectName(QStringLiteral("pnl%1Front").arg(FaciaName(aBrand)));
    front->setMinimumSize(650, 260); // the LEDs' second column of captions ends at 648
    auto *layout = new QHBoxLayout(content);
    layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(front);
    // The pixmap stays empty here because it depends on the UI language; LoadFaciaPictures puts it
    // in once Ensure has built the tabs. Hence the explicit resize in place of the 64 by 48
    // placeholder.
    QLabel *picture = Picture(front, BrandPictureName(aBrand), QPixmap(), QPoint(0, 0));
    picture->resize(360, 200);
    BindKAV(picture, TKAVClick::Panel);
    // The front is the fallback for the picture. A press on a caption, which has no filter of its
    // own and ignores the mouse, travels up to its parent and counts as Contact.
    BindKAV(front, TKAVClick::Contact);
    const TPanelType type = BrandType(aBrand);
    int row = 0;
    for (const TBrandLed &brandLed : kBrandLeds) {
        const QString name = FaciaControlName(brandLed.Table, type);
        // An empty name means this type has no such LED. Skipping before row is advanced closes
        // the gap, so the following LEDs move up.
        if (name.isEmpty())
            continue;
        auto *led = new ThhALed(front);
        led->setObjectName(name);
        led->SetTrueColor(brandLed.Colour);
        led->SetBlink(false);
        // row / 8 picks the column and row % 8 the line in it. The ninth LED shown has row 8, so
        // it lands at x 372 + 130 = 502, y 4, with its caption at x 524.
        led->move(372 + (row / 8) * 130, 4 + (row % 8) * 24);
        auto *label = new QLabel(Tr(brandLed.Caption), front);
        label->setGeometry(394 + (row / 8) * 130, 3 + (row % 8) * 24, 124, 18);
        ++row;
    }
    auto *clock = new QLabel(front); // the clock writes the date and time here
    // ClockTick finds the label by this name, built from the shown facia, so the pattern must be
    // the same in both places.
    clock->setObjectName(QStringLiteral("fcLabel%1DateTime").arg(FaciaName(aBrand)));
    // Wide enough for "hh:nn:ss" and the date with the blanks between them, centred under the display.
    clock->setGeometry(41, 76, 340, 18);
    clock->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    clock->setStyleSheet(QStringLiteral("color: #9cff9c; font-family: monospace; font-size: 10px;"));
    for (int line = 1; line <= 2; ++line) {
        auto *label = new QLabel(front);
        label->setObjectName(QStringLiteral("fcLabel%1Display%2").arg(FaciaName(aBrand)).arg(line));
        label->setGeometry(116, 34 + (line - 1) * 20, 190, 18);
        label->setStyleSheet(QStringLiteral("color: #9cff9c; font-family: monospace;"));
        // The name begins with "fcLabel", which eventFilter also tests for, but the KAV click is
        // looked at first, so a press here is a Banner click and not an LCDClicked.
        BindKAV(label, TKAVClick::Banner);
    }
}

// Has to run once only: a second run would add the tabs again under the same object names, and
// lookups by name would keep finding the first set. Ensure guards this with fKAVBuilt.
void TFaciaPages::BuildKAVTabs()
{
    for (TFacia brand : kBrandFacias)
        BuildBrandFacia(brand);
    for (const TKAVTab &kavTab : KAVTabs()) {
        auto *sheet = new QWidget(pcKAV);
        sheet->setObjectName(QString::fromLatin1(kavTab.Name));
        // The Tag identifies the page from here on, in the switch below and in the page-change
        // handler. The tab index is unsuitable, as it depends on the tabs already in pcKAV.
        sheet->setProperty("Tag", kavTab.Tag);
        const int index = pcKAV->addTab(sheet, Tr(kavTab.Caption));
        // A hidden tab is still built and keeps its index, so its controls can be found by name
        // like those of a shown one.
        pcKAV->setTabVisible(index, kavTab.Shown);
        // The communication page, made with the session, lays itself into its sheet and scrolls its
        // own controls; the other tabs' controls are built here, on the sheet's scrolling content.
        if (kavTab.Tag == 95) // Communication
            continue;
        QWidget *content = FaciaSheetContent(*sheet);
        switch (kavTab.Tag) {
        case 92: // NACs
            // The boxes stand 150 apart and are 142 wide, so the fourth begins at 458 and ends at
            // 600. Their pictures start empty and are filled by LoadFaciaPictures.
            for (int n = 1; n <= 4; ++n) {
                QWidget *nac =
                    Box(content, QStringLiteral("pnlKAVNAC%1").arg(n), QRect(8 + (n - 1) * 150, 8, 142, 90));
                nac->setProperty("Tag", n);
                QLabel *picture = Picture(nac, QStringLiteral("imgKAVNAC%1").arg(n), QPixmap(), QPoint(38, 6));
                picture->setProperty("Tag", n);
                new QLabel(Tr(QELT_TR_NOOP("NAC")) + QLatin1Char(' ') + QString::number(n), nac);
                BindKAV(nac, TKAVClick::NAC, n);
                // Box and picture carry the same click and number. The filter consumes the press
                // on the picture, so the box beneath does not report it a second time.
                BindKAV(picture, TKAVClick::NAC, n);
            }
            break;
        case 93:
            BindKAV(Picture(content, QStringLiteral("ImgKAVZones"), FaciaPartPicture(QStringLiteral("zones")),
                            QPoint(8, 8)),
                    TKAVClick::Zones);
            break;
        case 94: { // CMS: the telco dialer and accounts, the off-premises defaults, the CMS path, the IP
                   // dialers and the IP accounts (receivers), each a picture in its panel with its caption
            // A picture in its panel above its caption; a click on any of them selects the node.
            const auto part = [&](const QString &aName, const QRect &aBox, const QPixmap &aPicture,
                                  const QString &aCaption, TKAVClick aClick, int aNumber) {
                // One name serves three widgets: "KAVAccount1" gives pnlKAVAccount1,
                // imgKAVAccount1 and lblKAVAccount1. LoadFaciaPictures relies on the img form to
                // fill the account pictures.
                QWidget *box = Box(content, QStringLiteral("pnl") + aName, aBox);
                // Centres a picture 64 wide: x is 23 in a box of 110, 12 in one of 88 and 48 in
                // one of 160.
                QLabel *picture =
                    Picture(box, QStringLiteral("img") + aName, aPicture, QPoint((aBox.width() - 64) / 2, 3));
                auto *caption = new QLabel(aCaption, box);
                caption->setObjectName(QStringLiteral("lbl") + aName);
                caption->setAlignment(Qt::AlignCenter);
                // In a box 74 high the caption begins at y 53, just clear of a 48 high picture
                // that starts at 3 and ends at 51.
                caption->setGeometry(2, aBox.height() - 21, aBox.width() - 4, 18);
                for (QWidget *w : {box, static_cast<QWidget *>(picture), static_cast<QWidget *>(caption)}) {
                    // Number 0 marks a part that exists once. It gets no Tag, though the click
                    // still carries the 0.
                    if (aNumber > 0)
                        w->setProperty("Tag", aNumber);
                    BindKAV(w, aClick, aNumber);
                }
                return box;
            };
            // kRow is the box height of 74 plus kGap, so the three rows begin at y 6, 84 and 162.
            constexpr int kTop = 6, kRow = 78, kGap = 4;
            const QPixmap dialer = FaciaPartPicture(QStringLiteral("dialer"));
            part(QStringLiteral("KAVCMSDialer"), QRect(6, kTop, 110, 74), dialer, Tr(QELT_TR_NOOP("Telco Dialer")),
                 TKAVClick::TelcoDialer, 0);
            // The accounts follow the dialer in steps of 114, at x 120 and 234. The defaults box
            // then begins at 348 and the path box at 512.
            for (int n = 1; n <= 2; ++n)
                part(QStringLiteral("KAVAccount%1").arg(n), QRect(6 + n * (110 + kGap), kTop, 110, 74), QPixmap(),
                     Tr(QELT_TR_NOOP("Telco Account")) + QLatin1Char(' ') + QString::number(n),
                     TKAVClick::TelcoAccount, n);
            part(QStringLiteral("KAVCMSOffPremiseDefaults"), QRect(6 + 3 * (110 + kGap), kTop, 160, 74),
                 FaciaPartPicture(QStringLiteral("defaults")), Tr(QELT_TR_NOOP("Off-Premises Defaults")),
                 TKAVClick::OffPremise, 0);
            QWidget *path = part(QStringLiteral("KAVCMSpathSelection"),
                                 QRect(6 + 3 * (110 + kGap) + 160 + kGap, kTop, 110, 74),
                                 FaciaPartPicture(QStringLiteral("path")), Tr(QELT_TR_NOOP("CMS Path")),
                                 TKAVClick::CMSPath, 0);
            path->setToolTip(Tr(QELT_TR_NOOP("CMS Path Configuration")));
            // Dialer n stands directly above account n. The step is 92, so the eighth pair begins
            // at x 650 and ends at 738.
            for (int n = 1; n <= 8; ++n) {
                const QString number = QString::number(n);
                part(QStringLiteral("KAVCMSIPDialer") + number,
                     QRect(6 + (n - 1) * (88 + kGap), kTop + kRow, 88, 74),
                     FaciaPartPicture(QStringLiteral("dialer"), number),
                     Tr(QELT_TR_NOOP("IP Dialer")) + QLatin1Char(' ') + number, TKAVClick::IPDialer, n);
                part(QStringLiteral("KAVCMSOHReceiver") + number,
                     QRect(6 + (n - 1) * (88 + kGap), kTop + 2 * kRow, 88, 74),
                     FaciaPartPicture(QStringLiteral("receiver"), number),
                     Tr(QELT_TR_NOOP("IP Account")) + QLatin1Char(' ') + number, TKAVClick::IPAccount, n);
            }
            break;
        }
        case 96: { // Events
            // Refresh renders into this member, and RenderList skips it while it is null, so the
            // list may be built later than the first rendering.
            lbKAVEvents = new QListWidget(content);
            lbKAVEvents->setObjectName(QString::fromLatin1(kKAVEventListName));
            lbKAVEvents->setGeometry(8, 8, 420, 300);
            // The list takes the page's height as the facia grows, and its width up to 420 before
            // the room right of the button grows.
            auto *events = new QHBoxLayout(content);
            events->setContentsMargins(8, 8, 8, 8);
            lbKAVEvents->setMaximumWidth(420);
            lbKAVEvents->setMinimumWidth(200);
            // The stretch of 100 against 1 gives the list nearly all spare width until its maximum
            // of 420 stops it; the rest then goes to the stretch after the button.
            events->addWidget(lbKAVEvents, 100);
            // PickedRows reports rows only when two or more are selected, which needs a selection
            // mode that allows it.
            lbKAVEvents->setSelectionMode(QAbstractItemView::ExtendedSelection);
            BindListPicks(lbKAVEvents, [this](const QList<int> &aRows, int aItemIndex) {
                fModel.KAVEventListClicked(aRows, aItemIndex);
            });
            auto *multiSelect = new QPushButton(Tr(QELT_TR_NOOP("Multi-Select Event Notifications")), content);
            multiSelect->setObjectName(QStringLiteral("btnMultiSelectEvents"));
            multiSelect->setFixedSize(240, 28); // beside the list, at its top
            events->addWidget(multiSelect, 0, Qt::AlignTop);
            events->addStretch(1);
            connect(multiSelect, &QPushButton::clicked, this, [this] {
                // The hook may be unset. Without a current row it is called with -1.
                if (fModel.OnEventsMultiSelect)
                    fModel.OnEventsMultiSelect(lbKAVEvents->currentRow());
            });
            break;
        }
        case 97:
            BindKAV(Picture(content, QStringLiteral("imgKAVPrinter"), FaciaPartPicture(QStringLiteral("printer")),
                            QPoint(8, 8)),
                    TKAVClick::Printer);
            break;
        case 98: { // Annunciators
            QWidget *area = Box(content, QStringLiteral("pnlPeripherals"), QRect(4, 4, 620, 250));
            // The area gets the filter but no click property, so eventFilter recognises it by the
            // name pnlPeripherals. A press on the bare part of an annunciator's box is passed up
            // to the area and counts as a click on it.
            area->installEventFilter(this);
            for (int n = 1; n <= 8; ++n) {
                // Four to a row: n = 5 gives column 0 and row 1, at x 6, y 126, and n = 8 stands
                // at x 462, y 126, ending at 608 by 238 inside the area.
                QWidget *panel = Box(area, QStringLiteral("pnlKAVAnnunciator%1").arg(n),
                                     QRect(6 + ((n - 1) % 4) * 152, 6 + ((n - 1) / 4) * 120, 146, 112));
                panel->setProperty("Tag", n);
                QLabel *annunciator =
                    Picture(panel, QStringLiteral("imgKAVAnnunciator%1").arg(n),
                            FaciaPartPicture(QStringLiteral("annunciator"), QString::number(n)), QPoint(40, 4));
                annunciator->setProperty("Tag", n);
                BindKAV(annunciator, TKAVClick::Annunciator, n);
                auto *check = new QCheckBox(Tr(QELT_TR_NOOP("Enabled")), panel);
                check->setObjectName(QStringLiteral("cbAnnunciator%1").arg(n));
                check->setProperty("Tag", n);
                check->setGeometry(8, 80, 130, 22);
            }
            break;
        }
        case 99: { // Devices
            for (int loop = 1; loop <= 4; ++loop) {
                auto *box =
                    new QGroupBox(Tr(QELT_TR_NOOP("Loop")) + QLatin1Char(' ') + QString::number(loop), content);
                // Refresh finds loops 2 to 4 by this name to show or hide them as the model says;
                // it leaves loop 1 alone.
                box->setObjectName(QStringLiteral("gbKAVDeviceLoop%1").arg(loop));
                box->setGeometry(8 + (loop - 1) * 150, 8, 142, 120);
            }
            auto *configure = new QPushButton(Tr(QELT_TR_NOOP("Device Configuration")), content);
            configure->setObjectName(QStringLiteral("btnDeviceConfiguration"));
            configure->setGeometry(8, 186, 180, 28); // below the loop boxes (170 high with their fast group range)
            connect(configure, &QPushButton::clicked, this, [this] {
                if (fModel.OnDeviceConfiguration)
                    fModel.OnDeviceConfiguration();
            });
            auto *map = new QPushButton(Tr(QELT_TR_NOOP("Map")), content);
            map->setObjectName(QStringLiteral("fcBtnDevicesMap"));
            map->setGeometry(196, 186, 100, 28);
            connect(map, &QPushButton::clicked, this, [this] {
                if (fModel.OnDevicesMap)
                    fModel.OnDevicesMap();
            });
            // The alternative sensor series: the catalogue follows the box, and the loop map is not
            // offered while it is ticked.
            auto *hlb = new QCheckBox(Tr(QELT_TR_NOOP("HLB Series Sensors")), content);
            hlb->setObjectName(QStringLiteral("cbKAVHLBsensors"));
            hlb->setGeometry(304, 189, 200, 22);
            // toggled is also emitted when Refresh sets the box from the model. The fRendering
            // test keeps that from being written back as a choice of the user.
            connect(hlb, &QCheckBox::toggled, this, [this](bool aOn) {
                if (!fRendering)
                    fModel.SetHLBSensors(aOn);
            });
            break;
        }
        // A tab with another tag still has its scrolling content, just with nothing on it from
        // here.
        default: break;
        }
    }
    // Connected after the tabs are added, so adding them does not report page changes to the
    // model. EndDrag runs on each change, even while rendering; the index is -1 when no tab is
    // current, and then there is no widget to read a Tag from.
    connect(pcKAV, &QTabWidget::currentChanged, this, [this](int aIndex) {
        EndDrag();
        if (!fRendering && aIndex >= 0)
            fModel.KAVPageChanged(pcKAV->widget(aIndex)->property("Tag").toInt());
    });
}
