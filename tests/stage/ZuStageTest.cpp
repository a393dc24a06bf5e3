// The stage's life: creating with and without a skin, the compiled copy,
// failed loads, the base items, sizes and the passing on of commands.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/resource.h>

#include "item/ZuItem.h"
#include "platform/afx/Exception.h"
#include "platform/fundo/KCommonAPI.h"
#include "platform/fundo/KFile.h"
#include "platform/fundo/KThreadWindow.h"
#include "platform/fundo/KUniqueClassManager.h"
#include "platform/wigo/ItemsFloatingWnd.h"
#include "tests/stage/StageTestSupport.h"
#include "xml/XMLNodeDataMaster.h"

using namespace stagetest;

namespace {

// The folder part keeps its trailing separator, so callers append a file name directly, as the
// check of GetDataFullPath does with "a.png".
CString ExeFolder()
{
    CString drive, folder, name, ext;
    CKFile::SplitPath(CKCommonAPI::GetExePath(), drive, folder, name, ext);
    return drive + folder;
}

TEST(Stage, WithoutASkinItIsAPlainMainBaseItemInTheProgramsFolder)
{
    CHostWindow host;
    CTestStage stage;
    ASSERT_TRUE(stage.Create(host.hwnd, CString(), CString(), true));
    // The log fixes the order of the host's callbacks: the data folder is known before the first
    // base item is reported, and CreateEnd comes last. The 0 is the index of the main base item.
    EXPECT_EQ(stage.log, (Log{"DataFolder:" + U8(ExeFolder()), "CreatedBaseItem:0", "CreateEnd"}));
    CItem* base = stage.Base();
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(base->ExistClassName(u"CZuItemPlain"));
    EXPECT_EQ(CZuItem::GetZuStage(base), &stage) << "the base item links to its stage";
    EXPECT_EQ(stage.Base(CZuStage::ITEMSWNDKIND_TITLEBAR), nullptr);
    EXPECT_EQ(stage.GetXMLNodeDataMaster(), nullptr);
    EXPECT_EQ(stage.GetXmlFolder(), ExeFolder());
    EXPECT_EQ(stage.GetDataPath(), ExeFolder());
    EXPECT_TRUE(stage.GetCompiledXMLPath().IsEmpty()) << "no skin, no copy";
    EXPECT_EQ(stage.GetDataFullPath(u"a.png"), ExeFolder() + u"a.png");
    EXPECT_EQ(stage.GetParentWindow()->GetSafeHwnd(), host.hwnd);
    EXPECT_EQ(stage.GetSafeOwner()->GetSafeHwnd(), host.hwnd);
    ASSERT_NE(stage.GetThreadWindow(), nullptr);
    EXPECT_EQ(stage.GetThreadWindow()->GetThreadID(), GetCurrentThreadId());
    EXPECT_NE(stage.GetKUniqueClassManager(), nullptr);
    // The value 2 is cast in because no items window belongs to it; the getter must answer null
    // for it.
    EXPECT_EQ(stage.GetItemsWnd(static_cast<CZuStage::ITEMSWNDKIND>(2)), nullptr);

    stage.Destroy();
    EXPECT_EQ(stage.GetItemsFloatingWnd(), nullptr);
    EXPECT_EQ(stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN), nullptr);
    EXPECT_TRUE(stage.GetXmlFolder().IsEmpty());
    EXPECT_TRUE(stage.GetDataPath().IsEmpty());
    EXPECT_EQ(stage.GetKUniqueClassManager(), nullptr);
    EXPECT_NE(stage.GetThreadWindow(), nullptr) << "kept until the stage goes";
    stage.Destroy();  // nothing more to do
    EXPECT_TRUE(stage.Create(host.hwnd, CString(), CString(), false)) << "a stage is made again";
}

