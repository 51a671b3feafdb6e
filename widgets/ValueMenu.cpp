/*
 * Builds pop-up menus of values in the default look and feel. Each item ID is the value plus 1000,
 * so a caller subtracts 1000 from the chosen ID to get the value back.
 */
#include "widgets/ValueMenu.h"

namespace valuemenu
{
std::unique_ptr<juce::PopupMenu> createValueMenu()
{
    auto menu = std::make_unique<juce::PopupMenu>();
    menu->setLookAndFeel (&juce::LookAndFeel::getDefaultLookAndFeel());
    return menu;
}

void addValues (juce::PopupMenu& menu, int first, int last, const std::function<juce::String (int)>& textOf)
{
    for (int v = first; v <= last; ++v)
        if (const auto text = textOf (v); text.isNotEmpty())
            menu.addItem (v + 1000, text);
}
}
