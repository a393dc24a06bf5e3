// The stage over a generated skin of 5,000 items (50 panels of 99 items,
// each item with a rectangle and a command on "Click"), timed three ways:
//   CreateFromXml   Create reading the skin's XML (Destroy not timed);
//   CreateFromCopy  Create reading the skin's compiled copy;
//   ClickToHost     from the button-up message of a click on an item to
//                   the host observer's OnCommand.
// The targets: CreateFromCopy at most half of CreateFromXml; a click
// reaches the host in under 20 us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Zu.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPanels = 50;
constexpr int kItemsPerPanel = 99;
constexpr int kColumns = 10;  // panels a row
constexpr int kPanelWidth = 128;
constexpr int kPanelHeight = 144;
constexpr int kItemColumns = 11;  // items a panel row
constexpr int kItemWidth = 11;
constexpr int kItemHeight = 16;
constexpr int kHostWidth = kColumns * kPanelWidth;
constexpr int kHostHeight = (kPanels / kColumns) * kPanelHeight;
// The clicked item: the last item of the last panel, so the hit test walks
// the whole width of the tree.
const char* const kClickedItem = "i49_98";

// The skin and its compiled copy, in a folder of their own that goes at exit.
class CBenchFolder {
public:
    CBenchFolder()
    {
        char pattern[] = "/tmp/zu_bench_stage_XXXXXX";
        m_folder = ::mkdtemp(pattern) ? std::filesystem::path(pattern) : std::filesystem::temp_directory_path();
    }
    ~CBenchFolder() { std::filesystem::remove_all(m_folder); }
    CBenchFolder(const CBenchFolder&) = delete;
    CBenchFolder& operator=(const CBenchFolder&) = delete;

    std::string Xml() const { return (m_folder / "skin.xml").string(); }
    std::string Copy() const { return Xml() + "_"; }

private:
    std::filesystem::path m_folder;
};

const CBenchFolder& Folder()
{
    static const CBenchFolder folder;
    return folder;
}

