// The skin reference, docs/skin.md, held to the loaders' element tables:
// every element that a loading class registers is documented in a section
// of that class, every element documented there is one the class reads, and
// every whole skin shown as an example creates a stage and compiles fully.
// Also the per-thread list of registered tables that the gathering uses.
//
// The reference tags each section with the class whose table it documents,
// in a comment line "<!-- loader: CZuItem -->"; an element belongs to the
// section when a row of a table headed "| Element |" names it in backquotes
// in its first cell. A class with several tables, or one documented in
// several places, may tag several sections.
//
// The tables are gathered so that no class added later escapes:
// - every table that a shared library of the process (the library itself,
//   a host's library) exports under the name the loader's contract gives
//   it, "<class>::s_XMLNodeFormatTable", read from the library's dynamic
//   symbol table, whether or not any object of the class was ever made (an
//   item class, a hook, a loader of nested elements);
// - every table registered on a fresh thread while it creates a stage from
//   each whole-skin example of the reference and from the sample skin:
//   this brings in the tables kept inside the library, which no symbol
//   names (the loaders of elements whose objects come later). A new table
//   of that kind is found once an example in its section uses it.
#include <gtest/gtest.h>

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "item/ZuItem.h"
#include "platform/afx/TypeName.h"
#include "tests/stage/StageTestSupport.h"

using namespace stagetest;

namespace {

const std::string kReference = std::string(ZU_SOURCE_DIR) + "/docs/skin.md";
const std::string kSampleSkin = std::string(ZU_SOURCE_DIR) + "/samples/skin/demo.xml";
constexpr std::string_view kTableSuffix = "::s_XMLNodeFormatTable";
constexpr std::string_view kAnonymous = "(anonymous namespace)::";

// Class name to the element names of its tables.
using Elements = std::map<std::string, std::set<std::string>>;

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A class name as the reference writes it: without "(anonymous namespace)::".
std::string ReferenceName(std::string name)
{
    for (std::size_t at; (at = name.find(kAnonymous)) != std::string::npos;)
        name.erase(at, kAnonymous.size());
    return name;
}

void AddTable(Elements& out, const std::string& className, const CXMLLoad::NODEFORMAT* table)
{
    std::set<std::string>& names = out[ReferenceName(className)];
    for (const CXMLLoad::NODEFORMAT* row = table; row->name; ++row)
        names.insert(CString(row->name).ToUtf8());
}

std::string Demangle(const char* symbol)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(symbol, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? name.get() : std::string();
}

// The mangled names of the data objects that the ELF file defines in its
// dynamic symbol table.
std::vector<std::string> DefinedDynamicObjects(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    auto read = [&file](std::uint64_t offset, void* to, std::size_t size) {
        file.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(file.read(static_cast<char*>(to), static_cast<std::streamsize>(size)));
    };
    Elf64_Ehdr header{};
    std::vector<std::string> names;
    if (!read(0, &header, sizeof header) || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_shentsize != sizeof(Elf64_Shdr))
        return names;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!read(header.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr)))
        return names;
    for (const Elf64_Shdr& section : sections) {
        if (section.sh_type != SHT_DYNSYM || section.sh_link >= sections.size())
            continue;
        std::vector<Elf64_Sym> symbols(section.sh_size / sizeof(Elf64_Sym));
        std::string strings(sections[section.sh_link].sh_size, '\0');
        if (!read(section.sh_offset, symbols.data(), symbols.size() * sizeof(Elf64_Sym)) ||
            !read(sections[section.sh_link].sh_offset, strings.data(), strings.size()))
            return names;
        for (const Elf64_Sym& symbol : symbols)
            if (symbol.st_shndx != SHN_UNDEF && ELF64_ST_TYPE(symbol.st_info) == STT_OBJECT &&
                symbol.st_name < strings.size())
                names.emplace_back(strings.c_str() + symbol.st_name);
    }
    return names;
}

// The files of the shared objects loaded into the process, the program
// itself left out (its own classes are the tests').
std::vector<std::string> LoadedLibraries()
{
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &paths);
    return paths;
}

