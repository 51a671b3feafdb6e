/*
 * Checks the ValueSlots table and what a connected link puts on the wire for each kind of slot.
 * The table holds 16 slots per channel for 16 channels (0 to 255), 128 controller slots per
 * channel from 256, then 10 global slots from 2304: 256 + 128 * 16 + 10 = 2314. SendParameterTest
 * records outgoing messages in `wire` and compares them with the messages built by parameterRun,
 * channelValue, globalValue and cc. The later tests also follow the values, FX chains and pending
 * notifications that setValue and setChannelProgram leave behind.
 */
#include "support/Fixtures.h"

using protocol::Bytes;

TEST (ValueSlots, LayoutOfTheTable)
{
    const ValueSlots table;
    // 2314 follows from the layout: 256 channel slots, 2048 controller slots and 10 globals.
    ASSERT_EQ (table.size(), 2314);

    // One row per slot; channel slots are written as 16 * channel + index, controller slots as 256
    // + 128 * channel + controller.
    struct Case
    {
        int slot;
        int kind;
        int channel;
        int index;
        int method;
        int minimum;
        int maximum;
        int value;
        int display;
        const char* id;
        int flag;
    };
    // clang-format off
    const Case cases[] = {
        { 0,    15, 0, 0, 12, 0, 8192, 0, 2200, "216", 1 },
        { 9,    15, 0, 9, 1, -64, 64, 0, 107, "209", 1 },
        { 16 * 5 + 10, 15, 5, 10, 1, -96, 24, 0, 108, "210", 1 },
        { 16 * 15 + 11, 15, 15, 11, 2, 1, 8191, 0, 2100, "211", 1 },
        { 16 * 3 + 15, 15, 3, 15, 21, 0, 127, 0, 2102, "217", 1 },
        { 256,  17, 0, 0, 18, 0, 127, 0, 0, "", 0 },
        { 268,  17, 0, 12, 18, 0, 127, 0, 0, "", 1 },
        { 284,  17, 0, 28, 18, 0, 127, 0, 0, "", 1 },
        { 285,  17, 0, 29, 18, 0, 127, 0, 0, "", 0 },
        { 256 + 128 * 15 + 127, 17, 15, 127, 18, 0, 127, 0, 0, "", 0 },
        { 2304, 19, 0, 0, 3, 1, 127, 1, 2800, "410", 1 },
        { 2305, 19, 0, 1, 5, 1, 2, 1, 400, "400", 1 },
        { 2309, 19, 0, 5, 7, 1, 2048, 1, 2200, "405", 1 },
        { 2313, 19, 0, 9, 23, 0, 127, 1, 2800, "408", 1 },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        const auto& info = table.info (c.slot);
        EXPECT_EQ (info.kind, c.kind) << c.slot;
        EXPECT_EQ (info.channel, c.channel) << c.slot;
        EXPECT_EQ (info.index, c.index) << c.slot;
        EXPECT_EQ (info.sendMethod, c.method) << c.slot;
        EXPECT_EQ (info.minimum, c.minimum) << c.slot;
        EXPECT_EQ (info.maximum, c.maximum) << c.slot;
        // The value comes from the table itself, not from the slot info.
        EXPECT_EQ (table.get (c.slot), c.value) << c.slot;
        EXPECT_EQ (info.displayCode, c.display) << c.slot;
        EXPECT_EQ (info.idText, c.id) << c.slot;
        EXPECT_EQ (info.flag, c.flag) << c.slot;
    }
}

TEST (ValueSlots, Labels)
{
    const ValueSlots table;
    // Slot 41 is channel 2's index 9; the channel suffix counts from one, giving "Ch.3".
    EXPECT_EQ (table.label (16 * 2 + 9, false), "Pan");
    EXPECT_EQ (table.label (16 * 2 + 9, true), "Pan Ch.3");
    // Controller slots are named by controller number; channel 4 shows as "Ch.5".
    EXPECT_EQ (table.label (slots::controllerSlot (4, 74), true), "MIDI 74 Ch.5");
    EXPECT_EQ (table.label (2312, false), "Multi Bank No");
    // A slot beyond the table gives an empty label.
    EXPECT_EQ (table.label (99999, false), "");
}

//==============================================================================
class SendParameterTest : public ConnectedTest
{};

