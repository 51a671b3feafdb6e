#pragma once

#include "app/MainComp.h"
#include "widgets/Look.h"
#include "widgets/ScaledView.h"

/** The one window: it owns the arrangement state and, as its content, the main component. */
class HelloWorldWindow : public ScaledWindow
{
public:
    /** The main component's size, the window's smallest content. */
    static constexpr int DESIGN_WIDTH = 1024, DESIGN_HEIGHT = 768;

    HelloWorldWindow();
    ~HelloWorldWindow() override;

    /** Quits, after asking when a program or the multi has unsaved edits. */
    void askToQuit();
    void closeButtonPressed() override;

private:
    std::unique_ptr<DaduRAAudioProcessor> processor;
    MainComp* main = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelloWorldWindow)
};

class JUCEHelloWorldApplication : public juce::JUCEApplication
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
    std::unique_ptr<HelloWorldWindow> window;
    std::unique_ptr<juce::Timer> quitSignalWatcher;

    JUCE_LEAK_DETECTOR (JUCEHelloWorldApplication)
};
