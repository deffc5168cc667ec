/*
 * Wires the communication parts into the main window and takes the commands, events and
 * communication window out again on destruction. Menu entries and their handlers meet only by
 * name: an entry's object name is passed to the window model's Command(), so entries can be built
 * before the handlers are installed. The facia, the menus and the firmware transfer are set up in
 * any case; the communication model, its window and the link events need a link. Status changes
 * travel from TStatusFacia through OnChange to RenderFacia(), which paints the controls. The main
 * window must still exist when the destructor runs.
 */
#include "main/forms/ConvCommunicationUi.h"

#include "comm/ComportModel.h"
#include "comm/CommunicationModel.h"
#include "comm/SimpleTFTServer.h"
#include "comm/forms/ComportForm.h"
#include "comm/forms/CommunicationForm.h"
#include "comm/forms/SimpleTFTServerForm.h"
#include "foundation/RegIniComponent.h"
#include "foundation/StringResource.h"
#include "foundation/forms/ALed.h"
#include "foundation/forms/DialogRunner.h"
#include "main/ConvCommunicationMenu.h"
#include "main/ConvLinkEvents.h"
#include "main/MainWindowModel.h"
#include "facia/StatusFacia.h"
#include "main/TransferFirmwareCommand.h"
#include "facia/forms/FaciaPages.h"
#include "main/forms/QELTForm.h"
#include "panels/ConvLinkPanel.h"
#include "panels/PanelBase.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QPointer>

#include <map>

namespace {

// Translates at the moment of the call, so the menu captions keep the language in force when
// BuildMenus() ran.
QString Tr(const char *aText)
{
    return TranslateText(QString::fromLatin1(aText)); // QELT_TR_NOOP
}

// Looks only at the menu's direct entries, not inside its submenus, and returns null when the name
// is absent.
QAction *FindAction(QMenu *aMenu, const QString &aName)
{
    for (QAction *action : aMenu->actions())
        if (action->objectName() == aName)
            return action;
    return nullptr;
}

} // namespace

// Colour and value are optional and applied separately: a look that carries only a value switches
// the LED and leaves its colour as it was. A control that is not an LED ignores the value.
void RenderStatusFacia(TFaciaPages &aPages, const TStatusFacia &aFacia)
{
    for (const auto &[key, look] : aFacia.Looks()) {
        QWidget *entry = aPages.TableEntry(key.first, aFacia.PanelType(), key.second);
        if (!entry)
            continue;
        if (auto *led = dynamic_cast<ThhALed *>(entry)) {
            if (look.Colour)
                led->SetTrueColor(*look.Colour);
            if (look.Value)
                led->SetValue(*look.Value);
        } else if (look.Colour) {
            // A disable button: its caption red, or the system colour of caption text.
            entry->setStyleSheet(look.Colour->isValid() ? QStringLiteral("color: %1;").arg(look.Colour->name())
                                                        : QString());
        }
    }
}

