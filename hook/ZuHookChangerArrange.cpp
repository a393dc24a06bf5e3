/*
 * Turns the effective record into one target rectangle and brings the item there, by a move or at
 * once. The rectangle is built up in steps, each working on the result of the one before:
 * position, size, rule, fixed size. The fixed size belongs to the changer and not to a record, so
 * it holds for the records of all modes.
 */
#include "hook/ZuHookChangerArrange.h"

#include <atomic>

#include "platform/wigo/IIAutoRearrange.h"
#include "stage/ZuGlobals.h"

namespace {

// Process-wide: records are made on every stage thread.
std::atomic<int> g_defaultTime{300};
// Each default is atomic by itself, but the two are not changed as one step.
std::atomic<double> g_defaultEase{0.5};

}  // namespace

// ---- CSetting ----

CZuHookChangerArrange::CSetting::CSetting() : m_nTime(GetDefaultTime()), m_dEase(GetDefaultEase()) {}

// Values are compared even when their flag is off: two records without a position but with
// different m_ptPosition are unequal.
bool operator==(const CZuHookChangerArrange::CSetting& a, const CZuHookChangerArrange::CSetting& b)
{
    return a.m_bPositionExist == b.m_bPositionExist && a.m_ptPosition == b.m_ptPosition &&
           a.m_bSizeExist == b.m_bSizeExist && a.m_szSize == b.m_szSize && a.m_bRearrange == b.m_bRearrange &&
           a.m_rearrangeRect == b.m_rearrangeRect && a.m_nTime == b.m_nTime && a.m_dEase == b.m_dEase;
}

int CZuHookChangerArrange::CSetting::GetDefaultTime()
{
    return g_defaultTime.load();
}

void CZuHookChangerArrange::CSetting::SetDefaultTime(int ms)
{
    g_defaultTime.store(ms);
}

double CZuHookChangerArrange::CSetting::GetDefaultEase()
{
    return g_defaultEase.load();
}

void CZuHookChangerArrange::CSetting::SetDefaultEase(double ease)
{
    g_defaultEase.store(ease);
}

// ---- The changer ----

void CZuHookChangerArrange::SetSetting(const CString& mode, const CSetting& setting)
{
    // With the default lookup, a record under the default state is found for a mode whatever state
    // the item is in.
    SetRecord(mode, ZuGlobals::DefaultStateText(), setting);
}

bool CZuHookChangerArrange::GetSetting(const CString& mode, CSetting& out) const
{
    return GetRecord(mode, ZuGlobals::DefaultStateText(), out);
}

void CZuHookChangerArrange::SetFixedSize(const CSize& size, bool animate)
{
    // Kept even when no module is to be had, because OnUpdateRequest reads it for later records.
    m_fixedSize = size;
    if (CIIAutoRearrange* rearrange = CIIAutoRearrange::CreateModule(GetItem()))
        rearrange->SetFixedSize(size, animate);
}

void CZuHookChangerArrange::OnUpdateRequest(const CInfoBase* info)
{
    // The cast holds because NewInfo makes records of this kind only.
    const CSetting& setting = *static_cast<const CSetting*>(info);
    CItem* item = GetItem();
    // A negative time returns before the rearrange module is touched too, so the module keeps the
    // rule it had.
    if (!item || setting.m_nTime < 0)
        return;
    // Where a running move ends, so that a record that keeps a side keeps
    // it where the last record put it.
    CRect rect = item->GetRectResult();
    // Position goes first, as the size is measured from the new corner: a 100 by 50 item at (10,
    // 10) with position (40, 10) and size 200 by 20 ends as left 40, top 10, right 240, bottom 30.
    if (setting.m_bPositionExist)
        rect = CRect(setting.m_ptPosition, rect.Size());
    if (setting.m_bSizeExist) {
        rect.right = rect.left + setting.m_szSize.cx;
        rect.bottom = rect.top + setting.m_szSize.cy;
    }
    const bool animate = setting.m_nTime >= 1;
    if (setting.m_bRearrange) {
        if (const CItem* parent = item->GetParent()) {
            rect = CKRearrangeRect::Rearrange(rect, parent->GetSize(), setting.m_rearrangeRect);
            rect = CKRearrangeRect::FixedSize(rect, m_fixedSize, setting.m_rearrangeRect);
        }
        // Done without a parent as well: the rectangle then stays as computed above, but the
        // module still receives the fixed size and the rule.
        if (CIIAutoRearrange* rearrange = CIIAutoRearrange::CreateModule(item)) {
            rearrange->SetFixedSize(m_fixedSize, animate);
            rearrange->SetSetting(setting.m_rearrangeRect);
        }
    }
    // An item not created yet shows nothing to animate.
    if (animate && m_bMoveEnabled && item->IsCreated())
        item->Move(setting.m_nTime, rect, setting.m_dEase);
    else
        item->SetRect(rect);
}
