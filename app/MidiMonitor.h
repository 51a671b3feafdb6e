#pragma once

#include "comms/MidiTraffic.h"
#include "widgets/Buttons.h"
#include "widgets/CommandWord.h"

/** Two lamps in the footer that blink while messages come in and go out. */
class MidiLamps : public juce::Component, private juce::Timer
{
public:
    static constexpr int LIT_MS = 120;

    explicit MidiLamps (const MidiTraffic& traffic);

    bool isLit (MidiTraffic::Direction direction) const { return litUntil[direction] > now; }

    void paint (juce::Graphics& g) override;

private:
    void timerCallback() override;

    const MidiTraffic& traffic;
    uint32_t seen[2] {};
    double litUntil[2] {};
    double now = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiLamps)
};

/** The MIDI monitor: the last messages in both directions with their time,
    direction, channel and meaning, newest at the bottom. It can be paused and
    cleared; only while it exists does the traffic keep copies of messages. */
class MidiMonitorPage : public juce::Component, public juce::ChangeBroadcaster, private juce::Timer, private juce::ListBoxModel, private KitButtonListener
{
public:
    enum ButtonId
    {
        PAUSE_ID = 2101,
        CLEAR_ID = 2102,
        CLOSE_ID = 2103
    };
    static constexpr int MAX_LINES = 2000;
    static constexpr int REFRESH_HZ = 20;

    explicit MidiMonitorPage (MidiTraffic& traffic);
    ~MidiMonitorPage() override;

    /** Takes what the traffic kept since the last look (the timer does this too). */
    void takeTraffic();
    const std::vector<MonitorLine>& getLines() const { return lines; }
    bool isPaused() const { return paused; }
    /** CLOSE (13) once CLOSE was pressed, for the owner, which lets the page go. */
    CommandQueue pending;
    KitButton& getButton (int id);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void timerCallback() override { takeTraffic(); }
    int getNumRows() override { return (int) lines.size(); }
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void buttonClicked (KitButton* button, int id) override;

    MidiTraffic& traffic;
    MonitorDecoder decoder;
    std::vector<MonitorLine> lines;
    double startTime;
    bool paused = false, closing = false;
    juce::ListBox list { "MIDI monitor", this };
    KitButton pauseButton { "PAUSE", PAUSE_ID, false, 12.0f, 32 }, clearButton { "CLEAR", CLEAR_ID, false, 12.0f, 32 },
        closeButton { "CLOSE", CLOSE_ID, false, 12.0f, 32 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMonitorPage)
};
