#pragma once

#include "widgets/ZK7LookAndFeel.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** Runs the benchmarks with JUCE and the default look set up, and HOME in a
    temporary folder: benches that build an arrangement state write library
    files, which must stay out of the real documents. */
inline int runBenchmarksInTemporaryHome (int argc, char** argv)
{
    const auto home = juce::File::createTempFile ("zk7bench-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    {
        juce::ScopedJuceInitialiser_GUI juce;
        ScopedDefaultLook look;
        benchmark::Initialize (&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    home.deleteRecursively();
    return 0;
}
