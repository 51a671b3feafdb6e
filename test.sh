#!/usr/bin/env bash
# Builds everything and runs every test: unit and window tests, the whole
# suite under ThreadSanitizer and under AddressSanitizer, the end-to-end run
# of the real editor, the plug-ins in JUCE's host and in Debian's, the
# installation and its Debian package, and the fuzzers.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

jobs=$(nproc)
# Our own code builds without a warning; -Werror keeps it so (JUCE itself is built without it).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZK7_WERROR=ON
cmake --build build -j "$jobs"

# Tests never see the user's real documents: each test gets its own HOME.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build --output-on-failure -j "$jobs"

# The whole suite under ThreadSanitizer: the message thread, the MIDI input
# thread and the virtual instrument's thread meet in most of these tests.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZK7_SANITIZE_THREAD=ON -DZK7_BENCH=OFF -DZK7_PLUGIN=OFF -DZK7_WERROR=ON
cmake --build build-tsan -j "$jobs" --target zk7tests
# Each test in its own process as above; a race report ends its test with a failure.
# One process more than cores: these tests spend much of their time waiting on timers.
# memmem is not intercepted: the wrapper checks the whole rest of a bank on every
# call, not just the bytes searched, which made indexing a bank twenty times slower.
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:intercept_memmem=0 ctest --test-dir build-tsan -E "^(e2e|tools|install)\." --output-on-failure -j "$((jobs + 1))"

# Everything again under AddressSanitizer and UBSan: the hostile-input and
# fuzz tests are what this build is for, and every other test rides along.
# LeakSanitizer is on: the whole suite runs in one process and ends without a leak.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZK7_SANITIZE=ON -DZK7_BENCH=OFF -DZK7_PLUGIN=OFF -DZK7_WERROR=ON
cmake --build build-asan -j "$jobs" --target zk7tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 build-asan/bin/zk7tests

# The readers of untrusted data under libFuzzer, for a minute each, starting from the
# kept corpus (a file of each kind the program reads, and every input that once found a
# fault); what they find new goes to the build folder, never into the sources. zk7fuzz
# takes the readers without JUCE, zk7fuzzfiles those built on juce_core.
cmake -S tests/fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DZK7_WERROR=ON
cmake --build build-fuzz -j "$jobs"
mkdir -p build-fuzz/corpus/formats build-fuzz/corpus/files
build-fuzz/zk7fuzz -seed=1 -max_total_time=60 -max_len=20000 build-fuzz/corpus/formats tests/fuzz/corpus/formats
build-fuzz/zk7fuzzfiles -seed=1 -max_total_time=60 -max_len=20000 -dict=tests/fuzz/files.dict build-fuzz/corpus/files tests/fuzz/corpus/files