// The skin; returns the number of items in it, the base item included.
int WriteSkin(const std::string& path)
{
    std::ofstream out(path, std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZuStage>\n<BaseItem name=\"Main\">\n";
    int items = 1;
    for (int p = 0; p < kPanels; ++p) {
        const int px = (p % kColumns) * kPanelWidth, py = (p / kColumns) * kPanelHeight;
        out << "<Item classname=\"CZuItemPlain\" name=\"p" << p << "\"><Rect>" << px << "," << py << ","
            << px + kPanelWidth << "," << py + kPanelHeight << "</Rect>\n";
        ++items;
        for (int i = 0; i < kItemsPerPanel; ++i) {
            const int x = (i % kItemColumns) * kItemWidth, y = (i / kItemColumns) * kItemHeight;
            out << " <Item classname=\"CZuItemPlain\" name=\"i" << p << "_" << i << "\"><Rect>" << x << "," << y << ","
                << x + kItemWidth << "," << y + kItemHeight << "</Rect>"
                << "<Command name=\"Click\" kind=\"Bench\" command=\"Click\" paramA=\"%ItemName%\"/></Item>\n";
            ++items;
        }
        out << "</Item>\n";
    }
    out << "</BaseItem>\n</ZuStage>\n";
    return items;
}

// The host window, made once on the bench's thread.
HWND Host()
{
    static const HWND host = [] {
        WNDCLASSEXW wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"ZuStageBenchHost";
        RegisterClassExW(&wc);
        return CreateWindowExW(0, wc.lpszClassName, u"bench", WS_POPUP | WS_VISIBLE, 0, 0, kHostWidth, kHostHeight,
                               nullptr, nullptr, nullptr, nullptr);
    }();
    return host;
}

int CountItems(const CZuStage& stage)
{
    CItemPtrArray items;
    stage.SearchItem(items, CString(), CString());
    return static_cast<int>(items.GetSize());
}

void Prepare()
{
    static const bool prepared = [] {
        CClock::UseManual();
        const std::string xml = Folder().Xml(), copy = Folder().Copy();
        const int items = WriteSkin(xml);
        // The first Create reads the XML; Destroy writes the copy.
        CZuStage stage;
        if (!stage.Create(Host(), CString::FromUtf8(xml), CString(), true) || CountItems(stage) != items) {
            std::fprintf(stderr, "the generated skin does not load (%d items of %d)\n", CountItems(stage), items);
            std::exit(1);
        }
        stage.Destroy();
        if (!std::filesystem::exists(copy)) {
            std::fprintf(stderr, "no compiled copy was written\n");
            std::exit(1);
        }
        std::printf("skin: %d items, %ju bytes of XML, %ju bytes of compiled copy\n", items,
                    static_cast<std::uintmax_t>(std::filesystem::file_size(xml)),
                    static_cast<std::uintmax_t>(std::filesystem::file_size(copy)));
        return true;
    }();
    (void)prepared;
}

void CreateTimed(benchmark::State& state, bool fromCopy)
{
    Prepare();
    const CString path = CString::FromUtf8(Folder().Xml());
    for (auto _ : state) {
        CZuStage stage;
        if (!stage.Create(Host(), path, CString(), fromCopy))
            state.SkipWithError("the skin did not load");
        state.PauseTiming();
        const bool readCopy = stage.GetXMLNodeDataMaster()->GetOpendXmlPath() != path;
        if (readCopy != fromCopy)
            state.SkipWithError("the wrong file was read");
        stage.Destroy();
        CThreadLoop::RunUntilIdle();
        state.ResumeTiming();
    }
}

void CreateFromXml(benchmark::State& state)
{
    CreateTimed(state, false);
}

void CreateFromCopy(benchmark::State& state)
{
    CreateTimed(state, true);
}

// Notes when the command arrives.
class CTimingObserver : public CZuCommandObserver {
public:
    Clock::time_point arrived;
    int count = 0;
    void OnCommand(const CZuCommand&) override
    {
        arrived = Clock::now();
        ++count;
    }
};

void ClickToHost(benchmark::State& state)
{
    Prepare();
    CZuStage stage;
    CTimingObserver observer;
    stage.GetCommandObservable().AddObserver(&observer);
    if (!stage.Create(Host(), CString::FromUtf8(Folder().Xml()), CString(), true)) {
        state.SkipWithError("the skin did not load");
        return;
    }
    CThreadLoop::RunUntilIdle();
    CItemsWnd* wnd = stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN);
    CItem* item = stage.SearchItem(CString::FromUtf8(kClickedItem), CString());
    const CPoint at = wnd->CalcScalePoint(item->GetRectBaseScale().CenterPoint(), 0);
    const HWND hwnd = wnd->GetSafeHwnd();
    for (auto _ : state) {
        // Apart from the last click, so the press is no double click.
        CThreadLoop::AdvanceTime(1000);
        InjectMouse(hwnd, WM_LBUTTONDOWN, at.x, at.y);
        const int before = observer.count;
        const Clock::time_point sent = Clock::now();
        InjectMouse(hwnd, WM_LBUTTONUP, at.x, at.y);
        if (observer.count != before + 1) {
            state.SkipWithError("the click sent no command to the host");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(observer.arrived - sent).count());
        CThreadLoop::RunUntilIdle();
    }
}

// Each benchmark runs ten times; the summary takes the fastest run of each,
// the one the machine's other work disturbed least.
void Configure(benchmark::internal::Benchmark* b)
{
    b->Repetitions(10)->ReportAggregatesOnly(true);
    b->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); });
}

BENCHMARK(CreateFromXml)->Apply(Configure)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CreateFromCopy)->Apply(Configure)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ClickToHost)->Apply(Configure)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(2000);

// The console's report, then the figures against their targets.
class CSummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Aggregate || run.aggregate_name != "min")
                continue;
            const std::string& name = run.run_name.function_name;
            double* slot = name == "CreateFromXml"    ? &m_xmlMs
                           : name == "CreateFromCopy" ? &m_copyMs
                           : name == "ClickToHost"    ? &m_clickUs
                                                      : nullptr;
            if (slot)
                *slot = run.GetAdjustedRealTime();
        }
    }

    void PrintSummary() const
    {
        if (m_xmlMs <= 0 || m_copyMs <= 0 || m_clickUs <= 0)
            return;
        std::printf("\nfastest of 10: CreateFromXml %.1f ms, CreateFromCopy %.1f ms, ClickToHost %.2f us\n", m_xmlMs,
                    m_copyMs, m_clickUs);
        std::printf("CreateFromCopy / CreateFromXml = %.2f (target at most 0.50)\n", m_copyMs / m_xmlMs);
        std::printf("ClickToHost = %.2f us (target under 20 us)\n", m_clickUs);
    }

private:
    double m_xmlMs = 0, m_copyMs = 0, m_clickUs = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
