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
