// CZuExHookEventRippleTransition: at every left-button release over the
// item, an overlay child showing an animated bitmap (AnimeDIB) spreads out
// from the item's edge while it fades.
//
// The bitmap: the configured AnimeDIB when the calling thread knows it;
// else the one the item's own DrawDIB changer names for exactly its
// current mode and state; else the one it names for the default mode and
// state. Those names are read without adding records. None: nothing
// happens.
//
// The effect. The overlay (made at the first ripple, level 0 above its
// siblings, kept until the hook's OnDestroy) is shown, fades from the
// depth begin to the depth end over the fade time and moves from the item
// grown by 1 pixel to that grown by the ripple offset over the move time.
// Defaults: depths 128 to 32, 200 ms each, ease 0.5, offset 10.
//
// Made by "ItemHook" (name "CZuExHookEventRippleTransition"), which loads
// the node into it: "EventEffect" sets the times, depths and eases,
// "param1" the AnimeDIB and "param2" the offset.
#pragma once

#include "hook/ZuExHookEffectParams.h"
#include "item/ZuItemHook.h"
#include "platform/wigo/ItemModule.h"
#include "platform/wigo/ItemRef.h"

class CZuItemPlain;

class CZuExHookEventRippleTransition : public CZuItemHook,
                                       public CModuleStatics<CZuExHookEventRippleTransition, CItemHookModule> {
public:
    explicit CZuExHookEventRippleTransition(CItem* item);
    ~CZuExHookEventRippleTransition() override;
    CZuExHookEventRippleTransition(const CZuExHookEventRippleTransition&) = delete;
    CZuExHookEventRippleTransition& operator=(const CZuExHookEventRippleTransition&) = delete;

    void SetColorDepthBegin(int depth) { m_params.colorDepthBegin = depth; }
    void SetColorDepthEnd(int depth) { m_params.colorDepthEnd = depth; }
    void SetMoveTime(int ms) { m_params.moveTime = ms; }
    void SetFadeTime(int ms) { m_params.fadeTime = ms; }
    void SetMoveEase(double ease) { m_params.moveEase = ease; }
    void SetFadeEase(double ease) { m_params.fadeEase = ease; }
    const CZuExHookEffectParams& GetParams() const { return m_params; }
    void SetAnimeDib(const CString& name) { m_animeDib = name; }
    const CString& GetAnimeDib() const { return m_animeDib; }
    void SetRippleOffset(int offset) { m_rippleOffset = offset; }
    int GetRippleOffset() const { return m_rippleOffset; }
    // The overlay, or null before the first ripple and after OnDestroy.
    CItem* GetOverlay() const { return m_overlay.Get(); }

    void OnDestroy() override;                                       // slot 2
    void OnLButtonUp(UINT flags, CPoint point) override;             // slot 16
    void OnListBoxSelectChanged(bool) override {}                    // slot 91
    void OnSliderPositionChanged(bool) override {}                   // slot 92
    void OnSliderUserOperationEnd() override {}                      // slot 93
    void OnComboBoxSelectChanged(bool) override {}                   // slot 96
    void OnGroupManagerSelectChanged(CUIntArray&, bool) override {}  // slot 100

    static const NODEFORMAT s_XMLNodeFormatTable[];

protected:
    void DoIt();

private:
    bool OnXMLLoad_EventEffect(CNodeData& node);
    // The name of the AnimeDIB to show, empty when there is none.
    CString FindAnimeDib() const;
    CZuItemPlain* MakeOverlay();
    void DeleteOverlay();

    CZuExHookEffectParams m_params{128, 32};
    CString m_animeDib;
    int m_rippleOffset = 10;
    // Owned: deleted here, unless its parent's end deleted it first.
    CItemRef m_overlay;
};
