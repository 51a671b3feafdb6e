// Forced into every file of the fuzz build that sees JUCE: a JUCE assertion that fails
// stops the run. One that fails is a reader handing JUCE what JUCE says it must never
// get (text that is not UTF-8, a range past the end), however well JUCE then copes.
#pragma once

#define JUCE_LOG_ASSERTIONS 1
#define JUCE_LOG_CURRENT_ASSERTION __builtin_trap();
