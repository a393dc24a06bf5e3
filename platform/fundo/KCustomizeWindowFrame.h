// The frame and sizing behaviour of an owner window.
#pragma once

#include "platform/afx/Geometry.h"
#include "platform/fundo/KWindowMessageHook.h"

class CWnd;

class CKCustomizeWindowFrame {
public:
    // The frame: its width (cx left and right, cy top and bottom; -1, -1
    // for the style's own) and colour, which the display draws.
    class CFrameInfo {
    public:
        const CSize& GetFrameSize() const { return m_size; }
        void SetFrameSize(const CSize& size) { m_size = size; }
        COLORREF GetFrameColor() const { return m_color; }
        // Sets the colour and marks it set.
        void SetFrameColor(COLORREF color)
        {
            m_color = color;
            m_colorSet = true;
        }
        bool IsFrameColorSet() const { return m_colorSet; }
        friend bool operator==(const CFrameInfo&, const CFrameInfo&) = default;

    private:
        CSize m_size{-1, -1};
        COLORREF m_color = 0;
        bool m_colorSet = false;
    };

    // Sizing: a minimum size of the window (-1 for none, per component) and
    // what maximising does.
    class CMinMaxInfo {
    public:
        enum enumBEHAVIOR {
            BEHAVIOR_DEFAULT = 0,           // maximise fills the work area
            BEHAVIOR_FIXED = 1,             // the window keeps the fixed size (else its size)
            BEHAVIOR_TASKBARVISIBLE = 2,    // maximise fills the work area
            BEHAVIOR_TASKBARINVISIBLE = 3,  // maximise fills the whole display
        };
        const CSize& GetMinimumSize() const { return m_minimum; }
        void SetMinimumSize(const CSize& size) { m_minimum = size; }
        int GetBehavior() const { return m_behavior; }
        void SetBehavior(int behavior) { m_behavior = behavior; }
        const CSize& GetFixedSize() const { return m_fixed; }
        void SetFixedSize(const CSize& size) { m_fixed = size; }
        friend bool operator==(const CMinMaxInfo&, const CMinMaxInfo&) = default;

    private:
        CSize m_minimum{-1, -1};
        int m_behavior = BEHAVIOR_DEFAULT;
        CSize m_fixed{-1, -1};
    };

    CKCustomizeWindowFrame() : m_hook(*this) {}

    // The window the records apply to; its frame is set at once.
    void SetTargetWindow(HWND hwnd);
    void SetTargetWindow(CWnd* wnd);
    HWND GetTargetWindow() const { return m_hook.GetHookWindow(); }

    // Gives the frame to the window (re-applied with SWP_FRAMECHANGED).
    void SetFrameInfo(const CFrameInfo& info);
    const CFrameInfo& GetFrameInfo() const { return m_frame; }
    // Enforced on every later resize of the window (WM_GETMINMAXINFO);
    // AdjustWindowSize applies it now.
    void SetMinMaxInfo(const CMinMaxInfo& info);
    const CMinMaxInfo& GetMinMaxInfo() const { return m_minMax; }
    // Re-applies frame and sizing: a maximised window is maximised again,
    // any other keeps its size (the fixed one when fixed) within the limits.
    void AdjustWindowSize();

private:
    class CHook : public CKWindowMessageHook {
    public:
        explicit CHook(CKCustomizeWindowFrame& owner) : m_owner(owner) {}
        bool OnSubProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        CKCustomizeWindowFrame& m_owner;
    };

    CHook m_hook;
    CFrameInfo m_frame;
    CMinMaxInfo m_minMax;
};