// The second Create differs from the first in every argument but the window, so a value taken over
// before the refusal would show up in one of the checks below.
TEST(Stage, ASecondCreateFailsAndLeavesTheFirstStage)
{
    const std::string folder = TestFolder();
    const CString skin = WriteFile(folder + "one.xml", Skin(R"(<BaseItem name="Main"/>)"));
    const CString other = WriteFile(folder + "two.xml", Skin(R"(<BaseItem name="Main" classname="CMarkItem"/>)"));
    CHostWindow host;
    CTestStage stage;
    ASSERT_TRUE(stage.Create(host.hwnd, skin, CString(), true));
    CItem* base = stage.Base();
    CItemsFloatingWnd* floating = stage.GetItemsFloatingWnd();

    EXPECT_FALSE(stage.Create(host.hwnd, other, u"/elsewhere/", false));
    EXPECT_EQ(U8(stage.GetCreateError().ToString()), "the stage is created already");
    EXPECT_EQ(stage.Base(), base);
    EXPECT_EQ(stage.GetItemsFloatingWnd(), floating);
    EXPECT_EQ(stage.GetXMLNodeDataMaster()->GetOpendXmlPath(), skin);
    // The first Create was given an empty data path, which stands for the skin's own folder, so
    // "/elsewhere/" would be noticed here.
    EXPECT_EQ(stage.GetDataPath(), CString::FromUtf8(folder));
    // The refused call asked for no copy. That a copy still appears after this Destroy shows that
    // the first call's choice was kept.
    stage.Destroy();
    EXPECT_TRUE(Exists(CString::FromUtf8(folder + "one.xml_"))) << "the first stage still writes its copy";
}

TEST(Stage, TheCompiledCopyIsWrittenAtDestroyAndReadByTheNextCreate)
{
    const std::string folder = TestFolder();
    // The lower-case "main" does two jobs: it is still taken as the main base item, and it later
    // tells the copy's tree from that of the rewritten XML, which says "Main".
    const CString skin = WriteFile(folder + "app.skin.xml", Skin(R"(<BaseItem name="main"/>)"));
    const CString copy = CString::FromUtf8(folder + "app.skin.xml_");
    CHostWindow host;
    CTestStage stage;

    ASSERT_TRUE(stage.Create(host.hwnd, skin, CString(), true));
    // The suffix goes after the complete file name, so "app.skin.xml" gives "app.skin.xml_" and
    // the inner dot plays no part.
    EXPECT_EQ(stage.GetCompiledXMLPath(), copy) << "the skin's name with the copy's suffix";
    EXPECT_EQ(stage.GetXMLNodeDataMaster()->GetOpendXmlPath(), skin) << "the first Create reads the XML";
    EXPECT_FALSE(Exists(copy));
    stage.Destroy();
    ASSERT_TRUE(Exists(copy));

    // The copy is trusted whatever the XML says now.
    WriteFile(U8(skin), Skin(R"(<BaseItem name="Main" classname="CMarkItem"/>)"));
    // The XML now asks for a CMarkItem. A base item that is still called "main" and is not a
    // CMarkItem can only have come from the copy.
    ASSERT_TRUE(stage.Create(host.hwnd, skin, CString(), true));
    EXPECT_EQ(stage.GetXMLNodeDataMaster()->GetOpendXmlPath(), copy);
    EXPECT_EQ(U8(stage.Base()->GetName()), "main");
    EXPECT_EQ(dynamic_cast<CMarkItem*>(stage.Base()), nullptr);
    stage.Destroy();

    // Without the copy requested the XML is read, and nothing is written.
    CKFile::RemoveSafe(copy);
    // With the copy deleted beforehand, the check after Destroy can tell "not written" from "left
    // over".
    ASSERT_TRUE(stage.Create(host.hwnd, skin, CString(), false));
    EXPECT_NE(dynamic_cast<CMarkItem*>(stage.Base()), nullptr);
    EXPECT_TRUE(stage.GetCompiledXMLPath().IsEmpty());
    stage.Destroy();
    EXPECT_FALSE(Exists(copy));
}

