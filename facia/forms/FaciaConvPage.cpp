// The conventional page controls: "Panel" (the front with its LEDs, zones, NACs and buttons),
// "Dialer" (configuration, accounts and the event lists) and "Peripherals" (the remote modules).
#include "foundation/StringResource.h"
#include "foundation/forms/ALed.h"
#include "facia/FaciaModel.h"
#include "facia/forms/FaciaPages.h"
#include "facia/forms/FaciaPictures.h"
#include "facia/forms/FaciaSheet.h"
#include "facia/forms/FaciaTabs.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <vector>

namespace {

// Has to leave room for the tab contents, which are laid out at fixed coordinates as a 606 by 392
// panel at (4, 4).
constexpr QSize kPageSize(620, 430);

QString Tr(const char *aText)
{
    return TranslateText(QString::fromLatin1(aText)); // captions of the tables below are QELT_TR_NOOP
}

// Makes a coloured frame that other controls are placed in. aName must not be empty, because the
// style rule below finds the widget by it.
QWidget *Panel(QWidget *aParent, const QString &aName, const QRect &aGeometry, const char *aColour,
               const char *aHint = nullptr)
{
    auto *panel = new QWidget(aParent);
    panel->setObjectName(aName);
    panel->setGeometry(aGeometry);
    panel->setAttribute(Qt::WA_StyledBackground);
    // The "#name" selector limits the border and background to this widget; a rule without it
    // would pass down to the labels and buttons inside.
    panel->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid #404040; border-radius: 4px; }")
                             .arg(aName, QString::fromLatin1(aColour)));
    if (aHint)
        panel->setToolTip(Tr(aHint));
    return panel;
}

QLabel *Label(QWidget *aParent, const QString &aText, const QRect &aGeometry, const QString &aName = {})
{
    auto *label = new QLabel(aText, aParent);
    label->setGeometry(aGeometry);
    // Labels without a name are plain captions that nothing looks up later.
    if (!aName.isEmpty())
        label->setObjectName(aName);
    return label;
}

// aColour is the on-colour the LED starts with. The name has to come from FaciaControlName where
// status is to reach the LED, since that is how a table entry is tied to a control.
ThhALed *Led(QWidget *aParent, const QString &aName, QPoint aAt, const QColor &aColour)
{
    auto *led = new ThhALed(aParent);
    led->setObjectName(aName);
    led->SetLEDStyle(LEDSmall);
    led->SetTrueColor(aColour);
    led->SetBlink(false);
    led->move(aAt);
    return led;
}

