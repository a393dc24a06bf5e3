// The menus and message boxes that a display draws itself, without a
// display: layout, the pointer and the keyboard, and their pictures.
#include <gtest/gtest.h>

#include <climits>

#include "platform/display/DrawnMenu.h"
#include "platform/display/DrawnMessageBox.h"
#include "platform/winapi/Gdi.h"

namespace {

CMenuEntry Entry(UINT_PTR id, const char16_t* text, UINT flags = 0)
{
    CMenuEntry e;
    e.id = id;
    e.text = text;
    e.flags = flags;
    return e;
}

// The menu shared by the tests, which count its rows from 0: Open, Grey, the separator, More,
// Close, Copy. An ampersand marks the letter that picks an entry, and C is shared by Close and
// Copy. More is row 3 with id 0 and holds the ids 21 and 22.
std::vector<CMenuEntry> Entries()
{
    CMenuEntry more = Entry(0, u"&More", MF_POPUP);
    more.popup = {Entry(21, u"Deep &one"), Entry(22, u"Deep &two")};
    return {Entry(1, u"&Open\tCtrl+O"),      Entry(2, u"&Grey", MF_GRAYED),
            Entry(0, u"", MF_SEPARATOR),     more,
            Entry(4, u"&Close", MF_CHECKED), Entry(5, u"&Copy")};
}

constexpr SIZE kScreen{800, 600};

// The screen centre of an entry's row.
POINT Centre(const CDrawnMenu& menu, std::size_t level, std::size_t row)
{
    const CDrawnMenu::Level& l = menu.GetLevels()[level];
    // Rows are measured from the corner of their level, while the menu takes screen points, so the
    // corner is added back.
    const CRect& r = l.rows[row];
    return POINT{l.rect.left + (r.left + r.right) / 2, l.rect.top + (r.top + r.bottom) / 2};
}

TEST(DrawnMenu, TheMouseChoosesEnabledEntriesOnly)
{
    CDrawnMenu menu(Entries(), POINT{100, 50}, kScreen);
    ASSERT_EQ(menu.GetLevels().size(), 1u);
    EXPECT_EQ(menu.GetLevels()[0].rect.TopLeft(), CPoint(100, 50));

    // The release of the click that opened the menu, at its corner, chooses nothing.
    menu.OnButtonUp(POINT{102, 52});
    EXPECT_FALSE(menu.IsDone());

    menu.OnMouseMove(Centre(menu, 0, 1));
    menu.OnButtonUp(Centre(menu, 0, 1));
    EXPECT_FALSE(menu.IsDone()) << "a grayed entry";
    menu.OnMouseMove(Centre(menu, 0, 2));
    // The grayed row 1 keeps the highlight it got before: grayed rows can be highlighted, just not
    // chosen.
    EXPECT_EQ(menu.GetLevels()[0].highlight, 1) << "a separator takes no highlight";

    menu.OnMouseMove(Centre(menu, 0, 3));
    ASSERT_EQ(menu.GetLevels().size(), 2u) << "hovering opens the sub-menu";
    const CDrawnMenu::Level& sub = menu.GetLevels()[1];
    // The sub-menu overlaps its parent by one pixel.
    EXPECT_EQ(sub.rect.left, menu.GetLevels()[0].rect.right - 1) << "beside its entry";
    // Row 1 of level 1 is the second Deep entry, id 22.
    menu.OnMouseMove(Centre(menu, 1, 1));
    menu.OnButtonUp(Centre(menu, 1, 1));
    EXPECT_TRUE(menu.IsDone());
    EXPECT_EQ(menu.GetChosen(), 22u);

    CDrawnMenu outside(Entries(), POINT{100, 50}, kScreen);
    outside.OnButtonDown(POINT{10, 10});
    EXPECT_TRUE(outside.IsDone());
    EXPECT_EQ(outside.GetChosen(), 0u) << "a press outside closes it";
}

// Plays the keys and then the letters of each case on a fresh menu, which starts with no
// highlight. A case that ends with a sub-menu open or a row merely highlighted is not done and has
// chosen 0.
TEST(DrawnMenu, TheKeyboardMovesOpensAndChooses)
{
    struct Case {
        std::vector<UINT> keys;
        std::u16string chars;
        bool done;
        UINT_PTR chosen;
    };
    // In the fifth case Up goes 5, 4, 3 to More, Right opens the sub-menu on its first row, Down
    // moves to the second and Space takes it: 22. A letter that belongs to one entry acts at once:
    // o chooses 1 and m opens More.
    const Case cases[] = {
        {{VK_DOWN, VK_RETURN}, u"", true, 1},
        {{VK_DOWN, VK_DOWN, VK_RETURN}, u"", false, 0},           // on the grayed entry
        {{VK_UP, VK_RETURN}, u"", true, 5},                       // wraps to the last
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, u"", false, 0},  // over the separator: opens the sub-menu
        {{VK_UP, VK_UP, VK_UP, VK_RIGHT, VK_DOWN, VK_SPACE}, u"", true, 22},
        {{VK_END, VK_UP, VK_UP, VK_RIGHT, VK_LEFT, VK_RETURN},
         u"",
         false,
         0},  // Left closed the sub-menu: More opens again
        {{VK_ESCAPE}, u"", true, 0},
        {{}, u"o", true, 1},
        {{}, u"m2", false, 0},  // More opened; no "2" in it
        {{}, u"mt", true, 22},
        {{}, u"c", false, 0},  // two entries with C: the first is highlighted
        {{}, u"cc", false, 0},
    };
    for (const Case& c : cases) {
        CDrawnMenu menu(Entries(), POINT{0, 0}, kScreen);
        for (UINT vk : c.keys)
            menu.OnKey(vk);
        for (char16_t ch : c.chars)
            menu.OnChar(ch);
        EXPECT_EQ(menu.IsDone(), c.done) << "case " << (&c - cases);
        EXPECT_EQ(menu.GetChosen(), c.chosen) << "case " << (&c - cases);
    }
    CDrawnMenu twice(Entries(), POINT{0, 0}, kScreen);
    // The letter matches rows 4 and 5, so it just moves the highlight; the capital goes on to row
    // 5, since case is ignored.
    twice.OnChar(u'c');
    EXPECT_EQ(twice.GetLevels()[0].highlight, 4);
    twice.OnChar(u'C');
    EXPECT_EQ(twice.GetLevels()[0].highlight, 5) << "the next entry with the letter";
    twice.OnKey(VK_ESCAPE);
    EXPECT_TRUE(twice.IsDone());
}