TConvCommunicationUi::TConvCommunicationUi(TFormQELT &aWindow, TConvCommunicationUiEnvironment aEnv)
    : fWindow(aWindow), fEnv(std::move(aEnv))
{
    TMainWindowModel &model = fWindow.Model();
    fFacia = std::make_unique<TStatusFacia>(model.Channel());
    fFacia->OnChange = [this] { RenderFacia(); };
    BuildMenus();
    InstallTransferFirmware(model, [this] { mnuTransferFirmwareClick(); });
    // A link given in the environment wins over the window's own. With neither, construction stops
    // here and fComm, fCommWindow and fEvents stay null, which the other methods have to allow
    // for.
    TCommunication *link = fEnv.Link ? fEnv.Link : model.Communication();
    if (!link)
        return;
    fComm = std::make_unique<TCommunicationModel>(*link, fEnv.Prompt);
    fCommWindow = new TFormCommunication(*fComm, &fWindow);
    // The close handler present by now is moved into the new one and runs first; assigning without
    // it would lose it. OnCommWindowExit is looked up at each close, so the caller may set it
    // after construction.
    fComm->OnClose = [this, hide = std::move(fComm->OnClose)] {
        if (hide)
            hide();
        if (OnCommWindowExit)
            OnCommWindowExit();
    };
    // The hooks watch the window through a QPointer, which turns null when the window is
    // destroyed, so a late call does nothing.
    QPointer<TFormQELT> window(&fWindow);
    fComm->OnStopModemLight = [window] {
        if (window)
            window->FaciaPages().StopModemLight();
    };
    TConvLinkViewHooks hooks;
    // The communication window is a child of the main window and can be deleted by it, hence a
    // guarded pointer here too.
    QPointer<TFormCommunication> comm = fCommWindow;
    hooks.ShowCommWindow = [comm] {
        if (comm)
            comm->ShowInFront();
    };
    hooks.HideCommWindow = [comm] {
        if (comm)
            comm->hide();
    };
    // The inspector is searched for by object name on each call, so it may be missing or created
    // later.
    hooks.HideInspector = [window] {
        if (QWidget *inspector =
                window ? window->findChild<QWidget *>(QStringLiteral("FormObjectInspector")) : nullptr)
            inspector->hide();
    };
    hooks.StartModemLight = [window] {
        if (window)
            window->FaciaPages().StartModemLight();
    };
    hooks.StopModemLight = [window] {
        if (window)
            window->FaciaPages().StopModemLight();
    };
    hooks.RestoreMainWindow = [window] {
        if (window)
            window->showMaximized();
    };
    TMainWindowModel *m = &model;
    hooks.ShowPeripherals = [m] { m->Facia().ShowPeripherals(); };
    hooks.ShowDisplayLines = [m] { m->Facia().ShowLCDLines(); };
    hooks.ShowFaciaPage = [window, m] {
        if (window && m->Panel())
            window->ShowFaciaPage(m->Panel());
    };
    hooks.ShowComportDialog = [this] { ShowComportDialog(); };
    hooks.ProjectName = fEnv.ProjectName;
    // Receives references to *fComm and *fFacia, so both must be made before it and released after
    // it.
    fEvents = std::make_unique<TConvLinkEvents>(TConvLinkEventsEnvironment{.Window = model,
                                                                           .Comm = *fComm,
                                                                           .ComPort = fEnv.ComPort,
                                                                           .Files = fEnv.Files,
                                                                           .Prompt = fEnv.Prompt,
                                                                           .Facia = *fFacia,
                                                                           .Status = fEnv.Status,
                                                                           .Link = link},
                                                std::move(hooks));
    // Installed last, once the events object the commands work on is complete.
    InstallConvCommunication(model, *fEvents);
}

// Takes things down in reverse: first the commands, so that no menu entry can reach the events
// object, then the events, then the window, and last the model that window was built on. If the
// main window has already deleted the communication window, the QPointer is null and the delete
// does nothing.
TConvCommunicationUi::~TConvCommunicationUi()
{
    TMainWindowModel &model = fWindow.Model();
    UninstallConvCommunication(model);
    InstallTransferFirmware(model, nullptr);
    fEvents.reset();
    delete fCommWindow.data();
    fComm.reset();
}

TFormCommunication *TConvCommunicationUi::CommWindow() const
{
    return fCommWindow.data();
}

// A panel of another kind fails the cast and reaches the model as null, just as if no panel were
// open. Without a link the call has no effect.
void TConvCommunicationUi::SetCommPanel(TPanelBase *aPanel)
{
    if (fComm)
        fComm->SetPanel(dynamic_cast<TConvLinkPanel *>(aPanel));
}

void TConvCommunicationUi::RenderFacia()
{
    RenderStatusFacia(fWindow.FaciaPages(), *fFacia);
}