QPushButton *Button(QWidget *aParent, const QString &aName, const QString &aText, const QRect &aGeometry)
{
    auto *button = new QPushButton(aText, aParent);
    button->setObjectName(aName);
    button->setGeometry(aGeometry);
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLabel *Picture(QWidget *aParent, const QString &aName, const QPixmap &aPixmap, QPoint aAt)
{
    auto *picture = new QLabel(aParent);
    picture->setObjectName(aName);
    picture->setPixmap(aPixmap);
    // The label takes the size of its pixmap, so an empty pixmap gives a label of no size that the
    // caller has to resize, as the account pictures do.
    picture->setGeometry(QRect(aAt, aPixmap.size()));
    return picture;
}

struct TCommonLed
{
    TFaciaTable Table;
    const char *Caption;
    QColor Colour;
};

// The order here is the order on the panel, top to bottom. At 19 pixels a row, all 13 rows end at
// 252 of the 260 available; a 14th row shown on one facia would run past the edge.
const TCommonLed kCommonLeds[] = {
    {TFaciaTable::LEDAlarm, QELT_TR_NOOP("Alarm"), Qt::red},
    {TFaciaTable::LEDSupervisory, QELT_TR_NOOP("Supervisory"), Qt::yellow},
    {TFaciaTable::LEDTrouble, QELT_TR_NOOP("Trouble"), Qt::yellow},
    {TFaciaTable::LEDPower, QELT_TR_NOOP("Power"), Qt::green},
    {TFaciaTable::LEDDisable, QELT_TR_NOOP("Disable"), Qt::yellow},
    {TFaciaTable::LEDGndFault, QELT_TR_NOOP("Ground Fault"), Qt::yellow},
    {TFaciaTable::LEDWalkTest, QELT_TR_NOOP("Walk Test"), Qt::yellow},
    {TFaciaTable::LEDAlarmSilence, nullptr, Qt::yellow}, // alarm or signal silence, by family
    {TFaciaTable::LEDAnnunTrouble, QELT_TR_NOOP("Annunciator Trouble"), Qt::yellow},
    {TFaciaTable::LEDBattTrouble, QELT_TR_NOOP("Battery Trouble"), Qt::yellow},
    {TFaciaTable::LEDRemoteDisconnect, QELT_TR_NOOP("Remote Disconnect"), Qt::yellow},
    {TFaciaTable::LEDWaterFlow, QELT_TR_NOOP("Water Flow"), Qt::red},
    {TFaciaTable::LEDServiceDetector, QELT_TR_NOOP("Service Detector"), Qt::yellow},
};

struct TFaciaButton
{
    TFaciaTable Table;
    const char *Caption;
};

// The order is left to right. The width of each button is worked out from its translated caption,
// so a new entry narrows the space shared by the others.
const TFaciaButton kButtons[] = {
    {TFaciaTable::BtnReset, QELT_TR_NOOP("Reset")},
    {TFaciaTable::BtnSignalSilence, QELT_TR_NOOP("Signal Silence")},
    {TFaciaTable::BtnPanelSilence, QELT_TR_NOOP("Panel Silence")},
    {TFaciaTable::BtnWalkTest, QELT_TR_NOOP("Walk Test")},
    {TFaciaTable::BtnRemoteDisconnect, QELT_TR_NOOP("Remote Disconnect")},
};

// A type the facia serves, to name its controls.
TPanelType TypeOf(TFacia aFacia)
{
    // Indexed by the enumerator's value, so the entries must follow the order of TFacia and cover
    // each of its values.
    static constexpr TPanelType kTypes[] = {KROA, KROB, KROC, PLMA, PLMB, PLMC};
    return kTypes[int(aFacia)];
}

} // namespace

// Builds the outer page for one facia: three sheets made by the tab builders, named, tagged and
// added, then the drag and tab-change wiring. The page is returned hidden, and its widgets are
// owned by their Qt parents.
TFaciaPageControl *TFaciaPages::BuildConvPage(TFacia aFacia)
{
    const QString f = FaciaName(aFacia);
    const int T = FaciaModelCode(aFacia);
    auto *page = new TFaciaPageControl(pnlClient);
    page->setObjectName(FaciaPageControl(aFacia));
    page->resize(kPageSize);
    // The order must match the values of TConvTab, because the tab-change handler below casts the
    // tab index straight to it.
    const std::pair<TConvTab, QWidget *(TFaciaPages::*)(TFacia, QWidget *)> tabs[] = {
        {TConvTab::Panel, &TFaciaPages::BuildPanelTab},
        {TConvTab::Dialer, &TFaciaPages::BuildDialerTab},
        {TConvTab::Peripherals, &TFaciaPages::BuildPeripheralsTab},
    };
    for (const auto &[tab, build] : tabs) {
        QWidget *sheet = (this->*build)(aFacia, page);
        // The name uses the untranslated caption, so it is the same in every language; only the
        // text given to addTab is translated.
        sheet->setObjectName(QStringLiteral("ts%1%2").arg(f, QString::fromLatin1(ConvTabCaption(tab))));
        sheet->setProperty("Tag", ConvTabTag(T, tab));
        page->addTab(sheet, Tr(ConvTabCaption(tab)));
    }
    BindDrag(page);
    // Connected after the tabs are in, so the change of current tab that adding the first one
    // causes does not reach the model.
    connect(page, &QTabWidget::currentChanged, this, [this, page](int aIndex) {
        // fRendering keeps changes made while the page is being rendered from going back to the
        // model as if the user had clicked; an index of -1 means no tab is left.
        if (!fRendering && aIndex >= 0)
            fModel.TabChanged(TConvTab(aIndex));
        (void)page;
    });
    page->Bar()->OnDrawTab = [this] { EndDrag(); };
    page->hide();
    return page;
}

