// The skinned column header: its elements, the shared column description
// (also for columns the host adds later and from the compiled copy), the
// column items' commands and the header's layout and resizing on a stage.
#include <gtest/gtest.h>

#include <string>

#include "control/ZuItemColumnHeader.h"
#include "stage/ZuClassFactory.h"
#include "tests/support/StageScene.h"

using zutest::Log;
using zutest::Take;
using zutest::U8;

namespace {

using CInfo = CItemColumnHeader::CColumnInfo;

// A host that makes column headers by name, as a view would.
class CHeaderFactory : public CZuClassFactory {
public:
    using CZuClassFactory::CZuClassFactory;
    // The skin names the header by its class, and this override is what turns that name into an
    // item; other names go on to the base factory.
    CZuItem* NewItem(const CString& className) override
    {
        if (className == u"CZuItemColumnHeader")
            return new CZuItemColumnHeader;
        return CZuClassFactory::NewItem(className);
    }
};

class CHeaderStage : public CZuStage {
protected:
    CZuClassFactory* CreateClassFactory() override { return new CHeaderFactory(this); }
};

// A header 300 x 20 with the body given.
std::string HeaderSkin(const std::string& body)
{
    return R"(<BaseItem name="Main"><Item classname="CZuItemColumnHeader" name="header"><Rect>0,0,300,20</Rect>)" +
           body + "</Item></BaseItem>";
}

// The skin of the scene tests: two columns, every column item sending
// its name when clicked and holding a mark, a blank and a chevron styled.
const std::string kScene = HeaderSkin(R"(
    <ColumnData name="Name" width="120" title="File name"/>
    <ColumnData name="Size" width="60" resize="0">
      <Item name="sizeMark"/>
    </ColumnData>
    <ColumnItem>
      <Command name="Click" kind="Sort" command="Column" paramA="%ItemName%"/>
      <Item name="mark"/>
    </ColumnItem>
    <ColumnBlankItem><Item name="blankMark"/></ColumnBlankItem>
    <ChevronItem><Item name="chevronMark"/></ChevronItem>)");

struct ZuColumnHeader : zutest::TStageTest<CHeaderStage> {
    // Looked up anew at each call, because a reload or a new load replaces the header and would
    // leave a stored pointer dangling.
    CZuItemColumnHeader* Header() { return scene.Find<CZuItemColumnHeader>("header"); }
    // An unknown column adds a failure but does not end the test; the caller then gets a default
    // info.
    CInfo Info(const char16_t* name)
    {
        CInfo info;
        EXPECT_TRUE(Header()->GetColumnInfo(name, info)) << U8(CString(name));
        return info;
    }
    // Joins the names in the order GetAllColumnName gives them, such as "Name,Size"; no columns
    // give an empty string.
    std::string Columns()
    {
        CStringArray names;
        Header()->GetAllColumnName(names);
        std::string out;
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            out += (i ? "," : "") + U8(names[i]);
        return out;
    }
    // The number of items named `mark` directly under the column's item.
    int Marks(const char16_t* column, const char* mark = "mark")
    {
        CItemPtrArray found;
        // An unknown column gives 0, the same as a column without the mark.
        if (CItem* item = Header()->GetColumn(column))
            item->SearchChildCItem(found, CString::FromUtf8(mark), CString(), false);
        return static_cast<int>(found.GetSize());
    }
};

TEST_F(ZuColumnHeader, ColumnDataChangesOnlyTheFieldsItNamesAndReadsWhatItCan)
{
    // A and B each appear twice, the second element working on what the first one left; the
    // element without a name creates no column, hence "A,B".
    ASSERT_TRUE(scene.Load(HeaderSkin(R"(
        <ColumnData width="80"><Item name="lost"/></ColumnData>
        <ColumnData name="A" width="70" title="Alpha" click="0" orderchangedrag="0" contextmenu="GRAYED"/>
        <ColumnData name="A" width="x" visible="0" contextmenu="sometimes"/>
        <ColumnData name="B" width="40" orderchangedrop="0" contextmenu="Hide"/>
        <ColumnData name="B" title="" resize="0" contextmenu="enabled"/>
        <ColumnBlankData orderchangedrop="1"/>)")));
    EXPECT_EQ(Columns(), "A,B");
    EXPECT_EQ(scene.Find("lost"), nullptr) << "no name: nothing, not even the children";

    const CInfo a = Info(u"A");
    EXPECT_EQ(a.m_nWidth, 70) << "an unreadable width leaves it";
    EXPECT_EQ(U8(a.m_sTitle), "Alpha");
    EXPECT_EQ(a.m_nFlags, CInfo::FLAG_RESIZE | CInfo::FLAG_ORDERCHANGEDROP | (2u << 5))
        << "grayed in capitals, kept by an unknown name; the second element cleared only visible";
    const CInfo b = Info(u"B");
    EXPECT_EQ(b.m_nWidth, 40);
    EXPECT_EQ(U8(b.m_sTitle), "");
    // The context menu state is stored above the flags, from bit 5 up: enabled is 1, giving 1 << 5
    // = 32, and grayed is 2, giving 64. Here enabled has replaced the earlier Hide, while drop and
    // resize were cleared by one element each.
    EXPECT_EQ(b.m_nFlags, CInfo::FLAG_VISIBLE | CInfo::FLAG_CLICK | CInfo::FLAG_ORDERCHANGEDRAG | (1u << 5));
    EXPECT_TRUE(Header()->IsColumnBlankOrderChangeDrop());
}

TEST_F(ZuColumnHeader, TheSettingStartsFromTheCurrentOneAndReadsTheSchemeIgnoringCase)
{
    struct Case {
        const char* element;
        bool showContextMenu;
        CItemColumnHeader::enumOVERFLOWSCHEME scheme;
    };
    // The two attributes treat bad input differently. An unknown scheme name resets the scheme to
    // no action, even after UseChevron, while an unreadable showcontextmenu leaves the value at
    // true. In the second row an element that names one attribute keeps the other.
    const Case cases[] = {
        {R"(<ColumnHeaderSetting overflowscheme="usechevron"/>)", true, CItemColumnHeader::OVERFLOWSCHEME_USECHEVRON},
        {R"(<ColumnHeaderSetting overflowscheme="UseChevron"/><ColumnHeaderSetting showcontextmenu="0"/>)", false,
         CItemColumnHeader::OVERFLOWSCHEME_USECHEVRON},
        {R"(<ColumnHeaderSetting overflowscheme="UseChevron"/><ColumnHeaderSetting overflowscheme="chevron"/>)", true,
         CItemColumnHeader::OVERFLOWSCHEME_NOACTION},
        {R"(<ColumnHeaderSetting showcontextmenu="x"/>)", true, CItemColumnHeader::OVERFLOWSCHEME_NOACTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        // The fixture has a single stage, so the header of the previous row must go before the
        // next skin is loaded.
        stage.Destroy();
        ASSERT_TRUE(scene.Load(HeaderSkin(c.element)));
        EXPECT_EQ(Header()->GetSetting(), CItemColumnHeader::CSetting(c.showContextMenu, c.scheme));
    }
}

TEST_F(ZuColumnHeader, EveryColumnGetsTheColumnItemAlsoOneTheHostAddsLater)
{
    ASSERT_TRUE(scene.Load(kScene, true));
    // The same checks run on both sources. Date, added in the first round, is gone again after the
    // reload, as the copy holds only the skin's columns; that is why AddColumn can succeed twice.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "from the XML" : "from the compiled copy");
        EXPECT_EQ(Columns(), "Name,Size");
        EXPECT_EQ(Marks(u"Name"), 1);
        EXPECT_EQ(Marks(u"Size"), 1);
        EXPECT_EQ(Marks(u"Size", "sizeMark"), 1) << "the children of its ColumnData";
        EXPECT_EQ(scene.Find("blankMark")->GetParent(), Header()->GetColumnBlank());
        EXPECT_EQ(scene.Find("chevronMark")->GetParent(), Header()->GetChevron());
        ASSERT_TRUE(Header()->AddColumn(u"Date"));
        EXPECT_EQ(Marks(u"Date"), 1);
        scene.Click("Date");
        // %ItemName% is resolved for the column clicked, so the shared command carries Date
        // although the skin never mentions that name.
        EXPECT_EQ(Take(scene.log), (Log{"host:Sort/Column/Date"}));
        if (round == 0) {
            ASSERT_TRUE(scene.Reload());
        }
    }
}

TEST_F(ZuColumnHeader, AColumnItemBeforeAnyColumnCompilesWithoutLeavingAColumn)
{
    // No column exists while the ColumnItem is compiled, so its children are made in a trial
    // column that must be gone afterwards. The description itself has to survive, to be applied
    // when Late is added.
    ASSERT_TRUE(scene.Load(HeaderSkin(R"(
        <ColumnItem><Item name="mark"/></ColumnItem>)"),
                           true));
    EXPECT_EQ(Columns(), "");
    EXPECT_EQ(scene.Find("CompiledXML"), nullptr);
    EXPECT_EQ(scene.Find("mark"), nullptr) << "deleted with the trial column";
    ASSERT_TRUE(scene.Reload());
    EXPECT_EQ(Columns(), "");
    ASSERT_TRUE(Header()->AddColumn(u"Late"));
    EXPECT_EQ(Marks(u"Late"), 1) << "the description came through the copy";
}

TEST_F(ZuColumnHeader, AClickOnAColumnSendsItsNameAndItsEdgeResizesIt)
{
    ASSERT_TRUE(scene.Load(kScene));
    // Columns stand side by side from the left, 120 and 60 wide, and the blank takes the remaining
    // 120 of the header's 300.
    EXPECT_EQ(scene.Find("Name")->GetRect(), CRect(0, 0, 120, 20));
    EXPECT_EQ(scene.Find("Size")->GetRect(), CRect(120, 0, 180, 20));
    EXPECT_EQ(Header()->GetColumnBlank()->GetRect(), CRect(180, 0, 300, 20));

    scene.Click("Size");
    scene.Click("Name");
    EXPECT_EQ(Take(scene.log), (Log{"host:Sort/Column/Size", "host:Sort/Column/Name"}));

    // x 119 is the last pixel of a column 120 wide. Pulling it 30 to the right makes 150, moves
    // Size along unchanged in width and shrinks the blank from 120 to 90.
    scene.Drag("Name", CPoint(119, 10), CPoint(149, 10));
    EXPECT_EQ(Info(u"Name").m_nWidth, 150);
    EXPECT_EQ(scene.Find("Size")->GetRect(), CRect(150, 0, 210, 20));
    EXPECT_EQ(Header()->GetColumnBlank()->GetRect(), CRect(210, 0, 300, 20));
    EXPECT_EQ(scene.log, Log{}) << "a resize is no click";

    // Takes Size by its last pixel in the same way, x 59 of 60, but the skin forbids resizing it
    // and the width holds.
    scene.Drag("Size", CPoint(59, 10), CPoint(89, 10));
    EXPECT_EQ(Info(u"Size").m_nWidth, 60) << "resize=\"0\"";
}

}  // namespace
