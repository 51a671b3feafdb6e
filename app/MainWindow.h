#pragma once

#include "app/MainComponent.h"
#include "widgets/ScaledView.h"

/** The one window: it owns the arrangement state and, as its content, the main component. */
class MainWindow : public ScaledWindow
{
public:
    /** The main component's size, the window's smallest content. */
    static constexpr int DESIGN_WIDTH = 1024, DESIGN_HEIGHT = 768;

    MainWindow();
    ~MainWindow() override;

    /** Quits, after asking when a program or the multi has unsaved edits. */
    void askToQuit();
    void closeButtonPressed() override;

private:
    std::unique_ptr<ArrangementProcessor> processor;
    MainComponent* main = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