TEST_F (SendParameterTest, WhatEachKindOfSlotPutsOnTheWire)
{
    // Addresses reused by several cases below.
    const protocol::ParamAddress level { 1, 0, 1, 0, 20 };
    const protocol::ParamAddress aux2Chain { 1, 0, 5, 2, 1 };

    struct Case
    {
        const char* what;
        int slot;
        int value;
        // The exact messages expected, in order; an empty list means nothing may be sent.
        std::vector<Bytes> wire;
    };
    // clang-format off
    std::vector<Case> cases = {
        { "level on channel 3", 16 * 2 + 10, -6, parameterRun (3, level, -6) },
        { "aux 2 chain", 16 * 7 + 6, 300, parameterRun (8, aux2Chain, 300) },
        { "program", 16 * 4 + 11, 133, { protocol::channelValue (4, 133) } },
        { "multi", 2304, 77, { protocol::globalValue (77) } },
        { "mode 2", 2305, 2, parameterRun (1, { 12, 0, 0, 0, 11 }, 2) },
        { "mode out of range", 2305, 3, {} },
        { "plain controller", slots::controllerSlot (6, 74), 99, { cc (7, 74, 99) } },
        { "FX alloc", 16 * 1 + 2, 1, {} },
        { "aux 1 out", 16 * 1 + 5, 1, {} },
        { "aux 2 out", 16 * 1 + 8, 1, {} },
        { "solo is never sent", 16 * 1 + 12, 1, {} },
        { "global without a method", 2306, 5, {} },
    };
    // clang-format on

    // Pan also moves controller 10, with value + 63 and 0 for the far left.
    auto panLeft = parameterRun (1, { 1, 0, 1, 0, 22 }, -64);
    // -64 + 63 is -1, held at 0; the controller 10 message goes before the run.
    panLeft.insert (panLeft.begin(), cc (1, 10, 0));
    cases.push_back ({ "pan -64", 9, -64, panLeft });
    // Channel 15 shows as 16 in parameterRun and cc, as for every channel here; 64 + 63 gives 127.
    auto panRight = parameterRun (16, { 1, 0, 1, 0, 22 }, 64);
    panRight.insert (panRight.begin(), cc (16, 10, 127));
    cases.push_back ({ "pan 64", 16 * 15 + 9, 64, panRight });

    for (const auto& c : cases)
    {
        // Each case is compared only with what its own send produced.
        midi().sendParameter (c.slot, c.value);
        EXPECT_EQ (wire->take(), c.wire) << c.what;
    }
}

TEST_F (SendParameterTest, AnotherFamilyMemberGetsNothingButValuesStillChange)
{
    // The device is identified as another member of the family, so nothing is sent to it.
    midi().identifyDevice ({ 0x07, 0x46, 0, 2, 0 });   // answers as member 2 of the family
    midi().setValue (16 * 2 + 10, -12, true);
    midi().setChannelProgram (3, 500, true);

    // Both calls asked to send, yet the wire stayed silent.
    EXPECT_TRUE (wire->take().empty());
    EXPECT_EQ (midi().getValue (16 * 2 + 10), -12);
    EXPECT_EQ (midi().getChannelProgram (3), 500);
    // Told first of the level, last of the program (after the values the program brought).
    const auto pairs = midi().takePendingParameters();
    ASSERT_GE (pairs.size(), 2u);
    // The address packs 1 << 16 with the slot number.
    EXPECT_EQ (pairs.front().address, 1 << 16 | (16 * 2 + 10));
    // -12 is posted in 16 bits: -12 & 0xFFFF = 65524.
    EXPECT_EQ (pairs.front().value, -12 & 0xFFFF);
    EXPECT_EQ (pairs.back().address, 1 << 16 | slots::programSlot (3));
    EXPECT_EQ (pairs.back().value, 500);
}

TEST_F (SendParameterTest, ChoosingAProgramLoadsItAndTakesItsFxChains)
{
    // Program 700 carries insert, aux 1 and aux 2 chains 701, 702 and 703.
    setProgramChains (700, { 701, 702, 703 });
    midi().setChannelProgram (5, 700, true);

    // Choosing the program puts one channel message on the wire; the chains travel with it and are
    // not sent apart.
    EXPECT_EQ (wire->take(), std::vector<Bytes> { protocol::channelValue (5, 700) });
    EXPECT_EQ (store().programEdit (5)->getName(), store().programs.getName (700));
    EXPECT_EQ (midi().getValue (slots::channelSlot (5, slots::INSERT_FX_CHAIN)), 701);
    EXPECT_EQ (midi().getValue (slots::channelSlot (5, slots::AUX1_FX_CHAIN)), 702);
    EXPECT_EQ (midi().getValue (slots::channelSlot (5, slots::AUX2_FX_CHAIN)), 703);

    // The program slot's notification comes last, after the chains it brought.
    const auto pairs = midi().takePendingParameters();
    ASSERT_FALSE (pairs.empty());
    EXPECT_EQ (pairs.back().address, 1 << 16 | slots::programSlot (5));
    EXPECT_EQ (pairs.back().value, 700);

    // The same program again is sent again but not reloaded (the channel's copy keeps what
    // changed in it); 0 is no program.
    store().programEdit (5)->setFxChains ({ 1, 2, 3 });
    midi().setChannelProgram (5, 700, true);
    // Program 0 with no send leaves channel 5 on 700 and adds nothing to the wire.
    midi().setChannelProgram (5, 0, false);
    // One message: the repeated choice of 700 only.
    EXPECT_EQ (wire->take().size(), 1u);
    EXPECT_EQ (store().programEdit (5)->getFxChains(), (std::array<int, 3> { 1, 2, 3 }));
    EXPECT_EQ (midi().getChannelProgram (5), 700);
}

TEST_F (SendParameterTest, ChangingOneFxChainKeepsTheOtherTwo)
{
    setProgramChains (10, { 11, 12, 13 });
    midi().setChannelProgram (2, 10, false);
    midi().setValue (slots::channelSlot (2, slots::AUX1_FX_CHAIN), 40, false);

    // Only the middle entry, aux 1, changes; insert and aux 2 keep the program's chains.
    EXPECT_EQ (store().programEdit (2)->getFxChains(), (std::array<int, 3> { 11, 40, 13 }));
}

TEST_F (SendParameterTest, NegativeValuesArePostedInSixteenBits)
{
    midi().setValue (9, -64, false);
    const auto pairs = midi().takePendingParameters();
    ASSERT_EQ (pairs.size(), 1u);
    // -64 is posted as 65536 - 64 = 65472.
    EXPECT_EQ (pairs[0].value, 65536 - 64);
    EXPECT_EQ (pairs[0].address, 1 << 16 | 9);
}