// Fills two menus from the one table of dialer items: the main menu uses Item and Caption, the
// modem picture's pop-up uses PopupItem and PopupCaption. A menu the window does not have is
// passed over.
void TConvCommunicationUi::BuildMenus()
{
    TMainWindowModel *model = &fWindow.Model();
    QPointer<TFormQELT> window(&fWindow);
    // Makes the name both the object name, by which entries are found later, and the command to
    // run. The action is also the connection's context, so the connection ends with it.
    const auto bind = [model](QAction *aAction, const char *aName) {
        aAction->setObjectName(QLatin1String(aName));
        QObject::connect(aAction, &QAction::triggered, aAction,
                         [model, name = QString::fromLatin1(aName)] { model->Command(name); });
    };
    // The main menu: the entries the window's menu set-up lacks, in the table's order.
    if (auto *menu = fWindow.findChild<QMenu *>(QStringLiteral("mnuCommunication"))) {
        // Submenus made so far, by name, so that items with the same parent share one.
        std::map<QString, QMenu *> submenus;
        for (const TDialerItem &item : ConvDialerItems()) {
            if (FindAction(menu, QLatin1String(item.Item)))
                continue;
            QMenu *parent = menu;
            if (item.Parent) {
                // A reference into the map: assigning sub below also stores the new submenu for
                // the items that follow.
                QMenu *&sub = submenus[QLatin1String(item.Parent)];
                if (!sub) {
                    // Each Parent in the item table must also appear in the submenu table, because
                    // sub is used straight after this search.
                    for (const TDialerSubmenu &s : ConvDialerSubmenus())
                        if (QLatin1String(s.Item) == QLatin1String(item.Parent)) {
                            sub = new QMenu(Tr(s.Caption), menu);
                            sub->setObjectName(QLatin1String(s.Item));
                            sub->menuAction()->setObjectName(QLatin1String(s.Item));
                        }
                    QAction *change = FindAction(menu, QStringLiteral("mnuChangeAccessCode"));
                    // Goes before the passcode entry, or at the end if there is none. The submenu
                    // starts hidden whatever the Visible flags of its items say.
                    menu->insertMenu(change, sub)->setVisible(false);
                }
                parent = sub;
            }
            auto *action = new QAction(Tr(item.Caption), parent);
            bind(action, item.Item);
            action->setVisible(item.Visible);
            QAction *change = parent == menu ? FindAction(menu, QStringLiteral("mnuChangeAccessCode")) : nullptr;
            // Entries above "&Change Passcode" go before it; "Se&tting" and "&Hang Up" after it.
            const bool afterChange = QLatin1String(item.Item) == QLatin1String("mnuComPort")
                                     || QLatin1String(item.Item) == QLatin1String("mnuHangUp");
            // Inserting each entry before the same anchor keeps the table's order: A, then B,
            // gives A, B, "&Change Passcode". Entries of a submenu have no anchor and are
            // appended.
            if (change && !afterChange)
                parent->insertAction(change, action);
            else
                parent->addAction(action);
        }
    }
    // The addressable Communication menu: "Transfer Firmware" follows its settings value.
    if (auto *kav = fWindow.findChild<QMenu *>(QStringLiteral("mnuKAVCommunication")))
        QObject::connect(kav, &QMenu::aboutToShow, &fWindow, [this, window] {
            if (RefreshTransferFirmwareEntry(fWindow.Model(), fEnv.Settings) && window)
                window->Refresh();
        });
    // The modem picture's pop-up menu.
    QLabel *modem = fWindow.FaciaPages().Modem();
    // Leaves the whole method, so anything that does not depend on the modem picture has to be set
    // up above this point.
    if (!modem)
        return;
    auto *popup = new QMenu(modem);
    popup->setObjectName(QLatin1String(kModemPopupMenu));
    // Items without a PopupItem are left out, and the Visible flag is not applied here, unlike in
    // the main menu.
    for (const TDialerItem &item : ConvDialerItems())
        if (item.PopupItem) {
            auto *action = new QAction(Tr(item.PopupCaption), popup);
            bind(action, item.PopupItem);
            popup->addAction(action);
        }
    // Qt emits customContextMenuRequested only under this policy. The signal's position is
    // relative to the label, so it is mapped to the screen before the menu opens.
    modem->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(modem, &QWidget::customContextMenuRequested, popup,
                     [popup, modem](const QPoint &aAt) { popup->popup(modem->mapToGlobal(aAt)); });
}

// Model and dialog last for this one call; the dialog is declared second and so is destroyed
// before the model it uses.
void TConvCommunicationUi::ShowComportDialog()
{
    TComportModel model(fEnv.ComPort, fEnv.Settings);
    TFormComport dialog(model, &fWindow);
    DialogRunner().Run(dialog);
}

void TConvCommunicationUi::mnuTransferFirmwareClick()
{
    TTFTPServerModel model(fEnv.Settings, fEnv.Prompt, fEnv.Sound, nullptr, fEnv.DataFolder);
    // The port is taken from the settings on each opening, before the form is built on the model.
    // It is narrowed to 16 bits, so the setting has to lie between 0 and 65535.
    model.Server().Settings().Port = quint16(fEnv.Settings.TFTPPort());
    TFormTFTPServer form(model, &fWindow);
    DialogRunner().Run(form);
}
