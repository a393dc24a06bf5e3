// CZuItem: the XML half of every item class. A concrete item class derives
// first from CZuItem and second from an item-library class (CItem or one of
// its controls); each half finds the other by a cross cast:
//
//   class CZuItemPlain : public CZuItem, public CItem {
//   public:
//       ~CZuItemPlain() override { Destroy(); }  // OnDestroy still reaches it
//       void GetClassNames(CStringArray* names) const override;  // CItem's, then its own
//       bool ExistClassName(const CString& name) const override;  // its own, then CItem's
//   };
//
// CZuItem keeps no state: the mode lives in the item's CZuAttachModeManager,
// the stage link in the base item's CZuAttachZuStage, per-mode settings in
// hook modules. It adds the way from the skin to them: children made by
// class name, the item mode, hooks made by class name, and the item
// elements of its table (registered by the constructor; a class of its own
// registers its table after it).
#pragma once

#include "xml/XMLLoad.h"

class CItem;
class CZuStage;
class CZuClassFactory;
class CZuItemHook;

class CZuItem : public CXMLLoad {
public:
    // Told of every item that an "Item" element read from its nodes makes:
    // a node master that also implements this hears of each one before the
    // item's own XML is loaded.
    class CXMLNotify {
    public:
        virtual void OnXMLItemCreated(CZuItem* item) = 0;

    protected:
        ~CXMLNotify() = default;
    };

    CZuItem();
    CZuItem(const CZuItem&) = default;
    CZuItem& operator=(const CZuItem&) = default;
    ~CZuItem() override = default;

    // A new child of this item of the class named, with that name: the
    // class is asked of NewItem of this item, then of its ancestors from
    // the nearest, then of the stage's class factory (its names ignore
    // case). The child is created under this item (through its
    // CIIChildItemManager) and deleted with it. Null for a class nobody
    // knows or a child that cannot be created; its XML is the caller's.
    CZuItem* CreateChildItem(const CString& className, const CString& name);
    // Deletes a child made by CreateChildItem.
    bool DeleteChildItem(CItem* child);
    // The effect hook of that class on this item, from the stage's class
    // factory; null for a name it does not know or without a stage.
    CZuItemHook* CreateItemHook(const CString& hookClassName);

    // A mode that differs from the current one (case-sensitive) is stored
    // in the item's mode manager and announced by the mode-changed message.
    void SetItemMode(const CString& mode);
    // The item's mode; the default mode when it has none (no manager is made).
    const CString& GetItemMode() const;
    static const CString& GetDefaultItemMode();

    // The other half; null in, null out.
    static CZuItem* GetZuItem(CItem* item);
    static const CZuItem* GetZuItem(const CItem* item);
    static CItem* GetItem(CZuItem* item);
    CItem* GetItem();
    const CItem* GetItem() const;

    // The stage of the item's tree, held by its base item; null without.
    CZuStage* GetZuStage() const;
    static CZuStage* GetZuStage(const CItem* item);
    // That stage's class factory, made on first use; null without a stage.
    CZuClassFactory* GetClassFactory() const;
    static CZuClassFactory* GetClassFactory(const CItem* item);

    // The loaders of grouped settings: the children of an "ItemMode"
    // element for one mode (item/ZuXMLItemMode.h), of a "State" element for
    // one mode and state (item/ZuXMLItemState.h), of an "ArrangeSetting"
    // element and of an "AutoRearrange" rule for the item's place
    // (item/ZuXMLItemArrage.h), and the commands of a "Commands" element
    // for one mode and event (item/ZuXMLItemCommands.h).
    class CXMLItemMode;
    class CXMLItemState;
    class CXMLItemArrage;
    class CXMLItemAutoRearrage;
    class CXMLItemCommands;

    // The item elements.
    static const NODEFORMAT s_XMLNodeFormatTable[];

protected:
    // A class of the host's own may answer child classes here; null: not
    // this item's class.
    virtual CZuItem* NewItem(const CString& className);

private:
    // The item elements, in table order.
    bool OnXMLLoad_Item(CNodeData& node);
    bool OnXMLLoad_ItemHook(CNodeData& node);
    bool OnXMLLoad_Position(CNodeData& node);
    bool OnXMLLoad_Size(CNodeData& node);
    bool OnXMLLoad_Rect(CNodeData& node);
    bool OnXMLLoad_Visible(CNodeData& node);
    bool OnXMLLoad_Enable(CNodeData& node);
    bool OnXMLLoad_WindowResize(CNodeData& node);
    bool OnXMLLoad_AutoRearrange(CNodeData& node);
    bool OnXMLLoad_AlwaysTransparent(CNodeData& node);
    bool OnXMLLoad_ReferItem(CNodeData& node);
    bool OnXMLLoad_SyncRect(CNodeData& node);
    bool OnXMLLoad_SyncRectDangle(CNodeData& node);
    bool OnXMLLoad_ItemMode(CNodeData& node);
    bool OnXMLLoad_MaximumSize(CNodeData& node);
    bool OnXMLLoad_MinimumSize(CNodeData& node);
    bool OnXMLLoad_ColorDepth(CNodeData& node);
    bool OnXMLLoad_Font(CNodeData& node);
    bool OnXMLLoad_ArrangeSetting(CNodeData& node);
    bool OnXMLLoad_ArrangeFixedSize(CNodeData& node);
    bool OnXMLLoad_State(CNodeData& node);
    bool OnXMLLoad_ToolTip(CNodeData& node);
    bool OnXMLLoad_TextDrawFormat(CNodeData& node);
    bool OnXMLLoad_TextDrawBlank(CNodeData& node);
    bool OnXMLLoad_AnimeDIB(CNodeData& node);
    bool OnXMLLoad_Text(CNodeData& node);
    bool OnXMLLoad_Command(CNodeData& node);
    bool OnXMLLoad_Commands(CNodeData& node);
    bool OnXMLLoad_ToggleItemMode(CNodeData& node);
    bool OnXMLLoad_GroupElementModeChange(CNodeData& node);
    bool OnXMLLoad_KeyFocusElement(CNodeData& node);
    bool OnXMLLoad_KeyFocusManager(CNodeData& node);
    bool OnXMLLoad_EditBox(CNodeData& node);
    bool OnXMLLoad_ActivateApp(CNodeData& node);
    bool OnXMLLoad_MaximizedApp(CNodeData& node);
    bool OnXMLLoad_Popup(CNodeData& node);
    bool OnXMLLoad_Resize(CNodeData& node);
    bool OnXMLLoad_ZOrder(CNodeData& node);
    bool OnXMLLoad_ZOrderLevel(CNodeData& node);
    bool OnXMLLoad_AcceptMouseEvent(CNodeData& node);
    bool OnXMLLoad_ItemOwn(CNodeData& node);
    bool OnXMLLoad_MultiLineVAlign(CNodeData& node);
    bool OnXMLLoad_DefineString(CNodeData& node);
    bool OnXMLLoad_KeepNodeData(CNodeData& node);
    bool OnXMLLoad_CreateHook(CNodeData& node);
    bool OnXMLLoad_MouseHover(CNodeData& node);
    bool OnXMLLoad_TabOrder(CNodeData& node);
};
