/*
 * Shows MIDI traffic in two places: lamps in the footer that poll the traffic's count for each
 * direction every 40 ms, and a monitor page that, twenty times a second, takes the messages the
 * traffic kept, decodes them into lines and lists them. The page turns the traffic's copying on
 * when it is made, off while paused, and off again when it closes. The page never deletes itself:
 * CLOSE queues a CLOSE word in pending and sends a change message, and the owner then lets the
 * page go.
 */
#include "app/MidiMonitor.h"
#include "widgets/FeelAndLook.h"
#include "widgets/Palette.h"

namespace
{
const juce::Colour inColour (palette::accent), outColour (palette::amber), textColour (palette::text), dimColour (palette::quietText);
}

MidiLamps::MidiLamps (const MidiTraffic& t)
    : traffic (t)
{
    // The lamps take no clicks, so clicks reach whatever lies under them.
    setInterceptsMouseClicks (false, false);
    startTimer (40);
}

void MidiLamps::timerCallback()
{
    // The time is kept in now so that isLit, which paint also calls, compares against the moment
    // of the last tick.
    now = juce::Time::getMillisecondCounterHiRes();
    bool changed = false;
    for (const auto direction : { MidiTraffic::IN, MidiTraffic::OUT })
    {
        const bool wasLit = isLit (direction);
        // A changed count, not a higher one, lights the lamp, and any number of messages between
        // ticks gives one blink: a change seen at 1000 ms keeps the lamp lit until 1120 ms, about
        // three ticks.
        if (const auto count = traffic.count (direction); count != seen[direction])
        {
            seen[direction] = count;
            litUntil[direction] = now + LIT_MS;
        }
        // Repaints only when a lamp turns on or off, not on every tick.
        changed = changed || wasLit != isLit (direction);
    }
    if (changed)
        repaint();
}

void MidiLamps::paint (juce::Graphics& g)
{
    g.setFont (juce::Font ("Arial", 10.0f, juce::Font::plain));
    const std::pair<MidiTraffic::Direction, const char*> lamps[] = { { MidiTraffic::IN, "IN" }, { MidiTraffic::OUT, "OUT" } };
    for (int k = 0; k < 2; ++k)
    {
        const auto [direction, label] = lamps[k];
        // Each lamp is 44 px wide: an 8 px dot at x + 2, then its label from x + 13.
        const int x = k * 44;
        const auto colour = direction == MidiTraffic::IN ? inColour : outColour;
        // An unlit lamp is drawn in its colour at 18 percent opacity.
        g.setColour (isLit (direction) ? colour : colour.withAlpha (0.18f));
        g.fillEllipse ((float) x + 2.0f, (float) getHeight() / 2.0f - 4.0f, 8.0f, 8.0f);
        g.setColour (dimColour);
        g.drawText (label, x + 13, 0, 30, getHeight(), juce::Justification::centredLeft);
    }
}

//==============================================================================
MidiMonitorPage::MidiMonitorPage (MidiTraffic& t)
    : traffic (t),
      startTime (juce::Time::getMillisecondCounterHiRes())
{
    traffic.setWatching (true);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colour (palette::cell));
    list.setRowHeight (18);
    addAndMakeVisible (list);
    for (auto* b : { &pauseButton, &clearButton, &closeButton })
    {
        b->addListener (this);
        addAndMakeVisible (*b);
    }
    startTimerHz (REFRESH_HZ);
}

MidiMonitorPage::~MidiMonitorPage()
{
    // After CLOSE, watching has already stopped and the traffic may be gone by now, so it is not
    // touched again.
    if (! closing)
        traffic.setWatching (false);   // closed, it costs nothing
}

KitButton& MidiMonitorPage::getButton (int id)
{
    return id == PAUSE_ID ? pauseButton : id == CLEAR_ID ? clearButton : closeButton;
}

