/*
 * Checks the MIDI monitor and the footer's traffic lamps against the virtual instrument. The
 * monitor decodes messages in both directions, copies traffic only while it is open and not
 * paused, and can be cleared and closed. Each lamp lights on traffic in its direction and goes
 * dark again.
 */
#include "support/EditorRig.h"

/** The MIDI monitor and the footer's lamps over the virtual instrument. */
class MidiMonitorTest : public EditorRigTest
{
protected:
    // A line counts only when both its decoded text and its direction match.
    bool shows (const juce::String& text, MidiTraffic::Direction direction)
    {
        for (const auto& line : main->getMidiMonitor()->getLines())
            if (line.text == text && line.direction == direction)
                return true;
        return false;
    }
};

TEST_F (MidiMonitorTest, ListsBothDirectionsDecodedAndCanBePausedClearedAndClosed)
{
    EXPECT_FALSE (midi().traffic.isWatching());   // closed, nothing is copied
    main->showMidiMonitor();
    auto* monitor = main->getMidiMonitor();
    ASSERT_NE (monitor, nullptr);
    main->showMidiMonitor();   // asked again: the same one, still watching
    EXPECT_EQ (main->getMidiMonitor(), monitor);
    EXPECT_TRUE (midi().traffic.isWatching());

    midi().sendParameterChange ({ 1, 0, 1, 0, 20 }, 2, -41);
    instrument->sendFromInstrument (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90));
    midi().sendIdentityRequest();
    settle();
    // The incoming note arrives on another thread, so the test pumps for up to 2 s before checking
    // the lines.
    ASSERT_TRUE (pumpUntil ([this] { return shows ("Note On C4 (60)  vel 90", MidiTraffic::IN); }, 2000));
    EXPECT_TRUE (shows ("Parameter 1/0/1/0/20 = -41", MidiTraffic::OUT));
    EXPECT_TRUE (shows ("SysEx Identity Request, 6 bytes", MidiTraffic::OUT));
    EXPECT_TRUE (shows ("SysEx Identity Reply, 15 bytes", MidiTraffic::IN));

    // Pausing stops the watching itself, so traffic sent while paused is never copied, even when
    // takeTraffic is called directly.
    monitor->getButton (MidiMonitorPage::PAUSE_ID).click();
    EXPECT_TRUE (monitor->isPaused());
    EXPECT_FALSE (midi().traffic.isWatching());
    const auto before = monitor->getLines().size();
    midi().sendController (1, 7, 100);
    settle();
    monitor->takeTraffic();
    EXPECT_EQ (monitor->getLines().size(), before);
    monitor->getButton (MidiMonitorPage::PAUSE_ID).click();
    monitor->getButton (MidiMonitorPage::CLEAR_ID).click();
    EXPECT_TRUE (monitor->getLines().empty());

    monitor->getButton (MidiMonitorPage::CLOSE_ID).click();
    EXPECT_FALSE (midi().traffic.isWatching());
    // The monitor goes away later, after the close, so the test waits up to 1 s for it.
    ASSERT_TRUE (pumpUntil ([this] { return main->getMidiMonitor() == nullptr; }, 1000));
}

TEST_F (MidiMonitorTest, TheFooterLampsBlinkOnTrafficBothWays)
{
    const auto& lamps = main->getFooter().getLamps();
    settle();
    // Both lamps are let go dark first, so the next lit lamp can only come from the new traffic.
    pumpUntil ([&lamps] { return ! lamps.isLit (MidiTraffic::IN) && ! lamps.isLit (MidiTraffic::OUT); }, 1000);
    midi().sendController (1, 7, 90);
    ASSERT_TRUE (pumpUntil ([&lamps] { return lamps.isLit (MidiTraffic::OUT); }, 500));
    EXPECT_TRUE (pumpUntil ([&lamps] { return ! lamps.isLit (MidiTraffic::OUT); }, 1000));   // it goes dark again
    instrument->sendFromInstrument (juce::MidiMessage::controllerEvent (1, 7, 80));
    EXPECT_TRUE (pumpUntil ([&lamps] { return lamps.isLit (MidiTraffic::IN); }, 500));
}
