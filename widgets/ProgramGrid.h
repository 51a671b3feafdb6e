#pragma once

#include "widgets/Grids.h"

class ProgramGrid;

class ProgramGridListener
{
public:
    virtual ~ProgramGridListener() = default;
    virtual void gridEvent (ProgramGrid* grid, int event, int id) = 0;
};

/** The program list: a bank grid with each program's category icon, whose
    double-click tells its listeners (event 15) instead of queueing a command. */
class ProgramGrid : public BankGrid
{
public:
    static constexpr int OPEN_EVENT = 15;

    using BankGrid::BankGrid;

    void addListener (ProgramGridListener* listener) { listeners.add (listener); }
    void mouseDoubleClick (const juce::MouseEvent& e) override;

protected:
    void paintRow (juce::Graphics& g, int row, juce::Rectangle<int> area, bool selected) override;

private:
    juce::ListenerList<ProgramGridListener> listeners;

    JUCE_LEAK_DETECTOR (ProgramGrid)
};
