/*
 * Tests SettingsFile, which keeps ENTRY_COUNT text entries and writes each one as "^|value|^", and
 * the code that loads, saves and replaces the library's files. The pure tests cover defaults, how
 * loadFromText treats short, long, unclosed or garbled text, and how format and loadFromText
 * round-trip. They also cover the checked readers (validatedChannel, numberIn) and how raw bytes
 * become text through textOf and load. The fixture tests create ArrangementProcessor instances on
 * the library folder, showing that channel programs and the playing mode are saved when one
 * instance is destroyed and restored, with nothing sent, by the next. They also check that
 * writeAtomically replaces files whole or not at all, and that ArrangementFilesOwnership allows
 * one owner at a time across threads.
 */
#include "support/Fixtures.h"
#include "library/LibraryFiles.h"

#include <thread>

namespace
{
// Builds count entries named e0, e1, ... in the file's "^|value|^" form, e.g. 2 gives
// "^|e0|^^|e1|^".
juce::String settingsText (int count)
{
    juce::String text;
    for (int i = 0; i < count; ++i)
        text << "^|e" << i << "|^";
    return text;
}
}

// The defaults that later tests and the processor rely on when a file gives nothing usable.
TEST (SettingsFile, Defaults)
{
    const SettingsFile settings;
    EXPECT_EQ (settings[0], "1.0.0");
    EXPECT_EQ (settings[3], "-1");
    EXPECT_EQ (settings[4], "100");
    EXPECT_EQ (settings[5], "0");
    EXPECT_EQ (settings[6], "");
    EXPECT_EQ (settings[7], "");
    EXPECT_EQ (settings[8], "1");
    EXPECT_EQ (settings[54], "0");
}

TEST (SettingsFile, HowManyEntriesAFileMayHold)
{
    struct Case
    {
        juce::String text;
        juce::String entry0;
        juce::String entry54;
    };
    // clang-format off
    const Case cases[] = {
        { settingsText (2), "1.0.0", "0" },          // two entries reset to the defaults
        { settingsText (3), "e0", "0" },             // three replace the list, padded with "0"
        { settingsText (60), "e0", "e54" },          // at most 55 are taken
        { "^|ab", "1.0.0", "0" },                    // shorter than 6 characters: empty
        { "garbage without markers", "1.0.0", "0" },
        { settingsText (4) + "^|unclosed", "e0", "0" },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SettingsFile settings;
        // Entry 0 is changed first so the cases that expect "1.0.0" show loadFromText resets to
        // the defaults instead of keeping earlier values.
        settings.set (0, "changed");
        settings.loadFromText (c.text);
        EXPECT_EQ (settings[0], c.entry0) << c.text;
        EXPECT_EQ (settings[54], c.entry54) << c.text;
    }
}

TEST (SettingsFile, RoundTripKeepsEmptyEntriesAndPortNames)
{
    SettingsFile settings;
    settings.set (SettingsFile::INPUT_PORT, "ZK7 Virtual Instrument");
    settings.set (SettingsFile::OUTPUT_PORT, "USB MIDI 1");
    settings.set (30, juce::String::fromUTF8 ("Ger\xc3\xa4t \xe2\x80\x93 Tast\xc3\xa9"));   // a name beyond ASCII, entries after it

    SettingsFile reread;
    // Every entry, empty ones included, must survive format followed by loadFromText unchanged.
    reread.loadFromText (settings.format());
    for (int i = 0; i < SettingsFile::ENTRY_COUNT; ++i)
        EXPECT_EQ (reread[i], settings[i]) << i;
    // The formatted text begins with entry 0 and the next entry in the marker form, with no header
    // before them.
    EXPECT_TRUE (settings.format().startsWith ("^|1.0.0|^^|-1|^"));
}

