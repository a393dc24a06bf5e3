// CZuItemModal: the skinnable modal panel. Made modal by CItem::DoModalItem,
// it dims everything behind it to 70 % while it is modal, fades in when
// the modal state begins and out when it ends, and ends the modal state
// itself when a command named "ok" (result 1) or "cancel" (result 2)
// reaches it from any of its descendants, whatever its kind and letter
// case. Its content is built with the item elements; it has no elements
// of its own.
//
// None of its event overrides passes the event on to the hook modules.
#pragma once

#include "command/ZuCommandObserver.h"
#include "item/ZuItem.h"
#include "platform/wigo/Item.h"

class CZuItemModal : public CZuItem, public CItem, public CZuCommandObserver {
public:
    // The fade of either end of the modal state.
    static constexpr int kFadeMs = 500;
    // How much of black is laid over what lies behind the panel.
    static constexpr double kDimDepth = 0.3;

    CZuItemModal() = default;
    // Destroys the item part first, so that OnDestroy reaches a whole object.
    ~CZuItemModal() override;
    CZuItemModal(const CZuItemModal&) = delete;
    CZuItemModal& operator=(const CZuItemModal&) = delete;

    static const CString& GetClassNameW();
    // CItem's names, then "CZuItemModal".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    void OnModalItem() override;
    void OnEndModalItem(int result) override;
    void OnDrawModalItemBegin(CKDib* dib, const CRect& rect) override;
    void OnCommand(const CZuCommand& command) override;

private:
    void RedrawBase();
};
