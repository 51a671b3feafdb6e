/*
 * Tests valueformat::formatValue, which turns a raw value and a display code into the text shown
 * for it, together with objectTypeOfDisplayCode and valueformat::parameterName. The codes are
 * checked in table form through check, which passes fakeName as the name lookup so that codes
 * referring to objects by id produce predictable names. Codes without a special meaning show the
 * plain number, and unused codes give an empty string.
 */
#include "model/ValueFormat.h"
#include "model/ObjectType.h"

#include <gtest/gtest.h>

namespace
{
// One expectation: a display code, a raw value and the text expected for them.
struct Case
{
    int code;
    int value;
    const char* text;
};

// Name lookup handed to formatValue: programs and arps get their own word, and every other type
// gets Object, each followed by the id.
std::string fakeName (int type, int id)
{
    return (type == typeProgram ? "Program " : type == typeArp ? "Arp " : "Object ") + std::to_string (id);
}

void check (const std::vector<Case>& cases)
{
    // Each failure reports its code and value.
    for (const auto& c : cases)
        EXPECT_EQ (valueformat::formatValue (c.value, c.code, fakeName), c.text) << "code " << c.code << " value " << c.value;
}
}

// Several codes map chosen values to words and show other values as numbers: 400 gives NONE for 0
// and MULTI for 2 but 7 for 7. Note names count 60 as C4, so 0 is C-1 and 127 is G9.
TEST (FormatValue, PlainAndSpecialCodes)
{
    // clang-format off
    check ({ { 0, -5, "-5" }, { 99, 12, "12" }, { 400, 0, "NONE" }, { 400, 2, "MULTI" }, { 400, 7, "7" }, { 450, 3, "3" },
             { 744, 5, "Bank 6" }, { 777, 60, "C4" }, { 777, 0, "C-1" }, { 777, 61, "C#4" }, { 777, 127, "G9" },
             { 778, 0, "OFF" }, { 778, -3, "ON" }, { 779, -1, "OFF" }, { 779, 0, "0" }, { 780, -12, "-12 ST" },
             { 781, 50, "50 ct" }, { 782, 100, "100%" }, { 783, -1, "NONE" }, { 783, 7, "7" }, { 784, -6, "-6 dB" },
             { 650, 1, "" }, { 700, 0, "" }, { 1999, 3, "" } });
    // clang-format on
}

// 104 shows cents measured from 7200, so 7250 gives 50 ct. 105 names controllers as MIDI n, 130 as
// Pitch Up and -1 as NONE, and gives nothing for 200. 107 is a pan: 0 is centred, negative values
// are left and positive values right.
TEST (FormatValue, HundredFamily)
{
    // clang-format off
    check ({ { 103, 5, "5 Key/s" }, { 104, 7200, "0 ct" }, { 104, 7250, "50 ct" }, { 105, 130, "Pitch Up" }, { 105, 20, "MIDI 20" },
             { 105, 200, "" }, { 105, -1, "NONE" }, { 106, 1, "+MIDI" }, { 107, 0, "< 0 >" }, { 107, 3, "R: 3" }, { 107, -3, "L: 3" },
             { 108, -96, "-96 dB" }, { 109, 2, "Velm 2" }, { 112, 64, "Sustain" }, { 127, 5, "" }, { 113, 5, "" }, { 125, 1, "" },
             { 120, 0, "Pre" }, { 120, 9, "Post" }, { 121, 1, "SEC." }, { 122, 0, "OFF" }, { 126, 1, "%" }, { 100, 42, "42" } });
    // clang-format on
}

TEST (FormatValue, TwoHundredFamily)
{
    // 204 also counts cents from 7200, so 7201 gives 1 ct, while 202 and 263 give empty text.
    check ({ { 200, 5, "5" },
             { 202, 5, "" },
             { 204, 7201, "1 ct" },
             { 206, 1, "ON" },
             { 207, 2, "2 ST" },
             { 213, 7, "Volume" },
             { 215, 9, "9" },
             { 245, 3, "3 dB" },
             { 256, -4, "-4 ct" },
             { 261, 0, "Pre" },
             { 263, 1, "" },
             { 264, 1, "1" } });
}

// 376 reads 1 as None, 15 as Local + MIDI with its number, 16 as MIDI and 34 as Any MIDI. 381
// shares the MIDI n form of 105 but shows both 0 and -1 as OFF and 255 as Soft Pd+ MW.
TEST (FormatValue, ThreeHundredFamily)
{
    // clang-format off
    check ({ { 300, 4, "4" }, { 301, 4, "4" }, { 303, 1, "MULTI" }, { 311, 0, "OFF" }, { 311, 5, "5 dB" }, { 313, 2, "RIGHT" },
             { 314, 0, "(L + R) / 2" }, { 317, 3, "" }, { 324, 4, "Channel 4" }, { 328, 6, "LOCAL" }, { 329, 9, "---" },
             { 330, -1, "NONE" }, { 330, 100, "100" }, { 332, 12, "Constant" }, { 336, 8, "Rvrs Crossfade" }, { 344, 0, "OFF" }, { 344, 3, "Arp 3" }, { 356, 16, "1/16" },
             { 357, 10, "Stop Wait" }, { 358, -1, "ALL" }, { 359, 120, "120 bpm" }, { 363, 64, "E4" }, { 364, -1, "PRG" }, { 364, 40, "40" }, { 375, 2, "PRE" },
             { 375, 3, "" }, { 376, 1, "None" }, { 376, 15, "15 Local + MIDI" }, { 376, 16, "16 MIDI" }, { 376, 34, "Any MIDI" },
             { 377, 3, "Expand" }, { 379, -1, "NONE" }, { 379, 0, "OFF" }, { 379, 1, "ON" }, { 382, -1, "OFF" }, { 382, 0, "MIDI CC" }, { 382, 1, "Chord" }, { 380, -2, "BPM" }, { 380, 5, "SEQUENCE" }, { 381, 0, "OFF" }, { 381, -1, "OFF" },
             { 381, 114, "LFO1" }, { 381, 20, "MIDI 20" }, { 381, 200, "" }, { 381, 255, "Soft Pd+ MW" }, { 386, 2, "2" } });
    // clang-format on
}

