#pragma once

#include "support/VirtualRig.h"
#include "editors/ProgramEditor.h"

/** The program editor over the virtual instrument, opened on channel 3 playing a ten-layer program. */
class ProgramEditorRigTest : public VirtualRigTest
{
protected:
    static constexpr int CHANNEL = 2, PROGRAM = 40;

    void SetUp() override
    {
        VirtualRigTest::SetUp();
        midi().setChannelProgram (CHANNEL, PROGRAM, true);
        settle();
        editor = std::make_unique<ProgramEditor> (processor.get());
        ASSERT_TRUE (editor->openForChannel (CHANNEL, { 0, 0, 1000, 700 }));
        settle();
    }

    void TearDown() override
    {
        editor.reset();
        VirtualRigTest::TearDown();
    }

    std::unique_ptr<ProgramEditor> editor;
};