TEST (SettingsFile, CurrentChannelEntryIsValidated)
{
    const std::pair<const char*, int> cases[] = { { "7", 7 }, { "16", 16 }, { "0", 1 }, { "17", 1 }, { "x", 1 }, { "", 1 }, { "-3", 1 } };
    for (const auto& [text, channel] : cases)
    {
        SettingsFile settings;
        settings.set (SettingsFile::CURRENT_CHANNEL, text);
        // Only 1 through 16 are kept; anything else, including empty or non-numeric text, gives 1.
        EXPECT_EQ (settings.validatedChannel(), channel) << text;
        // The checked value is written back, so after the call the entry itself holds the
        // corrected channel.
        EXPECT_EQ (settings[SettingsFile::CURRENT_CHANNEL], juce::String (channel));
    }
}

TEST (SettingsFile, NumberEntriesOutsideTheirRangeGiveTheFallback)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    // clang-format off
    const Case cases[] = { { "1", 1 }, { "4100", 4100 }, { "8191", 8191 }, { "0", -1 }, { "8192", -1 }, { "-5", -1 },
                           { "+5", -1 }, { "12.5", -1 }, { "", -1 }, { "abc", -1 }, { "12abc", -1 },
                           { "4294967596", -1 } };   // wraps to 300 as a 32-bit number
    // clang-format on
    for (const auto& c : cases)
    {
        SettingsFile settings;
        settings.set (SettingsFile::CHANNEL_PROGRAMS, c.text);
        // Only plain digits within 1..8191 inclusive count; a sign, a fraction, trailing letters
        // or an empty entry give the fallback -1.
        EXPECT_EQ (settings.numberIn (SettingsFile::CHANNEL_PROGRAMS, 1, 8191, -1), c.expected) << c.text;
    }
}

class SettingsFileTest : public LibraryTest
{};

TEST_F (SettingsFileTest, TheChannelsProgramsAndTheModeComeBackAtTheNextStartWithNothingSent)
{
    // The wire outlives both processors so the second one's output can be told apart from the
    // first's.
    auto wire = std::make_shared<FakeWire>();
    {
        ArrangementProcessor processor (std::make_unique<FakeMidiDriver> (wire), std::make_unique<ObjectStore> (library::folder()));
        auto& midi = processor.getMidi();
        midi.getPorts()->selectInput (1);
        midi.getPorts()->selectOutput (1);
        midi.setChannelProgram (0, 300, true);
        midi.setChannelProgram (15, 4100, true);
        processor.setInstrumentMode (2);
    }
    // Drains everything the first session sent, so only the second session's output is checked
    // below.
    wire->take();

    ArrangementProcessor processor (std::make_unique<FakeMidiDriver> (wire), std::make_unique<ObjectStore> (library::folder()));
    const auto& midi = processor.getMidi();
    EXPECT_EQ (midi.getChannelProgram (0), 300);
    EXPECT_EQ (midi.getChannelProgram (15), 4100);
    // Channels that were never set come back on program 1.
    for (int channel = 1; channel < 15; ++channel)
        EXPECT_EQ (midi.getChannelProgram (channel), 1) << channel;
    EXPECT_EQ (midi.getValue (slots::PLAYING_MODE), 2);
    EXPECT_TRUE (wire->take().empty());   // the remembered ports are open again, and quiet
}

TEST_F (SettingsFileTest, SettingsWithoutAUsableSessionStartOnProgramOneInProgramMode)
{
    // Files of earlier versions (no such entries), short files and entries no editor writes.
    SettingsFile older;
    SettingsFile hostile;
    for (int channel = 0; channel < 16; ++channel)
        hostile.set (SettingsFile::CHANNEL_PROGRAMS + channel, juce::StringArray { "0", "8192", "-3", "x", "", "99999999999" }[channel % 6]);
    // A playing mode of 3 is not accepted, so the mode must fall back to 1.
    hostile.set (SettingsFile::PLAYING_MODE, "3");
    // An older file with only defaults, a file of three entries, the hostile file, and a file
    // whose last entry is never closed.
    const juce::String texts[] = { older.format(), "^|1.0.0|^^|-1|^^|-1|^", hostile.format(), "^|1.0.0|^^|-1|^^|-1|^^|-1|^^|100|^^|0|^^||^^||^^|1|^^|77" };

    const auto file = library::file (library::SETTINGS_FILE);
    for (const auto& text : texts)
    {
        ASSERT_TRUE (library::writeAtomically (file, text.toRawUTF8(), text.getNumBytesAsUTF8()));
        // No driver is given, so only what was loaded from the file is observed.
        ArrangementProcessor processor (nullptr, std::make_unique<ObjectStore> (library::folder()));
        const auto& midi = processor.getMidi();
        for (int channel = 0; channel < 16; ++channel)
            EXPECT_EQ (midi.getChannelProgram (channel), 1) << text << " channel " << channel;
        EXPECT_EQ (midi.getValue (slots::PLAYING_MODE), 1) << text;
    }
}