// 511 joins a word and a number, as in Human1 or Chimp4, but reads 5 as Fixed. 516 shows
// hundredths after a point, 5 as .05. 515 reads 19 as System and other values as bpm.
TEST (FormatValue, FiveHundredFamily)
{
    // clang-format off
    check ({ { 500, 1, "ON" }, { 501, 9, "1NoteAutoHi" }, { 502, 8, "Simultaneous" }, { 504, 8, "1/8" }, { 505, -1, "Off" },
             { 505, 1, "Step Sequencer" }, { 507, 0, "Fixed" }, { 511, 7, "Human1" }, { 511, 14, "Chimp4" }, { 511, 23, "MissNotes9" },
             { 511, 5, "Fixed" }, { 513, 7, "16 Short" }, { 515, 19, "System" }, { 515, 120, "120 bpm" }, { 516, 5, ".05" },
             { 516, 25, ".25" }, { 518, -1, "NONE" }, { 518, 60, "C4" }, { 519, 1, "NONE" }, { 519, 2, "Any Beat" }, { 520, 3, "3" } });
    // clang-format on
}

/** A code whose table gives one word names one special value with it; every other value shows its number. */
TEST (FormatValue, OneWordCodesNameOnlyTheirSpecialValue)
{
    // clang-format off
    check ({ { 352, -1, "PROG" }, { 352, 0, "0" }, { 352, 12, "12" }, { 352, 127, "127" },   // pitch bend: -1 follows the program
             { 384, 0, "AUTO" }, { 384, 1, "1" }, { 384, 100, "100" },                     // a switch's velocity: 0 the played one
             { 370, 0, "AUTO" }, { 370, 64, "64" },
             { 507, 0, "Fixed" }, { 507, 1, "1" },
             { 118, 0, "0" }, { 118, 120, "120" }, { 119, 64, "64" } });                   // aux sends of the dB type
    // clang-format on
}

/** Every pan reads alike: a channel's (-64..64 around 0) and a zone's (0..127 around 64, -1 the program's own). */
TEST (FormatValue, PansReadTheSameWhateverTheirRange)
{
    // clang-format off
    check ({ { 107, 0, "< 0 >" }, { 107, -17, "L: 17" }, { 107, 17, "R: 17" }, { 107, -64, "L: 64" }, { 107, 64, "R: 64" },
             { valueformat::ZONE_PAN, 64, "< 0 >" }, { valueformat::ZONE_PAN, 47, "L: 17" }, { valueformat::ZONE_PAN, 81, "R: 17" },
             { valueformat::ZONE_PAN, 0, "L: 64" }, { valueformat::ZONE_PAN, 127, "R: 63" }, { valueformat::ZONE_PAN, -1, "NONE" } });
    // clang-format on
}

// 2101 and 2901 give the name alone, and 2100, 2102 and 2800 put the id before it. 2900 reads 1 as
// Edited Arp. 2202 and 3000 show the id and a space with no name, even though fakeName is passed.
TEST (FormatValue, ObjectReferences)
{
    check ({ { 2100, 0, "NONE" },
             { 2100, 1, "1 Program 1" },
             { 2101, 1, "Program 1" },
             { 2102, 133, "133 Program 133" },
             { 2900, 1, "Edited Arp" },
             { 2901, 1, "Arp 1" },
             { 2800, 4, "4 Object 4" },
             { 2202, 3, "3 " },
             { 3000, 9, "9 " } });
    EXPECT_EQ (valueformat::formatValue (5, 2100), "5 ");   // without banks the name is empty
}

// Each hundred from 2100 to 2900 names one object type; codes outside that span, and negative
// ones, give 0.
TEST (DisplayCodes, NameTheTypeOfTheObjectsTheyShowByID)
{
    // clang-format off
    const std::pair<int, int> cases[] = { { 2100, typeProgram }, { 2102, typeProgram }, { 2200, typeFxChain }, { 2300, typeSong },
                                          { 2400, typeShiftPattern }, { 2500, typeVelocityPattern }, { 2600, typeIntonation },
                                          { 2700, typeKeymap }, { 2800, typeMulti }, { 2900, typeArp }, { 2099, 0 }, { 3000, 0 },
                                          { 400, 0 }, { 21, 0 }, { -2100, 0 } };
    // clang-format on
    for (const auto& [code, type] : cases)
        EXPECT_EQ (objectTypeOfDisplayCode (code), type) << code;
}

// A code without a name comes back as text: 214 as its number alone, and 300 as Index 300.
TEST (ParameterNames, GlobalTable)
{
    EXPECT_EQ (valueformat::parameterName (200), "Insert");
    EXPECT_EQ (valueformat::parameterName (214), "214");
    EXPECT_EQ (valueformat::parameterName (217), "Program No.");
    EXPECT_EQ (valueformat::parameterName (410), "RFU Multi");
    EXPECT_EQ (valueformat::parameterName (542), "EQ-Cmp Mode");
    EXPECT_EQ (valueformat::parameterName (300), "Index 300");
}