TEST(Stage, ASkinNamedWithTheCopysSuffixIsItsOwnCopyAndNeverRemoved)
{
    const std::string folder = TestFolder();
    const std::string xml = Skin(R"(<BaseItem name="Main" classname="CMarkItem"/>)");
    const CString skin = WriteFile(folder + "app.xml_", xml);
    CHostWindow host;
    CTestStage stage;
    ASSERT_TRUE(stage.Create(host.hwnd, skin, CString(), true)) << "no copy there: the skin is read as XML";
    // The name already ends in the suffix, so none is added, and skin and copy share one path.
    // Writing at Destroy would replace the source, which is why the bytes are compared below.
    EXPECT_EQ(stage.GetCompiledXMLPath(), skin);
    EXPECT_NE(dynamic_cast<CMarkItem*>(stage.Base()), nullptr);
    stage.Destroy();
    std::ifstream in(U8(skin), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), xml)
        << "the skin is neither removed nor overwritten";

    // A compiled copy named as the skin is read as the copy.
    const CString other = WriteFile(folder + "other.xml", xml);
    ASSERT_TRUE(stage.Create(host.hwnd, other, CString(), true));
    stage.Destroy();
    // Here the name with the suffix holds a real compiled tree, written by the Destroy above. The
    // content and not the name decides whether such a file is read as a copy or as XML.
    ASSERT_TRUE(stage.Create(host.hwnd, other + u"_", CString(), true));
    EXPECT_EQ(stage.GetXMLNodeDataMaster()->GetOpendXmlPath(), other + u"_");
    EXPECT_NE(dynamic_cast<CMarkItem*>(stage.Base()), nullptr);
}

TEST(Stage, ADamagedCopyIsRemovedAndTheXmlReadAndWrittenAgain)
{
    const std::string folder = TestFolder();
    const CString skin = WriteFile(folder + "app.xml", Skin(R"(<BaseItem name="Main"/>)"));
    const CString copy = WriteFile(folder + "app.xml_", "not a compiled copy");
    CHostWindow host;
    CTestStage stage;
    // The unreadable copy does not fail Create; the stage falls back to the XML. As a copy is
    // still wanted, Destroy then writes a new one, and a separate reader opens it to show that it
    // is sound.
    ASSERT_TRUE(stage.Create(host.hwnd, skin, CString(), true));
    EXPECT_EQ(stage.GetXMLNodeDataMaster()->GetOpendXmlPath(), skin);
    EXPECT_FALSE(Exists(copy)) << "removed at once";
    stage.Destroy();
    CXMLNodeDataMaster reread;
    EXPECT_TRUE(reread.OpenFileCompiledXML(copy));
}

TEST(Stage, AFailedCreateDestroysTheStageWritesNoCopyAndSaysWhy)
{
    const std::string folder = TestFolder();
    struct Case {
        const char* what;
        const char* file;   // null: no file at all
        const char* error;  // after the skin's path
    };
    const Case cases[] = {
        {"a missing skin", nullptr, ": not found"},
        {"a malformed skin", "<ZuStage>\n<BaseItem name=\"Main\">\n</ZuStage>",
         ":3:11: Opening and ending tag mismatch: BaseItem line 2 and ZuStage"},
        {"an unknown base item class", R"(<ZuStage><BaseItem name="Main" classname="NoSuchItem"/></ZuStage>)",
         R"(: ZuStage/BaseItem[Main]: unknown item class "NoSuchItem")"},
        {"a base item whose load fails",
         R"(<ZuStage><BaseItem name="Main" classname="CMarkItem"><Mark>fail</Mark></BaseItem></ZuStage>)",
         ": ZuStage/BaseItem[Main]/Mark: the element does not load"},
        {"a base item that cannot be created",
         R"(<ZuStage><BaseItem name="Main" classname="CRefusingItem"/></ZuStage>)",
         R"(: ZuStage/BaseItem[Main]: the item of class "CRefusingItem" cannot be created)"},
        {"a broken single rule",
         R"(<ZuStage><BaseItem name="Main"><Item name="a" classname="CZuItemPlain"/>)"
         R"(<Item name="a" classname="CZuItemPlain"/></BaseItem>)"
         R"(<ReferItem name="a" single="1"/></ZuStage>)",
         R"(: ZuStage/ReferItem[a]: "single" is set, and 2 items match)"},
    };
    CHostWindow host;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own file name, skin0.xml, skin1.xml and so on, so that none meets the
        // skin or the copy of another, and the first case truly finds no file.
        const std::string path = folder + "skin" + std::to_string(n++) + ".xml";
        if (c.file)
            WriteFile(path, c.file);
        const CString skin = CString::FromUtf8(path);
        CTestStage stage;
        EXPECT_FALSE(stage.Create(host.hwnd, skin, CString(), true));
        EXPECT_EQ(U8(stage.GetCreateError().ToString()), path + c.error);
        EXPECT_EQ(stage.GetItemsFloatingWnd(), nullptr);
        EXPECT_TRUE(stage.GetXmlFolder().IsEmpty());
        EXPECT_EQ(stage.GetXMLNodeDataMaster(), nullptr);
        // Create has already torn the stage down. Calling Destroy again must neither write a copy
        // of what was loaded before the failure nor record an error about one.
        stage.Destroy();
        EXPECT_FALSE(Exists(skin + u"_")) << "a failed Create leaves no copy of a partial tree";
        EXPECT_TRUE(stage.GetCompiledCopyError().IsEmpty()) << "no copy was to be written";

        WriteFile(path, Skin(R"(<BaseItem name="Main"/>)"));
        // The same stage object is used again with a good skin at the same path, which shows that
        // the failure left no state behind and that the old error text is cleared.
        EXPECT_TRUE(stage.Create(host.hwnd, skin, CString(), true));
        EXPECT_TRUE(stage.GetCreateError().IsEmpty()) << "a Create that succeeds has no error";
    }
}