// Every "<class>::s_XMLNodeFormatTable" that a loaded library defines. The
// table is reached through the symbol as the process resolves it, which is
// the program's copy when the program refers to it.
Elements ExportedTables()
{
    Elements out;
    for (const std::string& library : LoadedLibraries()) {
        for (const std::string& symbol : DefinedDynamicObjects(library)) {
            const std::string name = Demangle(symbol.c_str());
            if (name.size() <= kTableSuffix.size() || !name.ends_with(kTableSuffix))
                continue;
            const auto* table = static_cast<const CXMLLoad::NODEFORMAT*>(dlsym(RTLD_DEFAULT, symbol.c_str()));
            EXPECT_NE(table, nullptr) << name;
            if (table)
                AddTable(out, name.substr(0, name.size() - kTableSuffix.size()), table);
        }
    }
    return out;
}

// ---- The reference ----------------------------------------------------------

struct Reference {
    Elements elements;               // by the class of the section
    std::vector<std::string> skins;  // the examples that are whole skins
};

std::string Trim(const std::string& s)
{
    const std::size_t first = s.find_first_not_of(" \t");
    const std::size_t last = s.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// The first cell of a table row, without its bars.
std::string FirstCell(const std::string& line)
{
    const std::size_t end = line.find('|', 1);
    return Trim(line.substr(1, end == std::string::npos ? std::string::npos : end - 1));
}

Reference ReadReference(const std::string& text)
{
    static const std::string kTag = "<!-- loader: ";
    Reference reference;
    std::istringstream lines(text);
    std::string line;
    std::string loader;
    bool inElementTable = false;
    bool inFence = false;
    std::string fence;
    while (std::getline(lines, line)) {
        if (line.starts_with("```")) {
            if (inFence && fence.find("<ZuStage") != std::string::npos)
                reference.skins.push_back(fence);
            inFence = !inFence;
            fence.clear();
            continue;
        }
        if (inFence) {
            fence += line + "\n";
            continue;
        }
        if (line.starts_with(kTag) && line.ends_with(" -->")) {
            loader = line.substr(kTag.size(), line.size() - kTag.size() - 4);
            continue;
        }
        if (!line.starts_with("|")) {
            inElementTable = false;
            continue;
        }
        const std::string cell = FirstCell(line);
        if (cell == "Element") {
            inElementTable = true;
            continue;
        }
        if (!inElementTable || cell.size() < 3 || cell.front() != '`' || cell.back() != '`')
            continue;
        EXPECT_FALSE(loader.empty()) << "an element table before any loader tag: " << line;
        reference.elements[loader].insert(cell.substr(1, cell.size() - 2));
    }
    return reference;
}

// ---- Stages from skins on a fresh thread -------------------------------------

struct Loads {
    std::vector<CXMLLoad::RegisteredFormat> registered;
    std::vector<std::string> failures;  // one message per skin that failed
};

// Creates and destroys a stage from each skin on a thread of its own, whose
// registry starts empty, so that the tables of other tests' classes are not
// seen. A skin fails when the stage is not created or its compiled copy,
// written at Destroy only when every node compiled, is not there.
Loads LoadOnFreshThread(const std::vector<std::string>& skins, const std::string& folder)
{
    Loads loads;
    std::thread([&] {
        CHostWindow host(480, 360);
        for (std::size_t i = 0; i < skins.size(); ++i) {
            const std::string path = folder + "skin" + std::to_string(i) + ".xml";
            const CString skin = WriteFile(path, skins[i]);
            CZuStage stage;
            if (!stage.Create(host.hwnd, skin, CString::FromUtf8(folder), true)) {
                loads.failures.push_back("no stage from:\n" + skins[i]);
                continue;
            }
            const CString copy = stage.GetCompiledXMLPath();
            stage.Destroy();
            if (!Exists(copy))
                loads.failures.push_back("no compiled copy (a node did not compile) of:\n" + skins[i]);
        }
        loads.registered = CXMLLoad::GetRegisteredFormats();
    }).join();
    return loads;
}

// Two loaders, the second derived from the first, each with a table.
struct CFirstLoader : CXMLLoad {
    CFirstLoader() { AddFormat(s_XMLNodeFormatTable, typeid(CFirstLoader)); }
    bool OnXMLLoad_A(CNodeData&) { return true; }
    static const NODEFORMAT s_XMLNodeFormatTable[];
};
const CXMLLoad::NODEFORMAT CFirstLoader::s_XMLNodeFormatTable[] = {
    {u"A", Handler<&CFirstLoader::OnXMLLoad_A>, kindValue, {}},
    {},
};
struct CSecondLoader : CFirstLoader {
    CSecondLoader() { AddFormat(s_XMLNodeFormatTable, typeid(CSecondLoader)); }
    static const NODEFORMAT s_XMLNodeFormatTable[];
};
const CXMLLoad::NODEFORMAT CSecondLoader::s_XMLNodeFormatTable[] = {
    {u"B", Handler<&CFirstLoader::OnXMLLoad_A>, kindValue, {}},
    {},
};

using Registered = std::vector<std::pair<const CXMLLoad::NODEFORMAT*, const std::type_info*>>;

Registered RegisteredHere()
{
    Registered out;
    for (const CXMLLoad::RegisteredFormat& format : CXMLLoad::GetRegisteredFormats())
        out.emplace_back(format.table, format.type);
    return out;
}

TEST(RegisteredFormats, ListTheTablesOfTheCallingThreadOnceEachInTheOrderTheyCame)
{
    Registered before, after, elsewhere;
    std::thread([&] {
        before = RegisteredHere();
        CSecondLoader second;
        CFirstLoader first;
        CSecondLoader again;
        after = RegisteredHere();
    }).join();
    std::thread([&] { elsewhere = RegisteredHere(); }).join();

    EXPECT_TRUE(before.empty()) << "a new thread starts with no tables";
    EXPECT_EQ(after, (Registered{{CFirstLoader::s_XMLNodeFormatTable, &typeid(CFirstLoader)},
                                 {CSecondLoader::s_XMLNodeFormatTable, &typeid(CSecondLoader)}}))
        << "the base's table first, as the constructors register; each once";
    EXPECT_TRUE(elsewhere.empty()) << "another thread's tables are not seen";
}

struct SkinReference : ::testing::Test {
    void SetUp() override
    {
        const std::string text = ReadText(kReference);
        ASSERT_FALSE(text.empty()) << "no reference at " << kReference;
        reference = ReadReference(text);
        std::vector<std::string> skins = reference.skins;
        skins.push_back(ReadText(kSampleSkin));
        loads = LoadOnFreshThread(skins, TestFolder());
        tables = ExportedTables();
        for (const CXMLLoad::RegisteredFormat& format : loads.registered)
            AddTable(tables, GetTypeClassName(*format.type).ToUtf8(), format.table);
    }

    Reference reference;
    Loads loads;
    Elements tables;  // every loader's elements, by class
};

TEST_F(SkinReference, DocumentsEveryElementOfEveryLoader)
{
    ASSERT_TRUE(tables.contains("CZuStage") && tables.contains("CZuItem")) << "the library's tables are found";
    for (const auto& [className, names] : tables) {
        const auto documented = reference.elements.find(className);
        for (const std::string& name : names)
            EXPECT_TRUE(documented != reference.elements.end() && documented->second.contains(name))
                << "docs/skin.md does not document the element \"" << name << "\" of " << className
                << ": add a row \"| `" << name << "` |\" to an Element table under \"<!-- loader: " << className
                << " -->\"";
    }
}

TEST_F(SkinReference, DocumentsOnlyElementsThatTheirLoaderReads)
{
    for (const auto& [className, names] : reference.elements) {
        const auto known = tables.find(className);
        EXPECT_NE(known, tables.end()) << "docs/skin.md documents " << className
                                       << ", which registers no table (or no example uses it)";
        if (known == tables.end())
            continue;
        for (const std::string& name : names)
            EXPECT_TRUE(known->second.contains(name))
                << "docs/skin.md documents \"" << name << "\" under " << className << ", whose tables lack it";
    }
}

TEST_F(SkinReference, EveryWholeSkinExampleMakesAStageAndCompiles)
{
    EXPECT_GE(reference.skins.size(), 1u) << "examples with a ZuStage root are found";
    for (const std::string& failure : loads.failures)
        ADD_FAILURE() << failure;
}

}  // namespace
