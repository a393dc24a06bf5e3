/*
 * Checks the binary copy of a skin's node tree from both sides: what the master writes and what it
 * accepts. XML text is opened, loaded with the log loader and written with WriteCompiledXML; a
 * copy is read back with OpenFileCompiledXML and the trees are compared through Dump. Where the
 * exact bytes matter, CopyBytes builds them by hand, so writer and reader cannot agree on a shared
 * mistake. Loading has to come before writing, since a tree that was not fully loaded is refused.
 * The rest covers damaged input, cost on large input and what a master keeps between opens.
 */
#include <chrono>
#include <ctime>

#include "XmlTestUtil.h"

namespace {

using namespace xmltest;

// The processor time the calling thread has used. Unlike the wall clock it
// does not grow while other processes share the machine's processors.
std::chrono::nanoseconds ThreadCpuTime()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// Compiles the XML text with the log loader.
void Compile(CXMLNodeDataMaster& master, const std::string& name, const std::string& xml)
{
    // A failed assertion returns from this helper alone; the calling test goes on with a master
    // that was not loaded.
    ASSERT_TRUE(OpenXmlText(master, name, xml));
    LoadLog(master);
}

TEST(CompiledXMLTest, CopyHasTheDocumentedLayout)
{
    CXMLNodeDataMaster master;
    Compile(master, "layout.xml",
            "<!DOCTYPE Skin [<!ENTITY e '<Size>5,6</Size>'>]>\n<Skin><Item name='n'>&e;<Size>1,2</Size></Item></Skin>");
    const CString path = TmpPath("layout.xml_");
    master.WriteCompiledXML(path);

    CopyBytes expected;
    // First the number of entities, then each name with its node tree. The document follows as an
    // unnamed node whose one child is Skin.
    expected.Int(1).Str(u"e").Node(u"e", u"", 1).Node(u"Size", u"5,6", 0);
    expected.Node(u"", u"", 1).Node(u"Skin", u"", 1);
    // Item is spelled out to show a node's fields in order: name, 16-bit attribute count, key and
    // value pairs, text, 32-bit child count.
    expected.Str(u"Item").Word(1).Str(u"name").Str(u"n").Str(u"").Int(2);
    // The use of &e; is stored as a reference by name and counts as one of Item's two children;
    // its Size is not written out a second time.
    expected.Include(u"e").Node(u"Size", u"1,2", 0);
    EXPECT_EQ(ReadFile(path), expected.Trailer().Get());
}

TEST(CompiledXMLTest, StoredCopyStillReads)
{
    // skin.xml_ was written from skin.xml; a copy written today is the same.
    CXMLNodeDataMaster master;
    ASSERT_TRUE(OpenSkin(master, "skin.xml"));
    LoadLog(master);
    master.WriteCompiledXML(TmpPath("stored.xml_"));
    // Compared byte for byte, so any change to the written format fails here until the stored
    // skin.xml_ is renewed with it.
    EXPECT_EQ(ReadFile(TmpPath("stored.xml_")), ReadFile(DataPath("skin.xml_")));

    CXMLNodeDataMaster stored;
    ASSERT_TRUE(stored.OpenFileCompiledXML(DataPath("skin.xml_")));
    // Reading is checked apart from writing: the stored copy must give the same tree as the XML it
    // came from.
    EXPECT_EQ(Dump(stored), Dump(master));
    CNodeData* common = nullptr;
    // Entities are kept in a map of their own beside the tree, so they are looked up there by
    // name.
    ASSERT_TRUE(stored.GetMapIncludeNode().Lookup(u"common", common));
    EXPECT_EQ(Dump(*common), "common(Size'3,4' Flag[on=1])");
}

TEST(CompiledXMLTest, RoundTripKeepsLongTextsAndAllFormsOfLengths)
{
    // 254 units take a one-byte length, 255 a 16-bit one; a 16-bit count of
    // 0xFFFF escapes to a 32-bit count; unmarked strings are 8-bit text.
    const std::u16string t254(254, u'a');
    const std::u16string t255(255, u'b');
    CopyBytes bytes;
    bytes.Int(0).Node(u"", u"", 3).Node(u"Size", t254, 0).Node(u"Text", t255, 0);
    // The count 0xFFFF announces a 32-bit count, here just 1, so the long form must be read even
    // where the short one would do. The value is a plain length byte 2 followed by two 8-bit
    // characters.
    bytes.Str(u"Flag").Word(0xFFFF).Int(1).Str(u"on").Byte(2).Byte('y').Byte(0xE9).Str(u"").Int(0);
    const CString path = TmpPath("lengths.xml_");
    WriteFile(path, bytes.Trailer().Get());

    CXMLNodeDataMaster master;
    ASSERT_TRUE(master.OpenFileCompiledXML(path));
    const auto& children = master.GetAryChildNodeData();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->GetText().Std(), t254);
    EXPECT_EQ(children[1]->GetText().Std(), t255);
    CString on;
    EXPECT_TRUE(children[2]->GetAttributeString(u"on", on));
    // The byte 0xE9 becomes the one code unit U+00E9.
    EXPECT_EQ(on.Std(), u"y\u00e9");