TEST_F (SettingsFileTest, MissingFileIsCreatedWithDefaults)
{
    const auto file = library::file (library::SETTINGS_FILE);
    SettingsFile settings;
    settings.set (0, "changed");
    // load resets what was set before, and writes a default file when none exists.
    settings.load (file);

    EXPECT_EQ (settings[0], "1.0.0");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.loadFileAsString(), SettingsFile().format());
}

TEST_F (SettingsFileTest, ControllerStateSavesItsSettingsAtTheEnd)
{
    {
        // Nothing saves explicitly; the change must reach the file when the processor is destroyed
        // at the end of this scope.
        ArrangementProcessor processor (nullptr, std::make_unique<ObjectStore> (library::folder()));
        processor.getMidi().getSettings().set (30, "kept");
    }
    SettingsFile reread;
    reread.load (library::file (library::SETTINGS_FILE));
    EXPECT_EQ (reread[30], "kept");
}

TEST_F (SettingsFileTest, AFileThatIsNotUtf8IsReadAsOneCharacterAByte)
{
    // A lone continuation byte, a Latin-1 name, a lead byte cut short at the end: once
    // taken as UTF-8 as they were, they made strings JUCE refuses and walks past the end of.
    const char bytes[] = "^|1.0.0|^^|\xa0|^^|Caf\xe9|^^|9\xf0";
    const auto file = library::file (library::SETTINGS_FILE);
    ASSERT_TRUE (library::writeAtomically (file, bytes, sizeof (bytes) - 1));

    SettingsFile settings;
    settings.load (file);
    for (int i = 0; i < SettingsFile::ENTRY_COUNT; ++i)
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (settings[i].toRawUTF8(), (int) settings[i].getNumBytesAsUTF8())) << i;
    EXPECT_EQ (settings[0], "1.0.0");
    EXPECT_EQ (settings[1], juce::String::charToString (0xa0));
    EXPECT_EQ (settings[2], "Caf" + juce::String::charToString (0xe9));
    // "9\xf0" has no closing marker, so entry 3 keeps its default.
    EXPECT_EQ (settings[3], "0");   // the unclosed entry is not one

    SettingsFile reread;
    // The byte-per-character strings must also survive format and loadFromText.
    reread.loadFromText (settings.format());
    for (int i = 0; i < SettingsFile::ENTRY_COUNT; ++i)
        EXPECT_EQ (reread[i], settings[i]) << i;
}

TEST (SettingsFile, ValidUtf8AndByteOrderMarksReadAsText)
{
    const char utf8[] = "\xef\xbb\xbf^|1.0.0|^^|Ger\xc3\xa4t|^^|-1|^";
    SettingsFile settings;
    // A leading byte order mark is dropped and the rest is decoded as UTF-8, so the umlaut comes
    // through as one character.
    settings.loadFromText (SettingsFile::textOf (juce::MemoryBlock (utf8, sizeof (utf8) - 1)));
    EXPECT_EQ (settings[1], juce::String::fromUTF8 ("Ger\xc3\xa4t"));
    // An empty block gives an empty string.
    EXPECT_EQ (SettingsFile::textOf ({}), juce::String());
}

