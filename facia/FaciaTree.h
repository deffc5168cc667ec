#pragma once
// IFaciaTree: the project tree as the facia and the interlocks reach it. A facia click selects a
// sub-node of the open panel by its node code; a rename or a dialer-model change rewrites a caption
// in the open panel's subtree. The main window's tree model serves it (TProjectTreeModel).
#include <QString>

#include <initializer_list>
#include <optional>

class IFaciaTree
{
public:
    virtual ~IFaciaTree() = default;

    // The open panel's sub-node of code aCode selected (added to the selection on its level with
    // aAddToSelection); nothing changes when the panel has no such node.
    virtual void SelectPanelSubNode(int aCode, bool aAddToSelection) = 0;
    // The multi-selection dropped; the current node stays selected.
    virtual void DropMultiSelection() = 0;

    // The selected node's code; none when nothing is selected or its code is not a number.
    virtual std::optional<int> SelectedNodeCode() const = 0;
    // The selected node's caption set to aText; false when nothing is selected.
    virtual bool SetSelectedNodeText(const QString &aText) = 0;

    // The image of the panel node the selection lies in (the selected node or its nearest panel
    // ancestor); -1 when the selection lies in no panel.
    virtual int PanelNodeImage() const = 0;
    // The caption of the node reached from that panel node by child positions (none: the panel node
    // itself) set to aText; false when there is no panel or no such child.
    virtual bool SetPanelNodeText(std::initializer_list<int> aChildPath, const QString &aText) = 0;

    // The tree's captions or nodes changed: the window redraws it.
    virtual void NotifyStructureChange() = 0;
};
