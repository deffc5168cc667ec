/*
 * Reports which entries of the hook table are still empty, by pairing a name with the state of
 * each std::function and collecting the names whose state is false.
 */
#include "main/PanelViewHooks.h"

QStringList TPanelViewHooks::Missing() const
{
    // The array is built anew on each call, so the answer reflects the hooks as they are filled at
    // that moment. Names and order are kept by hand: the size check below compares only the number
    // of entries, 34 now, so a new hook needs its line here at the same place as in the struct.
    const std::pair<const char *, bool> hooks[] = {
        {"ShowFirstPage", bool(ShowFirstPage)},
        {"ShowHelp", bool(ShowHelp)},
        {"SetRestoreTabByDialer", bool(SetRestoreTabByDialer)},
        {"ShowTab", bool(ShowTab)},
        {"ShowPropInInspector", bool(ShowPropInInspector)},
        {"ShowListProps", bool(ShowListProps)},
        {"FocusControl", bool(FocusControl)},
        {"ShowPeripherals", bool(ShowPeripherals)},
        {"RefreshKROEventLists", bool(RefreshKROEventLists)},
        {"ApplyIDCNACLinks", bool(ApplyIDCNACLinks)},
        {"BindConvPanel", bool(BindConvPanel)},
        {"BindKAVPanel", bool(BindKAVPanel)},
        {"PrepareKAVFacia", bool(PrepareKAVFacia)},
        {"SelectConnectionMethod", bool(SelectConnectionMethod)},
        {"HideEventNotification", bool(HideEventNotification)},
        {"ReleaseEventNotification", bool(ReleaseEventNotification)},
        {"ShowEventNotification", bool(ShowEventNotification)},
        {"ShowInspector", bool(ShowInspector)},
        {"ShowInspectorAtOrigin", bool(ShowInspectorAtOrigin)},
        {"ShowInspectorHelp", bool(ShowInspectorHelp)},
        {"BindInspectorControl", bool(BindInspectorControl)},
        {"OnProjectNameExit", bool(OnProjectNameExit)},
        {"SetCommPanel", bool(SetCommPanel)},
        {"EnableCommunicationGUI", bool(EnableCommunicationGUI)},
        {"HideCommStatus", bool(HideCommStatus)},
        {"OpenZoneEditor", bool(OpenZoneEditor)},
        {"OpenCorrelationEditor", bool(OpenCorrelationEditor)},
        {"OpenUserKeyEditor", bool(OpenUserKeyEditor)},
        {"ShowDeviceConfigurationForm", bool(ShowDeviceConfigurationForm)},
        {"IsDeviceConfigurationOpen", bool(IsDeviceConfigurationOpen)},
        {"ShowMapWindow", bool(ShowMapWindow)},
        {"ShowWaiting", bool(ShowWaiting)},
        {"CloseWaiting", bool(CloseWaiting)},
        {"OnPanelNameExit", bool(OnPanelNameExit)},
    };
    // Every member is a hook (all std::function objects are of one size): a hook added to the
    // struct and not to this list fails here.
    static_assert(sizeof(hooks) / sizeof(hooks[0]) * sizeof(std::function<void()>) == sizeof(TPanelViewHooks),
                  "every hook of TPanelViewHooks is listed");
    QStringList missing;
    // With only ShowHelp and CloseWaiting empty, the result is those two names in that order.
    for (const auto &[name, filled] : hooks)
        if (!filled)
            missing << QLatin1String(name);
    // An empty list means that the whole table is filled.
    return missing;
}
