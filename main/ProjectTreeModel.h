#pragma once
// TProjectTreeModel: the nodes of the main window's project tree, headless. The project at the root,
// its regions, sites and panels below, and under each panel the fixed sub-nodes of its family. Every
// node carries its text, its image (selected image the same), and its node code: a decimal number as
// text (0 project, 1 region, 2 site, 3 to 9 a panel, 30 and above a sub-node). The window's tree
// widget shows these nodes and forwards its selection here.
//
// Unnamed regions and sites are wrappers without a node of their own: an unnamed region holding one
// site stands for that site (named) or that site's first panel (unnamed); an unnamed site stands for
// its first panel; an unnamed region of any other number of sites shows nothing.
//
// A code that is not a number counts as no code: such a node is never a panel, a container or a
// match. Selection is one current node plus, for multi-selection, the nodes marked on one level.
#include "facia/FaciaTree.h"
#include "main/ProjectItem.h"
#include "property_model/PropertyType.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class TPropProject;

struct TProjectNode
{
    QString Text;
    QString Code; // the node code as text (the first string slot)
    int ImageIndex = -1;
    bool Expanded = false;
    TPanelItem *Data = nullptr; // panel nodes built from the project only
    TProjectNode *Parent = nullptr;
    std::vector<std::unique_ptr<TProjectNode>> Children;

    // The node code as a number; none when the text is no decimal number.
    std::optional<int> NodeCode() const;
    // 0 for the root.
    int Level() const;
    bool HasChildren() const { return !Children.empty(); }
    TProjectNode *Add(const QString &aText, int aCode, int aImage);
};

class TProjectTreeModel : public IFaciaTree
{
public:
    TProjectTreeModel();

    TProjectNode &Root() { return *fRoot; }
    const TProjectNode &Root() const { return *fRoot; }
    TProjectNode *Selected() const { return fSelected; }
    const std::set<const TProjectNode *> &MultiSelected() const { return fMultiSelected; }
    int MultiSelectLevel() const { return fMultiSelectLevel; }

    // Rebuilds every node below the root from aProject (the root named aProjectName); each panel node
    // gets a TPanelItem that aCollector keeps. Each panel node is selected (OnSelect fires) and
    // collapsed as it is built, then the root is selected. PanelType() is then the type of the last
    // panel built. A project that is not open builds the root alone.
    void BuildProjectTree(TPropProject &aProject, const QString &aProjectName, TGarbageCollector &aCollector);
    // Every node below the root goes; nothing is selected.
    void Clear();

    // Selects aNode (null: none) as the current node and fires OnSelect. While OnSelect runs for a
    // node, selecting that same node again does nothing (the selection runs once per user action).
    void Select(TProjectNode *aNode);
    // The sub-node of the selected node's panel whose code is aCode, searched depth first through that
    // panel's subtree only (the panel node itself first); it is selected (multi-selected on its level
    // with the node selected before when aAddToSelection and both share a level) and returned. Null,
    // and the selection as it was, when there is no panel or the panel has no such node, and while a
    // selection is being shown (what showing it sets off selects nothing: the node shown stays).
    TProjectNode *SelectPanelNode(int aCode, bool aAddToSelection);
    // The multi-selection dropped (the current node stays the selected one).
    void ClearMultiSelection();

    // aNode or its nearest ancestor whose code lies in 3..11; null when none (and for null).
    static TProjectNode *FindPanelNode(TProjectNode *aNode);
    // aNode or its nearest ancestor whose code is at most 2; null when none.
    static TProjectNode *FindContainerNode(TProjectNode *aNode);
    static int PanelImageIndex(TPanelType aPanelType);
    // The panel node code of a type: 3 to 5 KRO, 6 to 8 the others by size, 9 addressable.
    static int PanelNodeCode(TPanelType aPanelType);
    // Set the panel node's code and add its sub-nodes; the zone and NAC counts and "Restore" follow
    // aPanelType.
    static void AddConvPanelSubNodes(TProjectNode &aNode, int aCode, TPanelType aPanelType);
    static void AddKAVPanelSubNodes(TProjectNode &aNode, int aCode);
    static int ZoneCount(TPanelType aPanelType);
    static int NACCount(TPanelType aPanelType);

    TPanelType PanelType() const { return fPanelType; }

    // ---- Expanding and collapsing ----
    // "Expand All" / "Collapse All": every node of the tree; one OnExpansionChange afterwards (the
    // window suspends its updates while it renders the lot).
    void FullExpand();
    void FullCollapse();
    // "Expand Branch" / "Collapse Branch": the selected node and every node below it; nothing
    // without a selection.
    void ExpandBranch();
    void CollapseBranch();
    // The user expanded or collapsed aNode: its state is kept, and when the selected node is
    // "Configuration" (991) or "Map" (992), aNode becomes the selected node (OnSelect fires).
    void ExpandingCollapsing(TProjectNode *aNode, bool aExpanded);

    // The tree's change handler (the tree selection of the main window); none while detached.
    std::function<void(TProjectNode *)> OnSelect;
    // Nodes were added or removed (the window rebuilds its items).
    std::function<void()> OnStructureChange;
    // Nodes were expanded or collapsed by the tree buttons (the window renders their state).
    std::function<void()> OnExpansionChange;

    // ---- The facia's view of the tree ----
    void SelectPanelSubNode(int aCode, bool aAddToSelection) override { SelectPanelNode(aCode, aAddToSelection); }
    void DropMultiSelection() override { ClearMultiSelection(); }
    std::optional<int> SelectedNodeCode() const override;
    bool SetSelectedNodeText(const QString &aText) override;
    int PanelNodeImage() const override;
    bool SetPanelNodeText(std::initializer_list<int> aChildPath, const QString &aText) override;
    void NotifyStructureChange() override;

private:
    void AddRegion(TPropProject &aProject, int aRegion, TProjectNode &aParent, TGarbageCollector &aCollector);
    void AddSite(TPropProject &aProject, int aRegion, int aSite, TProjectNode &aParent,
                 TGarbageCollector &aCollector);
    void AddPanel(TPropProject &aProject, int aRegion, int aSite, int aPanel, TProjectNode &aParent,
                  TGarbageCollector &aCollector);

    std::unique_ptr<TProjectNode> fRoot;
    TProjectNode *fSelected = nullptr;
    TProjectNode *fSelecting = nullptr; // the node whose OnSelect runs
    std::set<const TProjectNode *> fMultiSelected;
    int fMultiSelectLevel = -1;
    TPanelType fPanelType = KROA;
};
