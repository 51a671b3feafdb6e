#pragma once

#include <juce_events/juce_events.h>

/** Tells an edit buffer's listeners of a change at once when on the message thread.
    The parts of a program or a multi arrive back to back in one drain; an asynchronous
    message would fold them into one, and the listeners would see only the last status. */
inline void announceNow (juce::ChangeBroadcaster& broadcaster)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        broadcaster.sendSynchronousChangeMessage();
    else
        broadcaster.sendChangeMessage();
}