TEST_F (SettingsFileTest, AFileOfNothingButAByteOrderMarkGetsTheDefaults)
{
    // Decoding such a file as JUCE does read one byte past the end of its data.
    const auto file = library::file (library::SETTINGS_FILE);
    // A lone mark, two marks, and a mark followed by a cut-short second one; each must give
    // exactly the default settings.
    for (const auto* bytes : { "\xef\xbb\xbf", "\xef\xbb\xbf\xef\xbb\xbf", "\xef\xbb\xbf\xef\xbb" })
    {
        ASSERT_TRUE (library::writeAtomically (file, bytes, std::strlen (bytes)));
        SettingsFile settings;
        settings.set (0, "changed");
        settings.load (file);
        EXPECT_EQ (settings[0], "1.0.0") << bytes;
        EXPECT_EQ (settings.format(), SettingsFile().format()) << bytes;
    }
}

//==============================================================================
class AtomicWriteTest : public LibraryTest
{};

TEST_F (AtomicWriteTest, ReplacesTheWholeFileAndLeavesNoTemporaryBehind)
{
    const auto target = library::file ("bank.dat");
    // The first content is longer, so any bytes left over from it would show after the short
    // write.
    ASSERT_TRUE (library::writeAtomically (target, "a long first content", 20));
    ASSERT_TRUE (library::writeAtomically (target, "short", 5));

    EXPECT_EQ (target.loadFileAsString(), "short");
    // Exactly one child both with and without hidden files, so no temporary file, hidden or not,
    // remains next to the target.
    EXPECT_EQ (library::folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (library::folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (AtomicWriteTest, AFailedWriteLeavesTheTargetAsItWas)
{
    // A target that cannot be replaced: a folder with something in it.
    const auto target = library::file ("blocked.dat");
    // A folder holding a file cannot be replaced by a file, so the write must fail.
    ASSERT_TRUE (target.getChildFile ("inside").create());

    EXPECT_FALSE (library::writeAtomically (target, "new", 3));
    EXPECT_TRUE (target.getChildFile ("inside").existsAsFile());
    // The only child is still the blocked folder: the failed write left no temporary behind.
    EXPECT_EQ (library::folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    // A folder that cannot be created (a file stands in its way).
    const auto blockedFolder = library::file ("plain");
    ASSERT_TRUE (blockedFolder.replaceWithText ("x"));
    // The child's parent path is a plain file, so the folder for it cannot be created.
    EXPECT_FALSE (library::writeAtomically (blockedFolder.getChildFile ("child.dat"), "new", 3));
    EXPECT_EQ (blockedFolder.loadFileAsString(), "x");
}

TEST (LibraryOwnership, EditorsOpeningAndClosingOnManyThreadsLeaveOneOwnerAndNoClaim)
{
    // Hosts may create and delete instances on threads of their own.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("zk7-ownership-stress");
    std::atomic<int> owners { 0 }, mostOwners { 0 };
    std::vector<std::thread> threads;
    // Four threads each create and destroy 300 owners; the counter rises only while an owning
    // instance lives, and mostOwners keeps the highest count seen.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back (
            [&]
            {
                for (int i = 0; i < 300; ++i)
                {
                    library::ArrangementFilesOwnership editor (folder);
                    const bool owns = editor.ownsLibrary();   // counted while it lives
                    if (owns)
                        mostOwners = std::max (mostOwners.load(), ++owners);
                    std::this_thread::yield();
                    if (owns)
                        --owners;
                }
            });
    for (auto& t : threads)
        t.join();
    // The maximum must be exactly 1: never two owners at once, and at least one instance did own.
    EXPECT_EQ (mostOwners.load(), 1) << "two editors owned the library at once";
    library::ArrangementFilesOwnership after (folder);
    // Once all threads are done, a new instance must own the library, so every owner released its
    // claim when destroyed.
    EXPECT_TRUE (after.ownsLibrary()) << "a claim or the lock was left behind";
}
