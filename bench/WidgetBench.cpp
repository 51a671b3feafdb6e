// Painting the program grid over a whole bank while scrolling.
#include "browse/ProgramBrowser.h"
#include "library/LibraryFiles.h"
#include "comms/ObjectStore.h"
#include "model/ObjectType.h"
#include "resources/FactoryBanks.h"
#include "widgets/ProgramGrid.h"

#include "bench/BenchMain.h"

namespace
{
void BM_PaintProgramGrid (benchmark::State& state)
{
    const auto factory = factoryBank (typeProgram);
    BankIndex bank;
    bank.build (typeProgram, Bytes (factory.data, factory.data + factory.size), 8191);

    ProgramGrid grid (&bank);
    grid.setSize (800, 43 * 14);
    grid.loadIds (BankIndex::LIST_ALL, 0);   // all 8192 IDs, empty ones included
    juce::Image canvas (juce::Image::ARGB, grid.getWidth(), grid.getHeight(), true);

    int top = 0;
    for (auto _ : state)
    {
        grid.scrollTo (top = (top + 97) % 8192);
        juce::Graphics g (canvas);
        grid.paintEntireComponent (g, false);
    }
    state.counters["rows"] = grid.getRowCount();
}
BENCHMARK (BM_PaintProgramGrid)->Unit (benchmark::kMicrosecond);

/** Switching the browser's category, bank or search text relists the whole program bank. */
void BM_BrowserRelist (benchmark::State& state)
{
    ArrangementProcessor processor (nullptr, std::make_unique<ObjectStore> (library::folder()));
    ProgramBrowser browser (processor);
    int step = 0;
    for (auto _ : state)
    {
        switch (step++ % 4)
        {
            case 0: browser.setListMode (1 + step % 14, true); break;
            case 1: browser.setListMode (ProgramBrowser::ALL, false); break;
            case 2: browser.setSearchText (step % 8 == 2 ? "gra" : "pad"); break;
            default: browser.setSearchText ({}); break;
        }
        benchmark::DoNotOptimize (browser.getGrid().getRowCount());
    }
}
BENCHMARK (BM_BrowserRelist)->Unit (benchmark::kMicrosecond);
}

int main (int argc, char** argv)
{
    return runBenchmarksInTemporaryHome (argc, argv);
}