TEST(Stage, ABaseItemWhoseCreationFailsIsDeletedAndFailsTheLoad)
{
    const std::string folder = TestFolder();
    const CString skin =
        WriteFile(folder + "skin.xml", Skin(R"(<BaseItem name="TitleBar" classname="CRefusingItem"/>)"));
    CHostWindow host;
    CTestStage stage;
    // The counter is static and other tests create this class too, so it starts from zero here.
    // Exactly 1 is wanted: 0 would be a leak and 2 a double delete.
    CRefusingItem::s_deleted = 0;
    EXPECT_FALSE(stage.Create(host.hwnd, skin, CString(), false));
    EXPECT_EQ(CRefusingItem::s_deleted, 1) << "the item that never joined the tree is not leaked";
    // The data folder was announced before the item was tried, so the host gets a matching
    // Destroy, but neither CreatedBaseItem nor CreateEnd.
    EXPECT_EQ(stage.log, (Log{"DataFolder:" + folder, "Destroy"})) << "no base item was reported";
}

TEST(Stage, DestroyAbsorbsEveryFailureToWriteTheCopy)
{
    const std::string folder = TestFolder();
    // An element nobody knows stays uncompiled, so the tree cannot be
    // written: an archive error.
    const CString unknown = WriteFile(folder + "unknown.xml", Skin(R"(<NoSuchElement/><BaseItem name="Main"/>)"));
    // A file bigger than the process may write: a file error on the flush.
    std::string marks;
    // The 200 texts differ and come to 1490 characters (200 times "mark " plus 490 digits), so the
    // compiled copy is sure to pass the limit of 512 bytes set below.
    for (int i = 0; i < 200; ++i)
        marks += "<Mark>mark " + std::to_string(i) + "</Mark>";
    const CString big =
        WriteFile(folder + "big.xml", Skin(R"(<BaseItem name="Main" classname="CMarkItem">)" + marks + "</BaseItem>"));

    CHostWindow host;
    {
        CTestStage stage;
        ASSERT_TRUE(stage.Create(host.hwnd, unknown, CString(), true));
        // The same failure is seen from both sides: a direct call throws to its caller, while
        // Destroy catches the exception, finishes the teardown and keeps the reason in
        // GetCompiledCopyError.
        EXPECT_THROW(stage.WriteCompiledXML(CString::FromUtf8(folder + "direct.xml_")), CArchiveException);
        stage.Destroy();
        EXPECT_EQ(stage.GetItemsFloatingWnd(), nullptr);
        EXPECT_FALSE(Exists(unknown + u"_"));
        EXPECT_EQ(U8(stage.GetCompiledCopyError().ToString()),
                  U8(unknown) + ": ZuStage/NoSuchElement: nothing here reads this element");
    }
    {
        CTestStage stage;
        ASSERT_TRUE(stage.Create(host.hwnd, big, CString(), true));
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // Writing past the file size limit raises SIGXFSZ, which ends the process by default. Once
        // it is ignored, the write fails with "File too large" instead, so this has to come before
        // the limit is lowered.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit is lowered. With the hard limit left as it was, an ordinary process
        // may raise the soft one again afterwards.
        small.rlim_cur = 512;
        setrlimit(RLIMIT_FSIZE, &small);
        EXPECT_THROW(stage.WriteCompiledXML(CString::FromUtf8(folder + "direct.xml_")), CFileException);
        EXPECT_NO_THROW(stage.Destroy());
        // The limit and the signal handler belong to the whole process, so both are restored
        // before anything else writes a file. The checks in between are EXPECT and not ASSERT, as
        // an early return would skip these lines.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(stage.GetItemsFloatingWnd(), nullptr) << "the teardown went on";
        EXPECT_FALSE(Exists(big + u"_")) << "the partial file is gone";
        EXPECT_EQ(U8(stage.GetCompiledCopyError().ToString()), U8(big) + "_: File too large");
        EXPECT_FALSE(Exists(CString::FromUtf8(folder + "direct.xml_")));
    }
    // This stage was never created, so it has no node tree at all, and a direct write reports that
    // as an archive error.
    CTestStage empty;
    EXPECT_THROW(empty.WriteCompiledXML(CString::FromUtf8(folder + "none.xml_")), CArchiveException)
        << "no tree to write";
}