// Builds the front from nested panels: contact, then inner, then the display, LEDs, zones, NACs
// and buttons. Control names come from the same facia tables that TStatusFacia checks, so its
// entries and these widgets agree. Positions are relative to the enclosing panel.
QWidget *TFaciaPages::BuildPanelTab(TFacia aFacia, QWidget *aParent)
{
    const QString f = FaciaName(aFacia);
    const TPanelType type = TypeOf(aFacia);
    const bool kro = IsKROFacia(aFacia);
    auto *sheet = new QWidget(aParent);
    QWidget *contact = Panel(FaciaSheetContent(*sheet), QStringLiteral("pnl%1Contact").arg(f),
                             QRect(4, 4, 606, 392), "#b01e23", QELT_TR_NOOP("Panel Contact"));
    Bind(contact, TFaciaClick::Contact);
    QWidget *inner = Panel(contact, QStringLiteral("pnl%1Inner").arg(f), QRect(10, 10, 586, 372), "#c8c8c0");
    // Only the KRO inner panel has a click of its own; on the others it just takes part in
    // dragging.
    if (kro)
        Bind(inner, TFaciaClick::InnerContact);
    else
        BindDrag(inner);

    // The two LCD lines.
    QWidget *lcd = Panel(inner, QStringLiteral("pnl%1LCD").arg(f), QRect(10, 8, 300, 46), "#1d3b1d");
    BindDrag(lcd);
    for (int line = 1; line <= 2; ++line) {
        QLabel *label = Label(lcd, QString(), QRect(8, 4 + (line - 1) * 20, 284, 18),
                              kro ? QStringLiteral("fcLabel%1Line%2").arg(f).arg(line)
                                  : QStringLiteral("fcLabel%1Display%2").arg(f).arg(line));
        label->setStyleSheet(QStringLiteral("color: #9cff9c; font-family: monospace;"));
        label->setProperty("Tag", line);
        // The page object sees the label's events before the label does; the Tag set above tells
        // the two lines apart.
        label->installEventFilter(this);
    }

    // The common LEDs, hinted "Panel".
    QWidget *leds = Panel(inner, QStringLiteral("pnl%1LEDs").arg(f), QRect(10, 60, 176, 260), "#e0e0d8",
                          aFacia == TFacia::PLMC ? QELT_TR_NOOP("Panel Contact") : QELT_TR_NOOP("Panel"));
    Bind(leds, aFacia == TFacia::PLMC ? TFaciaClick::Contact : TFaciaClick::Panel);
    int row = 0;
    for (const TCommonLed &common : kCommonLeds) {
        const QString name = FaciaControlName(common.Table, type);
        // Skipped before row is raised, so an LED this type lacks leaves no gap in the column.
        if (name.isEmpty())
            continue;
        Led(leds, name, QPoint(8, 6 + row * 19), common.Colour);
        // Only the alarm-silence row has a null caption, and its wording follows the family.
        const char *caption = common.Caption ? common.Caption
                              : kro          ? QELT_TR_NOOP("Alarm Silence")
                                             : QELT_TR_NOOP("Signal Silence");
        Label(leds, Tr(caption), QRect(30, 5 + row * 19, 142, 18));
        ++row;
    }

    // The zones, two columns, and the NACs below them. A zone's row: its caption as wide as "Zone 10"
    // needs, a gap, its three LEDs, a gap and its button over the rest.
    QWidget *zones = Panel(inner, QStringLiteral("pnl%1Zones").arg(f), QRect(192, 60, 384, 206), "#e0e0d8",
                           QELT_TR_NOOP("Panel"));
    Bind(zones, TFaciaClick::Panel);
    const QStringList idcs = FaciaPageTableNames(TFaciaPageTable::IDCs, aFacia);
    // Measured with the font of the zones panel and the translated word, so a longer translation
    // widens the caption at the cost of the button.
    const QFontMetrics metrics = zones->fontMetrics();
    const int zoneWidth = 183,
              captionWidth = metrics.horizontalAdvance(Tr(QELT_TR_NOOP("Zone")) + QStringLiteral(" 10")) + 4;
    // With a captionWidth of 50 the LEDs start at 60 and the button at 118, which leaves it 183 -
    // 118 - 4 = 61 pixels. Each pixel the caption gains is one the button loses.
    const int ledsLeft = 4 + captionWidth + 6, buttonLeft = ledsLeft + 3 * 18 + 4;
    for (int n = 1; n <= idcs.size(); ++n) {
        // Fills five rows, then the next column: zone 7 has column 1 and row 1, so x is 192 and y
        // is 45. Two columns end at 375 of 384, so an 11th zone would fall outside.
        const QRect at(6 + ((n - 1) / 5) * (zoneWidth + 3), 6 + ((n - 1) % 5) * 39, zoneWidth, 35);
        QWidget *zone = Panel(zones, idcs[n - 1], at, "#f4f4ec");
        // Zones count from 1 in the tag, the click and the control names, while the name list
        // counts from 0.
        zone->setProperty("Tag", n);
        Bind(zone, TFaciaClick::IDC, n);
        Label(zone, Tr(QELT_TR_NOOP("Zone")) + QLatin1Char(' ') + QString::number(n),
              QRect(4, 8, captionWidth, 18), QStringLiteral("lbl%1IDC%2").arg(f).arg(n));
        Led(zone, FaciaControlName(TFaciaTable::LEDIDCAlarm, type, n), QPoint(ledsLeft, 9), Qt::red);
        Led(zone, FaciaControlName(TFaciaTable::LEDIDCTrouble, type, n), QPoint(ledsLeft + 18, 9), Qt::yellow);
        Led(zone, FaciaControlName(TFaciaTable::LEDIDCSupervisory, type, n), QPoint(ledsLeft + 36, 9), Qt::yellow);
        Button(zone, FaciaControlName(TFaciaTable::BtnIDCDisable, type, n), Tr(QELT_TR_NOOP("Disable")),
               QRect(buttonLeft, 6, zoneWidth - buttonLeft - 4, 23));
    }
    const QStringList nacs = FaciaPageTableNames(TFaciaPageTable::NACs, aFacia);
    for (int n = 1; n <= nacs.size(); ++n) {
        // At 96 pixels a step, four NACs end at 572 inside an inner panel 586 wide; a fifth would
        // not fit.
        QWidget *nac = Panel(inner, nacs[n - 1], QRect(192 + (n - 1) * 96, 272, 92, 48), "#f4f4ec");
        nac->setProperty("Tag", n);
        Bind(nac, TFaciaClick::NAC, n);
        Label(nac, Tr(QELT_TR_NOOP("NAC")) + QLatin1Char(' ') + QString::number(n), QRect(4, 2, 60, 18));
        Led(nac, FaciaControlName(TFaciaTable::LEDNACTrouble, type, n), QPoint(64, 3), Qt::yellow);
        Button(nac, FaciaControlName(TFaciaTable::BtnNACDisable, type, n), Tr(QELT_TR_NOOP("Disable")),
               QRect(4, 22, 84, 23));
    }

    // The buttons, hinted "Panel": each as wide as its caption needs, the rest of the row shared out.
    QWidget *buttons = Panel(inner, QStringLiteral("pnl%1Buttons").arg(f), QRect(10, 326, 566, 36), "#e0e0d8",
                             QELT_TR_NOOP("Panel"));
    Bind(buttons, TFaciaClick::Panel);
    constexpr int kButtonGap = 3, kButtonPadding = 16;
    std::vector<int> widths;
    // The row is 566 wide; less 8 for the margins and 4 gaps of 3, that leaves 546 for the
    // buttons.
    int free = buttons->width() - 8 - kButtonGap * (int(std::size(kButtons)) - 1);
    for (const TFaciaButton &b : kButtons) {
        widths.push_back(buttons->fontMetrics().horizontalAdvance(Tr(b.Caption)) + kButtonPadding);
        free -= widths.back();
    }
    int left = 4;
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        // If the captions need 446 in all, the 100 left over give each of the five buttons 20
        // more. When they need more than 546, free is negative and counts as 0: the buttons keep
        // their needed widths and the row runs over the panel's edge.
        const int width = widths[i] + std::max(0, free) / int(std::size(kButtons));
        Button(buttons, FaciaControlName(kButtons[i].Table, type), Tr(kButtons[i].Caption),
               QRect(left, 5, width, 26));
        left += width + kButtonGap;
    }
    return sheet;
}

