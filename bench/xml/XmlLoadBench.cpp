// Skin loading against libxml2's own parse. A generated skin of 100,000
// elements (nested containers with attributes, entity references and
// default nodes) is timed four ways:
//   ParseOnly     libxml2 parses the file (with the DOM layer's options);
//   OpenXmlLoad   OpenFileXML and a full XMLLoad into loaders with tables;
//   WriteCompiled WriteCompiledXML of the loaded tree;
//   OpenCopyLoad  OpenFileCompiledXML and the same load.
// Teardown is not timed. The targets: OpenCopyLoad at most a third of
// ParseOnly, OpenXmlLoad at most twice ParseOnly.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "xml/All.h"

namespace {

constexpr int kElements = 100000;
constexpr int kChildrenPerPanel = 3;

// The options of the DOM layer's parse.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_DTDLOAD | XML_PARSE_COMPACT;

struct Files {
    std::filesystem::path folder;
    std::string xml;
    std::string copy;
};

const Files& BenchFiles()
{
    static const Files files = [] {
        Files f;
        char pattern[] = "/tmp/zu_bench_xml_XXXXXX";
        f.folder = ::mkdtemp(pattern) ? pattern : std::filesystem::temp_directory_path().string();
        f.xml = (f.folder / "skin.xml").string();
        f.copy = (f.folder / "skin.xml_").string();
        return f;
    }();
    return files;
}

// Writes the skin; returns the number of elements in the file. Each panel
// is an item with properties, a font, three child items, one entity
// reference and one default node: 22 elements.
int WriteSkin(const std::string& path)
{
    std::ofstream out(path, std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE Stage [\n"
           "  <!ENTITY look \"<Text>panel</Text><Color r='10' g='20' b='30'/>\">\n"
           "]>\n"
           "<Stage>\n"
           "  <Define_DefaultNode name=\"button\"><Position>1,2</Position><Size>10,20</Size>"
           "<Text>OK</Text></Define_DefaultNode>\n";
    int elements = 2;  // Stage, and Define_DefaultNode
    for (int panel = 0; elements < kElements; ++panel) {
        out << "  <Item name=\"panel" << panel << "\" class=\"Plain\" rect=\"0,0," << panel % 800 << ",600\">\n"
            << "    <Position>" << panel << "," << panel * 2 << "</Position>\n"
            << "    <Size>" << 100 + panel % 50 << ",80</Size>\n"
            << "    <Visible>1</Visible>\n"
            << "    <Font face=\"Sans\" height=\"12\"><Color r=\"1\" g=\"2\" b=\"3\"/></Font>\n"
            << "    &look;\n";
        elements += 6;
        for (int child = 0; child < kChildrenPerPanel; ++child) {
            out << "    <Item name=\"c" << panel << "_" << child << "\" class=\"Button\">"
                << "<Position>" << child * 30 << ",4</Position><Size>" << child * 10 << ",24</Size>"
                << "<Text>Label " << child << "</Text><Visible>1</Visible></Item>\n";
            elements += 5;
        }
        out << "    <DefaultNode refer=\"button\"/>\n"
            << "  </Item>\n";
        elements += 1;
    }
    out << "</Stage>\n";
    return elements;
}

// An item-like loader: containers make a child loader for their content,
// as items make child items.
class CBenchLoader : public CXMLLoad {
public:
    CBenchLoader() { AddFormat(s_XMLNodeFormatTable, typeid(CBenchLoader)); }

    bool OnXMLLoad_Item(CNodeData& node);
    bool OnXMLLoad_Stage(CNodeData& node) { return XMLLoad(node); }
    bool OnXMLLoad_Pair(CNodeData& node)
    {
        int a = 0, b = 0;
        m_sum += node.GetNumber(a, b) ? a + b : 0;
        return true;
    }
    bool OnXMLLoad_Number(CNodeData& node)
    {
        int a = 0;
        m_sum += node.GetNumber(a) ? a : 0;
        return true;
    }
    bool OnXMLLoad_Text(CNodeData& node)
    {
        m_sum += node.GetText().GetLength();
        return true;
    }
    bool OnXMLLoad_Font(CNodeData& node)
    {
        int height = 0;
        node.GetAttributeNumber(u"height", height);
        m_sum += height;
        return XMLLoad(node);
    }
    bool OnXMLLoad_Color(CNodeData& node)
    {
        int r = 0;
        node.GetAttributeNumber(u"r", r);
        m_sum += r;
        return true;
    }

    static const NODEFORMAT s_XMLNodeFormatTable[];

    class CBenchItem;
    std::vector<std::unique_ptr<CBenchLoader>> m_children;
    long long m_sum = 0;
};

// A derived class with a table of its own: dispatch looks through two.
class CBenchLoader::CBenchItem : public CBenchLoader {
public:
    CBenchItem() { AddFormat(s_XMLNodeFormatTable, typeid(CBenchItem)); }
    static const NODEFORMAT s_XMLNodeFormatTable[];
};

bool CBenchLoader::OnXMLLoad_Item(CNodeData& node)
{
    auto child = std::make_unique<CBenchItem>();
    CString name;
    node.GetAttributeString(u"name", name);
    const bool loaded = child->XMLLoad(node);
    m_children.push_back(std::move(child));
    return loaded;
}

const CXMLLoad::NODEFORMAT CBenchLoader::s_XMLNodeFormatTable[] = {
    {u"Stage", Handler<&CBenchLoader::OnXMLLoad_Stage>, kindContainer, {}},
    {u"Item", Handler<&CBenchLoader::OnXMLLoad_Item>, kindContainer, {u"name", u"class", u"rect"}},
    {u"Position", Handler<&CBenchLoader::OnXMLLoad_Pair>, kindValue, {}},
    {u"Size", Handler<&CBenchLoader::OnXMLLoad_Pair>, kindValue, {}},
    {u"Text", Handler<&CBenchLoader::OnXMLLoad_Text>, kindValue, {}},
    {u"Font", Handler<&CBenchLoader::OnXMLLoad_Font>, kindContainer, {u"face", u"height"}},
    {u"Color", Handler<&CBenchLoader::OnXMLLoad_Color>, kindAttributes, {u"r", u"g", u"b"}},
    {},
};

const CXMLLoad::NODEFORMAT CBenchLoader::CBenchItem::s_XMLNodeFormatTable[] = {
    {u"Visible", Handler<&CBenchItem::OnXMLLoad_Number>, kindValue, {}},
    {},
};

void Prepare()
{
    static const bool prepared = [] {
        const Files& f = BenchFiles();
        const int elements = WriteSkin(f.xml);
        CXMLNodeDataMaster master;
        CBenchLoader loader;
        if (!master.OpenFileXML(CString::FromUtf8(f.xml)) || !loader.XMLLoad(master)) {
            std::fprintf(stderr, "the generated skin does not load\n");
            std::exit(1);
        }
        master.WriteCompiledXML(CString::FromUtf8(f.copy));
        std::printf("skin: %d elements, %ju bytes of XML, %ju bytes of compiled copy\n", elements,
                    static_cast<std::uintmax_t>(std::filesystem::file_size(f.xml)),
                    static_cast<std::uintmax_t>(std::filesystem::file_size(f.copy)));
        return true;
    }();
    (void)prepared;
}

void ParseOnly(benchmark::State& state)
{
    Prepare();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadFile(BenchFiles().xml.c_str(), nullptr, kParseOptions);
        state.PauseTiming();
        if (!doc)
            state.SkipWithError("libxml2 failed to parse");
        xmlFreeDoc(doc);
        state.ResumeTiming();
    }
}

void LoadTimed(benchmark::State& state, bool fromCopy)
{
    Prepare();
    const CString path = CString::FromUtf8(fromCopy ? BenchFiles().copy : BenchFiles().xml);
    for (auto _ : state) {
        auto master = std::make_unique<CXMLNodeDataMaster>();
        auto loader = std::make_unique<CBenchLoader>();
        const bool opened = fromCopy ? master->OpenFileCompiledXML(path) : master->OpenFileXML(path);
        if (!opened || !loader->XMLLoad(*master))
            state.SkipWithError("the skin did not load");
        state.PauseTiming();
        loader.reset();
        master.reset();
        state.ResumeTiming();
    }
}

void OpenXmlLoad(benchmark::State& state)
{
    LoadTimed(state, false);
}

void OpenCopyLoad(benchmark::State& state)
{
    LoadTimed(state, true);
}

void WriteCompiled(benchmark::State& state)
{
    Prepare();
    CXMLNodeDataMaster master;
    CBenchLoader loader;
    master.OpenFileXML(CString::FromUtf8(BenchFiles().xml));
    loader.XMLLoad(master);
    const CString path = CString::FromUtf8((BenchFiles().folder / "written.xml_").string());
    for (auto _ : state)
        master.WriteCompiledXML(path);
}

// The machine's other work swings single runs: each benchmark is repeated,
// the repetitions of all four are interleaved at random so that they share
// the machine's ups and downs, and the fastest repetition of each (the
// least disturbed) is what the ratios use.
double Fastest(const std::vector<double>& v)
{
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

void Configure(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);
    b->ComputeStatistics("min", Fastest);
}

BENCHMARK(ParseOnly)->Apply(Configure);
BENCHMARK(OpenXmlLoad)->Apply(Configure);
BENCHMARK(WriteCompiled)->Apply(Configure);
BENCHMARK(OpenCopyLoad)->Apply(Configure);

// Prints as usual and keeps each benchmark's time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                m_ms[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void PrintRatios() const
    {
        const auto time = [this](const char* name) {
            const auto it = m_ms.find(name);
            return it == m_ms.end() ? 0.0 : it->second;
        };
        const double parse = time("ParseOnly");
        if (parse <= 0 || time("OpenXmlLoad") <= 0 || time("OpenCopyLoad") <= 0)
            return;
        std::printf(
            "\nfastest of 10: ParseOnly %.1f ms, OpenXmlLoad %.1f ms, WriteCompiled %.1f ms, OpenCopyLoad %.1f ms\n",
            parse, time("OpenXmlLoad"), time("WriteCompiled"), time("OpenCopyLoad"));
        std::printf("OpenCopyLoad / ParseOnly = %.2f (target at most 0.33)\n", time("OpenCopyLoad") / parse);
        std::printf("OpenXmlLoad / ParseOnly = %.2f (target at most 2.00)\n", time("OpenXmlLoad") / parse);
    }

private:
    std::map<std::string, double> m_ms;
};

}  // namespace

int main(int argc, char** argv)
{
    xmlInitParser();
    // Interleaving is on unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    std::filesystem::remove_all(BenchFiles().folder);
    return 0;
}
