/*
 * Pins down the MFC-style arrays, maps, rectangles and type-name helpers through their public
 * calls. The tests share no state: each builds its own objects, changes them step by step and
 * checks the result, so the order of calls inside a test matters. Bad array indexes are expected
 * to throw CInvalidArgException, whereas a missing map key is an ordinary FALSE.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/afx/Array.h"
#include "platform/afx/Geometry.h"
#include "platform/afx/Map.h"
#include "platform/afx/TypeName.h"
#include "tests/support/Print.h"

namespace {

TEST(CArray, InsertsRemovesAndChecksBounds)
{
    CArray<int, int> a;
    a.Add(1);
    a.Add(3);
    a.InsertAt(1, 2);
    a.InsertAt(5, 9);  // past the end: grows with zeros first
    ASSERT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[1], 2);
    EXPECT_EQ(a[3], 0);
    EXPECT_EQ(a[5], 9);
    // Takes out the two filler zeros at 3 and 4, so 1,2,3,0,0,9 becomes 1,2,3,9.
    a.RemoveAt(3, 2);
    EXPECT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[3], 9);
    EXPECT_THROW(a.GetAt(4), CInvalidArgException);
    // Index 3 is valid, but 3 + 2 = 5 passes the size of 4, so the whole range is refused.
    EXPECT_THROW(a.RemoveAt(3, 2), CInvalidArgException);

    CStringArray s;
    s.Add(u"x");
    CStringArray t;
    t.Copy(s);
    t.Append(s);
    EXPECT_EQ(t.GetSize(), 2);
    EXPECT_THROW(s[-1], CInvalidArgException);
}

CString Joined(const CStringArray& a)
{
    CString out;
    for (const CString& s : a)
        out += s + u";";
    return out;
}

// Arguments that are the array itself, or one of its elements, stay valid
// while the array grows and moves its elements.
TEST(CArray, TakesItsOwnElementsAndItself)
{
    CStringArray a;
    a.SetSize(16);  // room to spare, so that inserting moves within the buffer
    a.SetSize(0);
    a.Add(u"a");
    a.Add(u"b");
    a.Add(u"c");
    a.InsertAt(0, &a);
    EXPECT_EQ(Joined(a), u"a;b;c;a;b;c;");

    CStringArray g;
    g.Add(u"x");
    g.SetAtGrow(40, g[0]);
    g.InsertAt(60, g[40]);
    g.Append(g);
    // 41 elements after SetAtGrow, 61 after InsertAt at 60, and twice that after appending g to
    // itself; the x at 60 reappears at 121.
    EXPECT_EQ(g.GetSize(), 122);
    EXPECT_EQ(g[40], u"x");
    EXPECT_EQ(g[60], u"x");
    EXPECT_EQ(g[121], u"x");
    // 1 plus the largest INT_PTR does not fit, so a plain index-plus-count test would overflow;
    // the call has to throw and leave the size alone.
    EXPECT_THROW(g.RemoveAt(1, std::numeric_limits<INT_PTR>::max()), CInvalidArgException);
    EXPECT_EQ(g.GetSize(), 122);
}

TEST(CMap, IteratesInInsertionOrder)
{
    CMapStringToString m;
    m.InitHashTable(17);
    m.SetAt(u"zeta", u"1");
    m.SetAt(u"alpha", u"2");
    m.SetAt(u"mid", u"3");
    m.SetAt(u"zeta", u"4");  // replacing keeps the place
    m.RemoveKey(u"alpha");
    // A removed key loses its place: added again, alpha comes after mid.
    m.SetAt(u"alpha", u"5");
    CString order;
    POSITION pos = m.GetStartPosition();
    while (pos) {
        CString k, v;
        m.GetNextAssoc(pos, k, v);
        order += k + u"=" + v + u";";
    }
    EXPECT_EQ(order, u"zeta=4;mid=3;alpha=5;");
    pos = BEFORE_START_POSITION;  // the first element
    CString k, v0;
    m.GetNextAssoc(pos, k, v0);
    EXPECT_EQ(k, u"zeta");
    m.GetNextAssoc(pos, k, v0);
    EXPECT_EQ(k, u"mid");
    CString v;
    EXPECT_TRUE(m.Lookup(u"mid", v));
    EXPECT_EQ(v, u"3");
    EXPECT_FALSE(m.Lookup(u"MID", v));  // keys are exact
    EXPECT_FALSE(m.RemoveKey(u"nothing"));
    // The copy holds its own entries, so emptying m leaves its three.
    CMapStringToString copy(m);
    m.RemoveAll();
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(copy.GetCount(), 3);
}

TEST(CMap, PointerKeysAndTypedMaps)
{
    int a = 0, b = 0;
    CMapPtrToWord words;
    words.SetAt(&a, 7);
    WORD w = 0;
    EXPECT_TRUE(words.Lookup(&a, w));
    EXPECT_EQ(w, 7);
    EXPECT_FALSE(words.Lookup(&b, w));

    CTypedPtrMap<CMapStringToPtr, CString, int*> typed;
    // The subscript adds the missing key, and Lookup hands the value back as int* without a cast.
    typed[u"a"] = &a;
    int* p = nullptr;
    EXPECT_TRUE(typed.Lookup(u"a", p));
    EXPECT_EQ(p, &a);
}

TEST(CRect, Geometry)
{
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
    EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(110, 20)));  // right and bottom are outside
    CRect i;
    EXPECT_TRUE(i.IntersectRect(r, CRect(100, 60, 200, 200)));
    EXPECT_EQ(i, CRect(100, 60, 110, 70));
    EXPECT_FALSE(i.IntersectRect(r, CRect(200, 200, 300, 300)));
    EXPECT_TRUE(i.IsRectEmpty());
    CRect u;
    u.UnionRect(r, CRect(0, 0, 5, 5));
    EXPECT_EQ(u, CRect(0, 0, 110, 70));
    r.InflateRect(1, 2);
    EXPECT_EQ(r, CRect(9, 18, 111, 72));
    // The rectangle here carries one amount per side, undoing InflateRect(1, 2).
    r.DeflateRect(CRect(1, 2, 1, 2));
    EXPECT_EQ(r, CRect(10, 20, 110, 70));
    r.OffsetRect(-10, -20);
    EXPECT_EQ(r.TopLeft(), CPoint(0, 0));
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    EXPECT_EQ(CPoint(3, 4) - CPoint(1, 1), CSize(2, 3));
}

}  // namespace

namespace names {
struct COuter {
    struct CInner {};
};
}  // namespace names

namespace {

TEST(TypeName, ClassAndRawNames)
{
    EXPECT_EQ(ClassNameOf<names::COuter::CInner>(), u"names::COuter::CInner");
    // The raw form says class even though COuter is a struct.
    EXPECT_EQ(RawTypeNameOf<names::COuter>(), u"class names::COuter");
    // Equal addresses mean that repeated calls return the same stored name, not a fresh copy.
    EXPECT_EQ(&ClassNameOf<names::COuter>(), &ClassNameOf<names::COuter>());
}

}  // namespace