// Nests a second page control in the sheet, with configuration and account pictures on two tabs
// and an event list on each of the others. The page control and the lists are also kept in
// fDialerPages and fEventLists by facia, so they can be reached without a search by name.
QWidget *TFaciaPages::BuildDialerTab(TFacia aFacia, QWidget *aParent)
{
    const QString f = FaciaName(aFacia);
    const int T = FaciaModelCode(aFacia);
    auto *sheet = new QWidget(aParent);
    auto *dialer = new TFaciaPageControl(FaciaSheetContent(*sheet));
    dialer->setObjectName(QStringLiteral("pc%1Dialer").arg(f));
    dialer->setGeometry(4, 4, 606, 392);
    dialer->SetOwnerDraw(true);
    dialer->Bar()->OnDrawTab = [this] { EndDrag(); };
    fDialerPages[aFacia] = dialer;
    for (TDialerTab tab : {TDialerTab::Configuration, TDialerTab::Accounts, TDialerTab::System, TDialerTab::IDC,
                           TDialerTab::NAC, TDialerTab::Restore}) {
        // The Restore tab exists on KRO facias only, so fEventLists has no entry for it on the
        // others.
        if (tab == TDialerTab::Restore && !IsKROFacia(aFacia))
            continue;
        auto *inner = new QWidget(dialer);
        const QString caption = QString::fromLatin1(DialerTabCaption(tab));
        inner->setObjectName(QStringLiteral("ts%1%2").arg(f, caption));
        inner->setProperty("Tag", DialerTabTag(T, tab));
        if (tab == TDialerTab::Configuration) {
            Bind(Picture(inner, QStringLiteral("img%1Dialer").arg(f), FaciaPartPicture(QStringLiteral("dialer")),
                         QPoint(40, 40)),
                 TFaciaClick::DialerBasic);
            Label(inner, Tr(QELT_TR_NOOP("Basic Configuration")), QRect(20, 92, 160, 18));
            Bind(Picture(inner, QStringLiteral("img%1DialerAdvanceConfiguration").arg(f),
                         FaciaPartPicture(QStringLiteral("dialer")), QPoint(240, 40)),
                 TFaciaClick::DialerAdvanced);
            Label(inner, Tr(QELT_TR_NOOP("Advanced Configuration")), QRect(220, 92, 180, 18));
        } else if (tab == TDialerTab::Accounts) {
            const QStringList accounts = FaciaPageTableNames(TFaciaPageTable::Accounts, aFacia);
            for (int n = 1; n <= accounts.size(); ++n) {
                // Starts without an image, so the size is set by hand below; otherwise there would
                // be nothing to click.
                QLabel *picture = Picture(inner, accounts[n - 1], QPixmap(), QPoint(40 + (n - 1) * 200, 40));
                picture->resize(64, 48);
                picture->setProperty("Tag", n);
                Bind(picture, TFaciaClick::Account, n);
                Label(inner, Tr(QELT_TR_NOOP("Account")) + QLatin1Char(' ') + QString::number(n),
                      QRect(40 + (n - 1) * 200, 92, 100, 18));
            }
        } else {
            auto *list = new QListWidget(inner);
            list->setObjectName(FaciaEventListName(aFacia, tab));
            list->setGeometry(6, 6, 588, 350);
            // Several events can be picked with Shift or Ctrl, which is why the handler below
            // passes a list of rows.
            list->setSelectionMode(QAbstractItemView::ExtendedSelection);
            fEventLists[{aFacia, tab}] = list;
            // tab is captured by value because the loop variable is gone by the time a pick
            // arrives.
            BindListPicks(list, [this, tab](const QList<int> &aRows, int aItemIndex) {
                fModel.EventListClicked(tab, aRows, aItemIndex);
            });
        }
        dialer->addTab(inner, Tr(DialerTabCaption(tab)));
    }
    // As on the outer page, connected only once the tabs are in, so building them does not reach
    // the model.
    connect(dialer, &QTabWidget::currentChanged, this, [this, dialer](int aIndex) {
        if (fRendering || aIndex < 0)
            return;
        // The tab is found by the Tag of its sheet and not by its index, so the handler does not
        // depend on which tabs were left out.
        const int tag = dialer->widget(aIndex)->property("Tag").toInt();
        for (TDialerTab tab : {TDialerTab::Configuration, TDialerTab::Accounts, TDialerTab::System,
                               TDialerTab::IDC, TDialerTab::NAC, TDialerTab::Restore})
            if (DialerTabTag(FaciaModelCode(fModel.Facia()), tab) == tag)
                fModel.DialerTabChanged(tab);
    });
    return sheet;
}