TEST(DrawnMenu, StaysOnTheScreen)
{
    // Ten pixels from the right and bottom edges the menu has no room, so its far corner is put at
    // the point instead.
    CDrawnMenu menu(Entries(), POINT{790, 590}, kScreen);
    const CRect r = menu.GetLevels()[0].rect;
    EXPECT_EQ(r.right, 790) << "flipped left of the point";
    EXPECT_EQ(r.bottom, 590) << "and above it";
    // From no highlight, three steps up land on More at row 3.
    for (int i = 0; i < 3; ++i)
        menu.OnKey(VK_UP);
    menu.OnKey(VK_RIGHT);
    ASSERT_EQ(menu.GetLevels().size(), 2u);
    // The same one-pixel overlap, mirrored.
    EXPECT_EQ(menu.GetLevels()[1].rect.right, r.left + 1) << "the sub-menu opens on the left";
    EXPECT_LE(menu.GetLevels()[1].rect.bottom, kScreen.cy);

    // Adding the menu's size to INT_MAX would overflow; at each of these points the whole menu has
    // to end up within 800 by 600.
    for (const POINT at : {POINT{INT_MAX, INT_MAX}, POINT{INT_MIN, INT_MIN}, POINT{INT_MAX, INT_MIN}}) {
        const CRect far = CDrawnMenu(Entries(), at, kScreen).GetLevels()[0].rect;
        EXPECT_TRUE(far.left >= 0 && far.top >= 0 && far.right <= kScreen.cx && far.bottom <= kScreen.cy)
            << at.x << "," << at.y;
    }
}