TEST(Stage, DestroySaysWhyItWroteNoCopy)
{
    const std::string folder = TestFolder();
    struct Case {
        const char* name;
        std::string body;
        std::string error;  // empty: the copy is written
    };
    // In all three cases Create succeeds and only the copy is affected. The relative file of a
    // DefaultNode is looked up from the working folder and not from the skin's, so the expected
    // text contains the current path. The kept node was never read by anyone, so there is no
    // compiled form of it to store.
    const Case cases[] = {
        {"sound.xml", R"(<BaseItem name="Main"/>)", ""},
        {"relative.xml", R"(<BaseItem name="Main"><DefaultNode file="parts/part.xml"/></BaseItem>)",
         "parts/part.xml: not found; a relative path is taken from the working folder " +
             std::filesystem::current_path().string() + " (read for ZuStage/BaseItem[Main])"},
        {"kept.xml", R"(<BaseItem name="Main"><KeepNodeData name="label">text</KeepNodeData></BaseItem>)",
         folder + "kept.xml: ZuStage/BaseItem[Main]/KeepNodeData[label]: never loaded, so its content was not "
                  "compiled (a node kept for later that nothing read)"},
    };
    CHostWindow host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString skin = WriteFile(folder + c.name, Skin(c.body));
        CTestStage stage;
        ASSERT_TRUE(stage.Create(host.hwnd, skin, CString(), true));
        stage.Destroy();
        EXPECT_EQ(U8(stage.GetCompiledCopyError().ToString()), c.error);
        // Both directions are checked: no error means that the copy exists, and an error means
        // that no file was left at its path.
        EXPECT_EQ(Exists(skin + u"_"), c.error.empty());
    }

    // A path that is taken: a folder in the way, the skin named as its copy.
    const CString skin = WriteFile(folder + "taken.xml", Skin(R"(<BaseItem name="Main"/>)"));
    const CString copy = skin + u"_";
    CTestStage stage;
    ASSERT_TRUE(stage.Create(host.hwnd, skin, CString(), true));
    // The folder is made between Create and Destroy, so that Create finds nothing at the copy's
    // path and only the write runs into the obstacle.
    std::filesystem::create_directory(U8(copy));
    stage.Destroy();
    EXPECT_EQ(U8(stage.GetCompiledCopyError().ToString()),
              U8(copy) + ": not a regular file, and in the way of the compiled copy");
    const CString own = WriteFile(folder + "own.xml_", Skin(R"(<BaseItem name="Main"/>)"));
    ASSERT_TRUE(stage.Create(host.hwnd, own, CString(), true));
    stage.Destroy();
    EXPECT_EQ(U8(stage.GetCompiledCopyError().ToString()),
              U8(own) + ": the skin is named as its own compiled copy, and is never written over");
    // The same skin is loaded by the same stage without asking for a copy, which also shows that
    // the error of the previous round does not linger.
    ASSERT_TRUE(stage.Create(host.hwnd, own, CString(), false));
    stage.Destroy();
    EXPECT_TRUE(stage.GetCompiledCopyError().IsEmpty()) << "no copy asked for";
}