// Draws the modules in two group boxes from the one list FaciaPeripherals gives, passing over that
// list once for each group.
QWidget *TFaciaPages::BuildPeripheralsTab(TFacia aFacia, QWidget *aParent)
{
    const QString f = FaciaName(aFacia);
    auto *sheet = new QWidget(aParent);
    QWidget *panel = Panel(FaciaSheetContent(*sheet), QStringLiteral("pnl%1Peripherals").arg(f),
                           QRect(4, 4, 606, 392), "#d8d8d0");
    if (IsKROFacia(aFacia))
        Bind(panel, TFaciaClick::Peripherals);
    else
        BindDrag(panel);
    for (int group = 1; group <= 2; ++group) {
        auto *box = new QGroupBox(group == 1 ? Tr(QELT_TR_NOOP("Group 1 (Jumper On)"))
                                             : Tr(QELT_TR_NOOP("Group 2 (Jumper Off)")),
                                  panel);
        box->setObjectName(QStringLiteral("gb%1Group%2").arg(f).arg(group));
        // Group 1 starts at y 8 and group 2 at 198, each 180 high, so the second ends at 378 of
        // 392.
        box->setGeometry(8, 8 + (group - 1) * 190, 590, 180);
        // Counts only the modules placed in this group, so those of the other group leave no gaps.
        int slot = 0;
        for (const TPeripheral &peripheral : FaciaPeripherals(aFacia)) {
            if (peripheral.Group != group)
                continue;
            // Seven to a row: slot 8 is column 1 of row 1, at x 92 and y 100.
            const QPoint at(10 + (slot % 7) * 82, 24 + (slot / 7) * 76);
            QLabel *picture =
                Picture(box, FaciaPeripheralName(aFacia, peripheral),
                        FaciaPartPicture(QStringLiteral("module"), QString::fromLatin1(peripheral.Label)), at);
            picture->setToolTip(QString::fromLatin1(peripheral.Module));
            // Phone dragging is bound for the first group of KROA alone; other pictures get only
            // their tooltip.
            if (aFacia == TFacia::KROA && group == 1)
                BindPhoneDrag(picture);
            ++slot;
        }
    }
    return sheet;
}