void MidiMonitorPage::takeTraffic()
{
    // Entries are taken before the paused check, so entries returned while paused are dropped
    // rather than shown later.
    const auto entries = traffic.take();
    if (paused || entries.empty())
        return;
    // The list follows new lines only when it was already scrolled to the bottom (within one
    // unit), so a reader scrolled back stays where they are.
    const bool atBottom = list.getVerticalScrollBar().getCurrentRangeStart() + list.getVerticalScrollBar().getCurrentRangeSize()
                          >= list.getVerticalScrollBar().getMaximumRangeLimit() - 1.0;
    for (const auto& entry : entries)
        decoder.add (entry, lines);
    // Keeps only the newest MAX_LINES: at 2003 lines, the first 3 go.
    if (lines.size() > (size_t) MAX_LINES)
        lines.erase (lines.begin(), lines.end() - MAX_LINES);
    list.updateContent();
    if (atBottom)
        list.scrollToEnsureRowIsOnscreen ((int) lines.size() - 1);
    list.repaint();
    repaint (0, 0, getWidth(), 50);   // the count in the title
}

void MidiMonitorPage::buttonClicked (KitButton*, int id)
{
    switch (id)
    {
        case PAUSE_ID:
            paused = ! paused;
            traffic.setWatching (! paused);   // paused, nothing is copied
            pauseButton.setText (paused ? "RESUME" : "PAUSE");
            repaint();
            break;
        case CLEAR_ID:
            lines.clear();
            list.updateContent();
            repaint();
            break;
        default:
            // Stops watching now: the page itself may go only after the traffic's owner.
            traffic.setWatching (false);
            closing = true;
            pending.push (command::make (command::CLOSE, 0, 0, 0));
            sendChangeMessage();
            break;
    }
}

void MidiMonitorPage::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    if (! juce::isPositiveAndBelow (row, (int) lines.size()))
        return;
    const auto& line = lines[(size_t) row];
    if (row % 2 == 1)
        g.fillAll (juce::Colour (0xFF131518));
    g.setFont (juce::Font ("Arial", 13.0f, juce::Font::plain));
    g.setColour (dimColour);
    // Seconds since the page opened, to three decimals: 2345.6 ms shows as 2.346.
    g.drawText (juce::String ((line.time - startTime) / 1000.0, 3), 6, 0, 70, height, juce::Justification::centredRight);
    const bool in = line.direction == MidiTraffic::IN;
    g.setColour (in ? inColour : outColour);
    g.drawText (in ? "IN" : "OUT", 90, 0, 40, height, juce::Justification::centredLeft);
    g.setColour (dimColour);
    // A line whose channel is 0 shows no channel.
    g.drawText (line.channel > 0 ? "Ch " + juce::String (line.channel) : juce::String(), 130, 0, 50, height, juce::Justification::centredLeft);
    g.setColour (textColour);
    g.drawText (line.text, 185, 0, width - 190, height, juce::Justification::centredLeft, true);
}

void MidiMonitorPage::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (palette::page));
    g.setColour (inColour);
    g.setFont (juce::Font ("Arial", 18.0f, juce::Font::bold));
    g.drawText ("MIDI Monitor", 20, 12, 300, 26, juce::Justification::centredLeft);
    g.setColour (dimColour);
    g.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
    g.drawText (paused ? "Paused" : juce::String ((int) lines.size()) + " messages", 200, 12, 300, 26, juce::Justification::centredLeft);
    for (auto* b : { &pauseButton, &clearButton, &closeButton })
        panelframes::paintFrame (g, b->getX() - 4, b->getY() - 4, b->getWidth() + 8, b->getHeight() + 8);
}

void MidiMonitorPage::resized()
{
    // The list fills the space between the 50 px title and the 60 px button row.
    list.setBounds (20, 50, getWidth() - 40, getHeight() - 110);
    pauseButton.setBounds (20, getHeight() - 48, 100, 36);
    clearButton.setBounds (135, getHeight() - 48, 100, 36);
    closeButton.setBounds (getWidth() - 90, getHeight() - 48, 70, 36);
}