TEST(DrawnMenu, DrawsHighlightChecksAndBitmaps)
{
    std::vector<CMenuEntry> entries = Entries();
    const std::uint32_t red = 0xFFFF0000;
    std::vector<std::uint32_t> pixels(16 * 16, red);
    const HBITMAP bitmap = CreateBitmapFromPixels(16, 16, pixels.data());
    entries[0].unchecked = bitmap;
    CDrawnMenu menu(entries, POINT{0, 0}, kScreen);
    // The first row must be highlighted before rendering, as its colour is checked below.
    menu.OnKey(VK_DOWN);
    CKDib dib;
    menu.Render(menu.GetLevels()[0], dib);
    const CDrawnMenu::Level& level = menu.GetLevels()[0];
    ASSERT_EQ(dib.GetSize(), level.rect.Size());
    const CRect first = level.rows[0];
    EXPECT_EQ(dib.GetPixel(first.right - 3, first.top + 1) & 0xFFFFFF, 0x3399FFu) << "the highlighted row";
    // 12 is the middle of the 24-pixel column at the left, where the bitmap or tick goes.
    EXPECT_EQ(dib.GetPixel(first.left + 12, (first.top + first.bottom) / 2), red) << "the entry's bitmap";
    const CRect checked = level.rows[4];
    // Counts pixels in the left column of row 4 with blue below 0x40; each comparison adds 0 or 1.
    int dark = 0;
    for (int y = checked.top; y < checked.bottom; ++y)
        for (int x = checked.left; x < checked.left + 24; ++x)
            dark += (dib.GetPixel(x, y) & 0xFF) < 0x40;
    EXPECT_GT(dark, 10) << "a tick beside the checked entry";
    EXPECT_EQ(dib.GetPixel(0, 0) & 0xFFFFFF, 0x808080u) << "the frame";
    // The menu entries refer to this handle, so it has to live until the rendering is done.
    DeleteObject(bitmap);
}

