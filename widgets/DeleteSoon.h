#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Hides a component now and deletes it once the event being handled is
    over, so a popup can be closed from its own button or broadcast. */
template <typename T>
void deleteAfterThisEvent (std::unique_ptr<T>& component)
{
    if (component == nullptr)
        return;
    component->setVisible (false);
    if (auto* parent = component->getParentComponent())
        parent->removeChildComponent (component.get());
    std::shared_ptr<T> doomed (component.release());
    juce::MessageManager::callAsync ([doomed] {});
}