    master.WriteCompiledXML(TmpPath("lengths2.xml_"));
    CXMLNodeDataMaster again;
    ASSERT_TRUE(again.OpenFileCompiledXML(TmpPath("lengths2.xml_")));
    // Trees are compared, not bytes: the input used the long form for a count of 1, and a writer
    // is free to store the same tree in other forms.
    EXPECT_EQ(Dump(again), Dump(master));
}

TEST(CompiledXMLTest, RepeatedAttributeKeysKeepTheirPlaceAndTheLastValue)
{
    // A few pairs, and so many that a search per pair would take minutes.
    for (const int distinct : {3, 300000}) {
        CopyBytes bytes;
        // One pair more than there are distinct keys: the extra one repeats "b" at the end.
        bytes.Int(0).Node(u"", u"", 1).Str(u"Box").Word(0xFFFF).Int(distinct + 1);
        for (int i = 0; i < distinct; ++i) {
            std::u16string key;
            // Writes i in base 26 with the lowest digit first: 0 is "a", 1 is "b", 25 is "z", 26
            // is "ab". The test for an empty key lets 0 produce its one letter.
            for (int v = i; key.empty() || v; v /= 26)
                key.push_back(static_cast<char16_t>(u'a' + v % 26));
            bytes.Str(key).Str(u"first");
        }
        bytes.Str(u"b").Str(u"last").Str(u"").Int(0);
        const CString path = TmpPath("repeated.xml_");
        WriteFile(path, bytes.Trailer().Get());

        // About a second under the sanitizers; a search per pair, minutes.
        const auto start = ThreadCpuTime();
        CXMLNodeDataMaster master;
        ASSERT_TRUE(master.OpenFileCompiledXML(path)) << distinct;
        EXPECT_LT(ThreadCpuTime() - start, std::chrono::seconds(20)) << distinct;
        const CNodeData& box = *master.GetAryChildNodeData().at(0);
        ASSERT_EQ(box.GetAryAttribute().size(), static_cast<std::size_t>(distinct)) << distinct;
        // Key "b" came second and stays at index 1, but with the value of its last pair. Index 2
        // shows that its neighbour was neither moved nor changed.
        EXPECT_EQ(box.GetAryAttribute()[1], CNodeData::CAttribute(u"b", u"last")) << distinct;
        EXPECT_EQ(box.GetAryAttribute()[2].second, CString(u"first")) << distinct;
    }
}