TEST(Stage, ACopyThatNoLongerBuildsTheStageIsRemovedAndTheXmlRead)
{
    const std::string folder = TestFolder();
    const CString skin = WriteFile(folder + "app.xml", Skin(R"(<BaseItem name="Main" classname="CMarkItem"/>)"));
    const CString copy = CString::FromUtf8(folder + "app.xml_");
    CHostWindow host;
    {
        CTestStage stage;
        ASSERT_TRUE(stage.Create(host.hwnd, skin, CString(), true));
        stage.Destroy();
    }
    // One flipped byte in the base item's class name: the copy still reads
    // soundly, but names a class that the factory does not know.
    std::string bytes;
    {
        std::ifstream in(U8(copy), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::u16string name = u"CMarkItem";
    // The copy stores names as UTF-16, so the search looks for the raw bytes of the nine
    // characters, 18 in all, without a terminator.
    const std::string pattern(reinterpret_cast<const char*>(name.data()), name.size() * 2);
    const std::size_t at = bytes.find(pattern);
    ASSERT_NE(at, std::string::npos);
    // Character 4, the "k", starts 8 bytes into the name, and its low byte comes first. 0x6B with
    // the lowest bit flipped is 0x6A, a "j". The length stays the same, so the rest of the file
    // still lines up.
    bytes[at + 2 * 4] ^= 0x01;  // CMarkItem becomes CMarjItem
    WriteFile(U8(copy), bytes);
    // This guards the test itself: if the damaged copy did not open, Create would take the path
    // for unreadable copies, and the failure while building the items would go untested.
    CXMLNodeDataMaster damaged;
    ASSERT_TRUE(damaged.OpenFileCompiledXML(copy)) << "the copy reads soundly";

    CTestStage stage;
    Log commands;
    CCommandLog observer(&commands, "host");
    // The observer is added before Create on purpose. Destroy removes observers, so dropping the
    // half-built tree in the middle of Create must not go the same way, or the host would lose its
    // commands without notice.
    stage.GetCommandObservable().AddObserver(&observer);
    ASSERT_TRUE(stage.Create(host.hwnd, skin, CString(), true)) << U8(stage.GetCreateError().ToString());
    EXPECT_TRUE(stage.GetCreateError().IsEmpty());
    EXPECT_EQ(stage.GetXMLNodeDataMaster()->GetOpendXmlPath(), skin) << "built from the XML";
    EXPECT_NE(dynamic_cast<CMarkItem*>(stage.Base()), nullptr);
    EXPECT_FALSE(Exists(copy)) << "the bad copy is removed at once";
    EXPECT_EQ(stage.log, (Log{"DataFolder:" + folder, "CreatedBaseItem:0", "CreateEnd"}))
        << "the host sees the XML's stage, and no Destroy";
    // The stage is itself a command observer, so a separate sender can hand it a command, and the
    // log then shows whether the stage still passes it on to the host's observer.
    CZuCommandObservable sender;
    sender.AddObserver(&stage);
    sender.SendCommand(CZuCommand(u"Kind", u"Go"));
    EXPECT_EQ(commands, (Log{"host:Kind/Go/"})) << "the host's observer stays";

    stage.Destroy();
    EXPECT_TRUE(stage.GetCompiledCopyError().IsEmpty());
    CXMLNodeDataMaster written;
    ASSERT_TRUE(written.OpenFileCompiledXML(copy)) << "a sound copy is written at Destroy";
    // The last round closes the circle: the copy written after the fallback is read in place of
    // the XML and builds the right class.
    ASSERT_TRUE(stage.Create(host.hwnd, skin, CString(), true));
    EXPECT_EQ(stage.GetXMLNodeDataMaster()->GetOpendXmlPath(), copy);
    EXPECT_NE(dynamic_cast<CMarkItem*>(stage.Base()), nullptr);
}

TEST(Stage, ASkinNamedWithoutAFolderLiesInTheWorkingFolder)
{
    const std::string folder = TestFolder();
    WriteFile(folder + "here.xml", Skin(R"(<BaseItem name="Main"/>)"));
    // The working folder belongs to the whole process, so it is saved here and put back at the
    // end, after the last check that uses a relative path.
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    CHostWindow host;
    CTestStage stage;
    ASSERT_TRUE(stage.Create(host.hwnd, u"here.xml", CString(), true));
    // A bare file name has no folder part, and "./" stands in for it, so that file names can still
    // be appended to the result.
    EXPECT_EQ(U8(stage.GetXmlFolder()), "./");
    EXPECT_FALSE(stage.Create(host.hwnd, u"here.xml", CString(), true)) << "it counts as created";
    stage.Destroy();
    EXPECT_TRUE(std::filesystem::exists("here.xml_"));
    std::filesystem::current_path(saved);
}

TEST(Stage, CommandsFromItsObservableGoOnToTheHost)
{
    CHostWindow host;
    CTestStage stage;
    ASSERT_TRUE(stage.Create(host.hwnd, CString(), CString(), false));
    Log log;
    CCommandLog first(&log, "first"), second(&log, "second");
    stage.GetCommandObservable().AddObserver(&first);
    stage.GetCommandObservable().AddObserver(&second);
    CZuCommandObservable sender;
    sender.AddObserver(&stage);
    CZuCommand command(u"Kind", u"Go");
    command.sPrm1 = u"p";
    sender.SendCommand(command);
    // The observer added last is told first, so "second" comes before "first".
    EXPECT_EQ(log, (Log{"second:Kind/Go/p", "first:Kind/Go/p"}));

    stage.Destroy();
    EXPECT_TRUE(stage.GetCommandObservable().GetObservers().IsEmpty()) << "Destroy removes the observers";
}

TEST(Stage, SizesApplyToTheFloatingWindow)
{
    CTestStage stage;
    // Both setters may be called before Create; without a floating window they do nothing and keep
    // nothing for later.
    stage.SetSize(CSize(10, 10));  // no floating window: nothing
    stage.SetMinimumSize(CSize(10, 10));

    CHostWindow host(400, 300, WS_POPUP | WS_VISIBLE | WS_THICKFRAME);
    ASSERT_TRUE(stage.Create(host.hwnd, CString(), CString(), false));
    CItemsFloatingWnd* floating = stage.GetItemsFloatingWnd();
    stage.SetAutoResize(false, CRect());
    stage.SetRect(CRect(5, 6, 105, 56));
    CRect r;
    floating->GetWindowRect(&r);
    // Only the size is compared. GetWindowRect answers in screen coordinates, while the rectangle
    // given to SetRect need not be in them.
    EXPECT_EQ(r.Size(), CSize(100, 50));
    stage.SetSize(CSize(120, 70));
    CRect after;
    floating->GetWindowRect(&after);
    EXPECT_EQ(after, CRect(r.left, r.top, r.left + 120, r.top + 70)) << "the position stays";

    // The owner's frame (4 on each side), the margins and the title bar
    // come off the wanted minimum size of the owner window.
    stage.SetAutoResize(true, CRect(1, 2, 3, 4));
    floating->SetTitleBarVisible(true);
    stage.SetMinimumSize(CSize(300, 200));
    // Width: 300 less 8 for the frame and 4 for the margins 1 and 3 gives 288. Height: 200 less 8
    // for the frame and 6 for the margins 2 and 4 gives 186, from which the title bar's height is
    // taken as well.
    EXPECT_EQ(stage.Base()->GetMinimumSize(),
              CSize(300 - 8 - 4, 200 - 8 - 6 - CItemsFloatingWnd::kDefaultTitleBarHeight));
    // A width of the whole display means the work area, plus the excess.
    floating->SetTitleBarVisible(false);
    stage.SetAutoResize(false, CRect());
    // The display is 1920 by 1080 and its work area 1920 by 1040. A width of 1930 is the whole
    // display plus 10, so it becomes the work area's 1920 + 10, less the frame's 8, which is 1922.
    // The height of 100 is below the display's and only loses the frame.
    stage.SetMinimumSize(CSize(1920 + 10, 100));
    EXPECT_EQ(stage.Base()->GetMinimumSize(), CSize(1920 + 10 - 8, 100 - 8));
    stage.SetMinimumSize(CSize(100, 1080 + 10));
    // In height the two areas differ, so the replacement shows: 1090 is 10 more than the display
    // and becomes 1040 + 10 - 8 = 1042, not 1082.
    EXPECT_EQ(stage.Base()->GetMinimumSize(), CSize(100 - 8, 1040 + 10 - 8));
}

}  // namespace
