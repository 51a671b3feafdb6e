#pragma once

#include "support/VirtualRig.h"
#include "app/MainComponent.h"

/** The IDs a grid lists, in order. */
inline std::vector<int> idsOf (const BankGrid& grid)
{
    return { grid.getIds().begin(), grid.getIds().end() };
}

/** The button with this text among the component's children. */
inline KitButton* buttonNamed (juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
        if (auto* button = dynamic_cast<KitButton*> (child); button != nullptr && button->getText() == text)
            return button;
    return nullptr;
}

/** The main component over the virtual rig, past the start-up panel. */
class EditorRigTest : public VirtualRigTest
{
protected:
    void SetUp() override
    {
        VirtualRigTest::SetUp();
        midi().setAboutShown (true);
        main = std::make_unique<MainComponent> (processor.get());
        main->setSize (1024, 768);
    }

    void TearDown() override
    {
        main.reset();
        VirtualRigTest::TearDown();
    }

    /** Plays a program on a channel and opens the editor of that channel's program. */
    void openProgramEditorFor (int channel, int program)
    {
        midi().setChannelProgram (channel, program, true);
        settle();
        main->openProgramEditor (channel);
    }

    std::unique_ptr<MainComponent> main;
};
