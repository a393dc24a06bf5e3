// A message box that a display draws itself (X11): its layout and
// picture, and how the pointer and the keyboard press its buttons. Like
// CDrawnMenu it knows nothing of windows; coordinates are its own.
//
// Buttons follow the MB_ type (OK; OK, Cancel; Abort, Retry, Ignore; Yes,
// No, Cancel; Yes, No; Retry, Cancel). The first has the focus (the second
// or third with MB_DEFBUTTON2 or MB_DEFBUTTON3). Tab, Shift+Tab and the
// arrows move the focus, Enter and Space press the focused button, a
// mnemonic letter presses its button, and Escape (or closing the window)
// answers IDCANCEL where there is a Cancel button, IDOK for a box with OK
// alone, and nothing otherwise. A click presses the button it was both
// pressed and released on.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/Geometry.h"
#include "platform/pictra/KDib.h"
#include "platform/winapi/Backend.h"

class CDrawnMessageBox {
public:
    // On a screen of `screen` size (when given) the box is never taller:
    // a text too long for it is cut, so that the buttons stay in reach.
    explicit CDrawnMessageBox(const CMessageBoxRequest& request, SIZE screen = SIZE{0, 0});

    CSize GetSize() const { return m_size; }
    const std::u16string& GetCaption() const { return m_caption; }
    void Render(CKDib& out) const;
    // Changes whenever the picture does.
    std::uint64_t GetVersion() const { return m_version; }

    void OnMouseMove(POINT p);
    void OnButtonDown(POINT p);
    void OnButtonUp(POINT p);
    void OnKey(UINT vk, bool shift);
    void OnChar(char16_t ch);
    void OnClose();

    bool IsDone() const { return m_result != 0; }
    int GetResult() const { return m_result; }
    // The buttons' places, for those who press them.
    CRect GetButtonRect(int result) const;

private:
    struct Button {
        int result;
        std::u16string label;
        CRect rect;
    };
    int ButtonAt(POINT p) const;
    void Touch() { ++m_version; }

    std::u16string m_text;
    std::u16string m_caption;
    UINT m_icon = 0;  // MB_ICON... bits
    std::vector<Button> m_buttons;
    CRect m_textRect;
    CRect m_iconRect;
    CSize m_size;
    int m_focus = 0;
    int m_pressed = -1;  // the button the mouse went down on
    int m_hot = -1;      // the button under the mouse
    int m_escape = 0;    // the answer to Escape; 0: none
    int m_result = 0;
    std::uint64_t m_version = 1;
};
