#include "support/VirtualRig.h"
#include "model/MultiParams.h"
#include "model/MultiRecord.h"

/** The multi edit object against the virtual instrument's multi edit buffer. */
class MultiMirrorTest : public VirtualRigTest
{
protected:
    void chooseMulti (int number)
    {
        midi().setMulti (number, true);
        settle();
    }
    ObjMultiClass& mirror() { return store().multiEdit; }
};

TEST_F (MultiMirrorTest, TheInstrumentsMultiArrivesPartByPart)
{
    chooseMulti (3);
    const auto held = instrument->getMultiBuffer();
    ASSERT_EQ (mirror().getEditedZoneCount(), bytes::u8 (held, multi::ZONE_COUNT));
    // The name and the common blocks come; the "ZK5" mark between them does not.
    EXPECT_EQ (bytes::slice (mirror().getCommon().block, 0, 20), bytes::slice (held, 0, 20));
    EXPECT_EQ (bytes::slice (mirror().getCommon().block, 23, multi::COMMON_SIZE - 23), bytes::slice (held, 23, multi::COMMON_SIZE - 23));
    for (int zone = 0; zone < mirror().getEditedZoneCount(); ++zone)
    {
        const long start = multi::param::zoneStart (held, zone);
        EXPECT_EQ (mirror().getZoneBlock (zone), bytes::slice (held, start, multi::param::zoneStart (held, zone + 1) - start)) << zone;
    }
}

#include "support/EditorRig.h"

/** The multi editor over the main component and the virtual instrument; multi 1 (four zones) is current. */
class MultiEditorTest : public EditorRigTest
{
protected:
    void SetUp() override
    {
        EditorRigTest::SetUp();
        main->setMode (2);
        // The mode switch's hold-off ignores the instrument for a while; the pages need its answers.
        ASSERT_TRUE (pumpUntil ([this] { return ! midi().isHoldingOff(); }, 5000));
        midi().setMulti (1, true);
        settle();
        main->openMultiEditor();
        settle();
    }

    SetupEdit& editor() { return *main->getMultiEditor(); }

    void snapshot (const juce::String& name)
    {
        auto image = main->createComponentSnapshot (main->getLocalBounds());
        juce::File ("/tmp/shots/" + name + ".png").create();
        juce::FileOutputStream out (juce::File ("/tmp/shots/" + name + ".png"));
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
};

TEST_F (MultiEditorTest, Shots)
{
    for (const int id : { 0, 15, 1, 6, 2, 8, 13, 14, 4, 3, 17, 12, 11, 5, 9 })
    {
        editor().showEditorPage (1, id);
        settle();
        snapshot ("page" + juce::String (id));
    }
}
