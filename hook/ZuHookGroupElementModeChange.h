// CZuHookGroupElementModeChange and CZuHookGroupElementModeChangeWithFocus:
// keep the item's mode in step with its selection and cursor state as an
// element of a group (the item's CIIGroupElement, made when absent), so
// that the changers show the matching look.
//
//   selected  cursor  mode
//   no        no      "Normal"
//   no        yes     "Cursor"
//   yes       no      "Selected"
//   yes       yes     "SelectedCursor"
//
// The focus variant gives a selected element whose item has the focus
// (IsFocusedInherit) "SelectedFocused", cursor or not. It sets the mode as
// if without focus at construction, then with the item's focus on every
// selection change, cursor change and draw.
//
// A mode equal to the current one changes and posts nothing.
#pragma once

#include "platform/wigo/ItemModule.h"

class CZuHookGroupElementModeChange : public CModuleStatics<CZuHookGroupElementModeChange, CItemHookModule> {
public:
    explicit CZuHookGroupElementModeChange(CItem* item);

    // The mode for an element's state; `focused` only counts when selected.
    static CString ModeFor(bool selected, bool cursor, bool focused);

    void OnGroupElementSelectChanged(bool userOperation) override;
    void OnGroupElementCursorChanged(bool userOperation) override;
};

class CZuHookGroupElementModeChangeWithFocus
    : public CModuleStatics<CZuHookGroupElementModeChangeWithFocus, CItemHookModule> {
public:
    explicit CZuHookGroupElementModeChangeWithFocus(CItem* item);

    void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override;
    void OnGroupElementSelectChanged(bool userOperation) override;
    void OnGroupElementCursorChanged(bool userOperation) override;
};
