// CZuExHookEventAnimation: an item that becomes drawn fades in and slides
// into its place from one or more offset positions; an idle item reports
// the state text "MouseOut".
//
// The effect. When the item becomes drawn while it is neither moving nor
// fading in, it fades from the depth begin to the depth end over the fade
// time and moves through its rectangle shifted by each offset in order,
// then to its own rectangle, over the move time. Defaults: depths 0 to 128,
// 200 ms each, ease 0.5, one offset (0, -15): the item starts 15 pixels
// above its place.
//
// State text. An enabled item that is not dragged, not captured and not
// under the mouse answers "MouseOut", so that changers keep records for an
// idle item apart from the default state.
//
// Made by "ItemHook" (name "CZuExHookEventAnimation"), which loads the node
// into it: "EventEffect" sets the times, depths and eases, and "param1"
// ("x,y") replaces the offsets by that one point. Values are not checked:
// Fade and Move receive them as they are.
#pragma once

#include "hook/ZuExHookEffectParams.h"
#include "item/ZuItemHook.h"
#include "platform/afx/Array.h"
#include "platform/wigo/ItemModule.h"

class CZuExHookEventAnimation : public CZuItemHook, public CModuleStatics<CZuExHookEventAnimation, CItemHookModule> {
public:
    explicit CZuExHookEventAnimation(CItem* item);
    CZuExHookEventAnimation(const CZuExHookEventAnimation&) = delete;
    CZuExHookEventAnimation& operator=(const CZuExHookEventAnimation&) = delete;

    void SetColorDepthBegin(int depth) { m_params.colorDepthBegin = depth; }
    void SetColorDepthEnd(int depth) { m_params.colorDepthEnd = depth; }
    void SetMoveTime(int ms) { m_params.moveTime = ms; }
    void SetFadeTime(int ms) { m_params.fadeTime = ms; }
    void SetMoveEase(double ease) { m_params.moveEase = ease; }
    void SetFadeEase(double ease) { m_params.fadeEase = ease; }
    const CZuExHookEffectParams& GetParams() const { return m_params; }
    void AddMoveOffset(const CPoint& offset) { m_offsets.Add(offset); }
    void SetMoveOffset(const CPoint& offset);
    void ResetMoveOffset() { m_offsets.RemoveAll(); }
    const CArray<CPoint>& GetMoveOffsets() const { return m_offsets; }

    void OnDrawableChanged() override;                // slot 13
    bool OnGetItemStateText(CString& text) override;  // slot 56

    static const NODEFORMAT s_XMLNodeFormatTable[];

protected:
    void DoIt();

private:
    bool OnXMLLoad_EventEffect(CNodeData& node);

    CZuExHookEffectParams m_params{0, 128};
    CArray<CPoint> m_offsets;
};
