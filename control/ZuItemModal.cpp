/*
 * Runs a panel's modal state through overrides of item events. Both ends of the state redraw the
 * base item before they start a fade, because the dimming reaches beyond the panel's own area. A
 * command named "ok" or "cancel" ends the state with its result number, and other commands leave
 * it running.
 */
#include "control/ZuItemModal.h"

#include "platform/afx/TypeName.h"
#include "platform/pictra/KDibTools.h"
#include "platform/wigo/ItemsWnd.h"

namespace {

constexpr int kResultOk = 1;
constexpr int kResultCancel = 2;
// The whole of any bitmap an items window draws into.
const CRect kNoClip(0, 0, 32767, 32767);

}  // namespace

CZuItemModal::~CZuItemModal()
{
    Destroy();
}

const CString& CZuItemModal::GetClassNameW()
{
    return ClassNameOf<CZuItemModal>();
}

void CZuItemModal::GetClassNames(CStringArray* names) const
{
    CItem::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemModal::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItem::ExistClassName(name);
}

void CZuItemModal::RedrawBase()
{
    // The dimming covers the whole window: the base item is drawn anew.
    if (CItem* base = GetBaseItem())
        base->UpdateItem(false);
}

void CZuItemModal::OnModalItem()
{
    RedrawBase();
    FadeIn(kFadeMs);
}

void CZuItemModal::OnEndModalItem(int result)
{
    (void)result;
    RedrawBase();
    FadeOut(kFadeMs, true);
}

void CZuItemModal::OnDrawModalItemBegin(CKDib* dib, const CRect& rect)
{
    CKDibTools::DrawBoxFill(dib, rect, RGB(0, 0, 0), kDimDepth, kNoClip);
}

void CZuItemModal::OnCommand(const CZuCommand& command)
{
    // CompareNoCase gives 0 on a match, so "OK" and "Ok" both end the state with 1.
    if (command.Command.CompareNoCase(u"ok") == 0)
        EndModalItem(kResultOk);
    else if (command.Command.CompareNoCase(u"cancel") == 0)
        EndModalItem(kResultCancel);
}