TEST(CompiledXMLTest, DamagedCopiesAreRejected)
{
    // A valid small copy, from which the wrong trailer and cut short cases are made; those two
    // then differ from good input in one respect.
    const std::string good = CopyBytes().Int(0).Node(u"", u"", 1).Node(u"Size", u"1", 0).Trailer().Get();
    // Nests `levels` Items, each with one child, around a Size, so the tree is levels + 1 deep.
    auto deep = [](int levels) {
        CopyBytes bytes;
        bytes.Int(0);
        for (int i = 0; i < levels; ++i)
            bytes.Node(u"Item", u"", 1);
        return bytes.Node(u"Size", u"", 0).Trailer().Get();
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The trailer is kept right in all but the first and third case, so the reader has to find the
    // damage in the content. Cut short drops the trailer and five bytes more, the 4-byte child
    // count and the end of the text, then puts the trailer back. The huge counts promise far more
    // than the file holds. The string into the trailer claims a length of 4 with nothing but the
    // trailer left to read.
    const Case cases[] = {
        {"three bytes", "xml"},
        {"trailer only", "xml_"},
        {"wrong trailer", good.substr(0, good.size() - 4) + "xmL_"},
        {"cut short", good.substr(0, good.size() - 9) + "xml_"},
        {"huge child count", CopyBytes().Int(0).Node(u"", u"", 0x7FFFFFFF).Trailer().Get()},
        {"negative child count", CopyBytes().Int(0).Node(u"", u"", -1).Trailer().Get()},
        {"huge entity count", CopyBytes().Int(0x10000000).Node(u"", u"", 0).Trailer().Get()},
        {"huge attribute count",
         CopyBytes().Int(0).Str(u"").Word(0xFFFF).Int(0x7FFFFFFF).Str(u"").Int(0).Trailer().Get()},
        {"huge string",
         CopyBytes().Int(0).Byte(0xFF).Word(0xFFFE).Byte(0xFF).Word(0xFFFF).Int(0x7FFFFFFF).Trailer().Get()},
        {"string into the trailer", CopyBytes().Int(0).Byte(0xFF).Word(0xFFFE).Byte(4).Trailer().Get()},
        {"too deep", deep(300)},
    };
    for (const Case& c : cases) {
        const CString path = TmpPath("damaged.xml_");
        WriteFile(path, c.bytes);
        CXMLNodeDataMaster master;
        EXPECT_FALSE(master.OpenFileCompiledXML(path)) << c.what;
        // A refused copy must leave nothing half read: no open state, no children and no entities.
        EXPECT_FALSE(master.IsOpened()) << c.what;
        EXPECT_TRUE(master.GetAryChildNodeData().empty()) << c.what;
        EXPECT_EQ(master.GetMapIncludeNode().GetCount(), 0) << c.what;
    }
    // Depth up to the limit reads.
    WriteFile(TmpPath("deep.xml_"), deep(CXMLNodeDataMaster::kMaxCompiledDepth - 1));
    CXMLNodeDataMaster master;
    EXPECT_TRUE(master.OpenFileCompiledXML(TmpPath("deep.xml_")));
    // The master is open from the line before; a missing file must still be reported as a failure.
    EXPECT_FALSE(master.OpenFileCompiledXML(DataPath("missing.xml_")));
}

TEST(CompiledXMLTest, UncompiledTreeIsNotWrittenAndLeavesNoFile)
{
    const CString path = TmpPath("unwritable.xml_");
    struct Case {
        const char* what;
        std::string xml;
    };
    const Case cases[] = {
        {"never loaded", "<Skin><Size>1</Size></Skin>"},
        {"unknown element", "<Skin><Unknown/></Skin>"},
        {"container never loaded", "<Skin><Fail/><Item><Size>1</Size></Item></Skin>"},
    };
    for (const Case& c : cases) {
        CXMLNodeDataMaster master;
        ASSERT_TRUE(OpenXmlText(master, "unwritable.xml", c.xml));
        // Converted to std::string because comparing the two pointers would not compare the texts.
        // This case skips the loader, so its nodes stay as the parser left them.
        if (std::string(c.what) != "never loaded")
            LoadLog(master);
        // With an old file in place, its absence afterwards shows that a failed write also removes
        // what was there. A stale copy would otherwise be read as if it belonged to the skin.
        WriteFile(path, "an older copy");
        EXPECT_THROW(master.WriteCompiledXML(path), CArchiveException) << c.what;
        EXPECT_FALSE(FileExists(path)) << c.what;
    }

    // A path that cannot be made.
    CXMLNodeDataMaster master;
    // This tree is loaded and can be written, so the exception below comes from the path alone.
    Compile(master, "ok.xml", "<Skin/>");
    EXPECT_THROW(master.WriteCompiledXML(TmpPath("no/such/folder.xml_")), CArchiveException);
}

TEST(CompiledXMLTest, OpeningEmptiesTheMaster)
{
    CXMLNodeDataMaster master;
    ASSERT_TRUE(OpenSkin(master, "skin.xml"));
    LoadLog(master);
    master.WriteCompiledXML(TmpPath("reopen.xml_"));
    // Loading the skin set one replace string, which gives the next open something to clear.
    EXPECT_EQ(master.GetMapRelapceString().GetCount(), 1);

    // Replace strings set before an open are gone after it.
    ASSERT_TRUE(master.OpenFileXML(DataPath("skin.xml")));
    EXPECT_EQ(master.GetMapRelapceString().GetCount(), 0);
    EXPECT_EQ(master.GetMapIncludeNode().GetCount(), 0);
    // An XML open brings a map of default nodes; the compiled open below must take it away again.
    ASSERT_NE(master.GetMapDefaultNode(), nullptr);

    // A compiled copy leaves no document and no default nodes behind.
    ASSERT_TRUE(master.OpenFileCompiledXML(TmpPath("reopen.xml_")));
    EXPECT_TRUE(master.IsCompiledXML());
    EXPECT_EQ(master.GetMapDefaultNode(), nullptr);
    // Even an open that fails empties the master: the tree read from the copy is gone, not kept as
    // a fallback.
    EXPECT_FALSE(master.OpenFileXML(DataPath("missing.xml")));
    EXPECT_FALSE(master.IsOpened());
    EXPECT_TRUE(master.GetAryChildNodeData().empty());
}

}  // namespace