// For each type, checks the buttons from left to right, then Escape and closing. Both answer
// Cancel where there is such a button and OK in a box with OK alone; with Yes and No, or Abort,
// Retry and Ignore, the result stays 0.
TEST(DrawnMessageBox, ButtonsFollowTheTypeAndAnswer)
{
    struct Case {
        UINT type;
        std::vector<int> buttons;
        int escape;  // 0: Escape does nothing
    };
    const Case cases[] = {
        {MB_OK, {IDOK}, IDOK},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, IDCANCEL},
        {MB_YESNO, {IDYES, IDNO}, 0},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDCANCEL},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, 0},
    };
    for (const Case& c : cases) {
        CDrawnMessageBox box(CMessageBoxRequest{nullptr, u"Text", u"Title", c.type});
        // Starting at -1 lets a first button at 0 pass; after that each has to start further right
        // than the last.
        int left = -1;
        for (int id : c.buttons) {
            const CRect r = box.GetButtonRect(id);
            EXPECT_FALSE(r.IsRectEmpty()) << c.type;
            EXPECT_GT(r.left, left) << "in order";
            left = r.left;
        }
        box.OnKey(VK_ESCAPE, false);
        EXPECT_EQ(box.GetResult(), c.escape) << c.type;
        // A fresh box, since the first may already have its answer.
        CDrawnMessageBox closed(CMessageBoxRequest{nullptr, u"Text", u"Title", c.type});
        closed.OnClose();
        EXPECT_EQ(closed.GetResult(), c.escape) << "closing is Escape";
    }

    CDrawnMessageBox keys(CMessageBoxRequest{nullptr, u"Save?", u"", MB_YESNOCANCEL | MB_DEFBUTTON2});
    EXPECT_EQ(keys.GetCaption(), u"Message");
    // The focus starts on No, Tab moves to Cancel, Tab with the flag set moves back, and Return
    // presses No.
    keys.OnKey(VK_TAB, false);
    keys.OnKey(VK_TAB, true);
    keys.OnKey(VK_RETURN, false);
    EXPECT_EQ(keys.GetResult(), IDNO) << "Tab from the second button and back";
    CDrawnMessageBox mnemonic(CMessageBoxRequest{nullptr, u"Save?", u"", MB_YESNO});
    mnemonic.OnChar(u'N');
    EXPECT_EQ(mnemonic.GetResult(), IDNO);

    CDrawnMessageBox mouse(CMessageBoxRequest{nullptr, u"Go on?", u"", MB_OKCANCEL});
    const CRect ok = mouse.GetButtonRect(IDOK), cancel = mouse.GetButtonRect(IDCANCEL);
    // Press and release must hit the same button, so this pair gives no result and the box stays
    // usable for the next.
    mouse.OnButtonDown(ok.CenterPoint());
    mouse.OnButtonUp(cancel.CenterPoint());
    EXPECT_FALSE(mouse.IsDone()) << "pressed on one button, released on another";
    mouse.OnButtonDown(cancel.CenterPoint());
    mouse.OnButtonUp(cancel.CenterPoint());
    EXPECT_EQ(mouse.GetResult(), IDCANCEL);
}

TEST(DrawnMessageBox, LaysOutAndDrawsItsText)
{
    // Without spaces, so the wrapping has to break inside the word; the limit checked below comes
    // to 476 pixels.
    const std::u16string longText(300, u'w');
    CDrawnMessageBox wide(CMessageBoxRequest{nullptr, longText, u"", MB_OK | MB_ICONWARNING});
    EXPECT_LE(wide.GetSize().cx, 2 * 16 + 44 + 400) << "long text wraps";
    CDrawnMessageBox narrow(CMessageBoxRequest{nullptr, u"Hi", u"", MB_OK});
    EXPECT_GT(wide.GetSize().cy, narrow.GetSize().cy);
    EXPECT_EQ(narrow.GetSize().cx, 240) << "at least the smallest width";

    CKDib dib;
    wide.Render(dib);
    ASSERT_EQ(dib.GetSize(), wide.GetSize());
    int dark = 0, icon = 0;
    for (int y = 0; y < dib.GetHeight(); ++y)
        for (int x = 0; x < dib.GetWidth(); ++x) {
            const std::uint32_t p = dib.GetPixel(x, y) & 0xFFFFFF;
            dark += p < 0x202020;
            icon += p == 0xE6A000;
        }
    EXPECT_GT(dark, 100) << "the text";
    EXPECT_GT(icon, 300) << "the warning sign";

    // A text taller than the screen is cut: the box and its button fit.
    std::u16string essay;
    // 200000 characters, far more than fit on 600 rows of pixels.
    for (int i = 0; i < 40000; ++i)
        essay += u"word ";
    const CDrawnMessageBox tall(CMessageBoxRequest{nullptr, essay, u"", MB_OK}, SIZE{800, 600});
    EXPECT_LE(tall.GetSize().cy, 600);
    const CRect ok = tall.GetButtonRect(IDOK);
    EXPECT_LE(ok.bottom, tall.GetSize().cy);
    // The picture of the wide box is reused; Render has to give it the new size.
    tall.Render(dib);
    ASSERT_EQ(dib.GetSize(), tall.GetSize());
    EXPECT_EQ(dib.GetPixel(ok.left + 4, ok.top + 4) & 0xFFFFFF, 0xE1E1E1u) << "the button is drawn";
}

}  // namespace
