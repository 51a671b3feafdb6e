/*
 * Runs the editor as a desktop JUCE application and allows several copies at once. It holds the
 * look, the main window and a quit-signal watcher, created in initialise and destroyed in
 * shutdown. A system quit goes to the window's askToQuit when a window exists, and otherwise quits
 * at once.
 */
#pragma once

#include "app/MainWindow.h"
#include "widgets/ZK7LookAndFeel.h"

/** Start-up and quit of the editor as a desktop program. */
class ZK7Application : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Velmoran ZK7"; }
    const juce::String getApplicationVersion() override { return "1.0.9"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String&) override {}
    void suspended() override {}
    void resumed() override {}

private:
    std::unique_ptr<ScopedDefaultLook> look;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<juce::Timer> quitSignalWatcher;

    JUCE_LEAK_DETECTOR (ZK7Application)
};
