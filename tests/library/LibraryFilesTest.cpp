/*
 * Tests three ways the library guards its files on disk. First, a file one byte over its kind's
 * size cap is refused: it reads as empty, stays untouched, and the refusal text names the cap.
 * Second, hidden temporary files left by interrupted saves are removed only when they are over a
 * minute old, only in the library folder and its history folder, and only by the editor that owns
 * the library. Third, oversized favourites, settings and preset bank files leave the editor on its
 * defaults, and the oversized preset bank is moved aside whole when the editor closes.
 */
#include "support/Fixtures.h"
#include "library/LibraryFiles.h"

namespace
{
// The shift is done in int64 because 2 << 30 in int would overflow; the result, 2147483648, is one
// more than the largest 32-bit int.
constexpr juce::int64 TWO_GB = juce::int64 (2) << 30;

/** A hidden temporary file as writeAtomically names one, beside a target in the folder. */
juce::File temporaryBeside (const juce::File& folder, const juce::String& target)
{
    // The TemporaryFile is built only to get the hidden, dot-prefixed name it would use beside the
    // target. Nothing is written to that path here, so the object has no file to delete when it
    // goes.
    const juce::TemporaryFile temporary (folder.getChildFile (target), juce::TemporaryFile::useHiddenFile);
    return temporary.getFile();
}

bool makeAged (const juce::File& file, juce::RelativeTime age)
{
    // The && chain stops at the first failing step, so a false return means the file may not exist
    // with the wanted age and the caller's ASSERT stops the test.
    return file.getParentDirectory().createDirectory() && file.replaceWithText ("half a save")
           && file.setLastModificationTime (juce::Time::getCurrentTime() - age);
}
}

class FileCapTest : public LibraryTest
{};

// Each cap is probed at its exact size, which must be readable, and at one byte more, which must
// be refused.
TEST_F (FileCapTest, AFileOneByteLargerThanItsCapIsUnreadableAndSaysWhatItIsLargerThan)
{
    struct Case
    {
        library::SizeCap cap;
        std::string why;
    };
    // clang-format off
    const Case cases[] = {
        { library::BANK_CAP, "it is larger than any bank (256.0 MB)" },
        { library::FAVOURITES_CAP, "it is larger than any favourites table (64.0 KB)" },
        { library::SETTINGS_CAP, "it is larger than any settings file (1.0 MB)" },
        { library::ARRANGEMENTS_CAP, "it is larger than any arrangement file (64.0 MB)" },
    };
    // clang-format on
    const auto file = library::file ("capped.dat");
    // One file is reused and resized for every case, so each case first brings it down or up to
    // the cap before going one byte over.
    for (const auto& c : cases)
    {
        ASSERT_TRUE (makeSparse (file, c.cap.bytes)) << c.why;
        // An empty reason means the file is readable.
        EXPECT_EQ (library::whyUnreadable (file, c.cap), "") << c.why;
        ASSERT_TRUE (makeSparse (file, c.cap.bytes + 1)) << c.why;
        // The bracketed size is the file's own size in human units; at cap + 1 bytes it rounds to
        // the same figure as the cap, e.g. 256.0 MB.
        EXPECT_EQ (library::whyUnreadable (file, c.cap), c.why);
        EXPECT_EQ (library::readWhole (file, c.cap).getSize(), 0u) << c.why;
        EXPECT_EQ (file.getSize(), c.cap.bytes + 1) << c.why;   // refusing it leaves it as it was
    }
}

TEST_F (FileCapTest, AFileUpToItsCapIsReadWhole)
{
    const auto file = library::file ("small.dat");
    // Exactly the ten characters are written, so the file is 10 bytes.
    ASSERT_TRUE (library::writeAtomically (file, "0123456789", 10));
    EXPECT_EQ (library::readWhole (file, { 10, "ten bytes" }).toString(), "0123456789");
    EXPECT_EQ (library::readWhole (file, { 9, "nine bytes" }).getSize(), 0u);
    // The bracket gives the file's size, 10 bytes, not the cap's 9, while the text before it is
    // the cap's own description.
    EXPECT_EQ (library::whyUnreadable (file, { 9, "nine bytes" }), "it is larger than nine bytes (10 bytes)");
}

//==============================================================================
class LeftoversTest : public LibraryTest
{
protected:
    // The history subfolder is the second of the two folders searched for leftovers.
    static juce::File history() { return library::folder().getChildFile (library::HISTORY_FOLDER); }
};

TEST_F (LeftoversTest, OnlyTemporaryFilesOfThisProgramOlderThanAMinuteGo)
{
    // Two minutes is past the one-minute threshold and ten seconds is within it, so age alone
    // decides the otherwise alike pairs below.
    const auto old = juce::RelativeTime::minutes (2), fresh = juce::RelativeTime::seconds (10);
    struct Case
    {
        juce::File file;
        juce::RelativeTime age;
        bool goes;
    };
    // clang-format off
    const Case cases[] = {
        { temporaryBeside (library::folder(), "ZK7_ProgramData.dat"), old, true },
        { temporaryBeside (library::folder(), library::PRESET_BANK_FILE), old, true },
        { temporaryBeside (history(), "138_4096.hist"), old, true },
        { temporaryBeside (library::folder(), "no extension"), old, true },
        { temporaryBeside (library::folder(), "ZK7_SetupData.dat"), fresh, false },   // perhaps another editor's save
        { temporaryBeside (history(), "155_7.hist"), fresh, false },
        { library::file ("ZK7_ProgramData_temp1f2e.dat"), old, false },               // not hidden: not ours
        { library::file (".ZK7_ProgramData_tempo.dat"), old, false },                  // no hex number
        { library::file (".ZK7_ProgramData_temp.dat"), old, false },
        { library::file (".hidden settings of someone else"), old, false },
        { library::file ("ZK7_ProgramData (unreadable 2026-01-01 000000).dat"), old, false },
        { history().getChildFile ("nested").getChildFile (".x_temp1a.hist"), old, false },   // only the two folders
    };
    // clang-format on
    for (const auto& c : cases)
        ASSERT_TRUE (makeAged (c.file, c.age)) << c.file.getFileName();

    // The expected count is taken from the table, so adding a case needs no change here.
    int going = 0;
    for (const auto& c : cases)
        going += c.goes ? 1 : 0;
    // removeLeftovers returns how many files it removed.
    EXPECT_EQ (library::removeLeftovers (library::folder()), going);
    for (const auto& c : cases)
        EXPECT_EQ (c.file.existsAsFile(), ! c.goes) << c.file.getFileName();
}

// The leftover is made again while the owner is alive, so the second editor, which cannot own the
// library, meets it and must leave it.
TEST_F (LeftoversTest, AnEditorThatOwnsTheLibraryRemovesThemWhenItStartsAndOneThatDoesNotLeavesThem)
{
    const auto leftover = temporaryBeside (library::folder(), "ZK7_ProgramData.dat");
    ASSERT_TRUE (makeAged (leftover, juce::RelativeTime::minutes (5)));
    {
        ArrangementProcessor owner (nullptr, std::make_unique<ObjectStore> (library::folder()));
        ASSERT_TRUE (owner.ownsLibrary());
        EXPECT_FALSE (leftover.exists());

        // The owner's start has just removed the first copy, so a new aged one is needed for the
        // second editor.
        ASSERT_TRUE (makeAged (leftover, juce::RelativeTime::minutes (5)));
        ArrangementProcessor second (nullptr, std::make_unique<ObjectStore> (library::folder()));
        ASSERT_FALSE (second.ownsLibrary());
        EXPECT_TRUE (leftover.exists());
    }
}

//==============================================================================
class OversizedFilesTest : public LibraryTest
{};

TEST_F (OversizedFilesTest, FavouritesSettingsAndPresetBankLargerThanTheirCapsStartFromTheDefaults)
{
    const auto favourites = library::file (library::FAVORITES_FILE), settings = library::file (library::SETTINGS_FILE),
               presetBank = library::file (library::PRESET_BANK_FILE);
    // Whole files of each kind first, so that what they held would show if it were read.
    {
        // The writer is closed at the end of this block, before the files are enlarged below.
        ArrangementProcessor writer (nullptr, std::make_unique<ObjectStore> (library::folder()));
        writer.getMidi().favourites.assign (0, Favourites::PROGRAM, 1234);
        writer.getMidi().getSettings().set (30, "kept");
        writer.getBank().setRecordName (0, "Player's Set");
    }
    // Four gigabytes for favourites and two for settings and the bank: each is far over its cap.
    ASSERT_TRUE (makeSparse (favourites, juce::int64 (4) << 30));
    ASSERT_TRUE (makeSparse (settings, TWO_GB));
    ASSERT_TRUE (makeSparse (presetBank, TWO_GB));
    {
        ArrangementProcessor reader (nullptr, std::make_unique<ObjectStore> (library::folder()));
        // Each value the writer set is back at its default, which shows that the oversized file
        // was not read.
        EXPECT_TRUE (reader.getMidi().favourites.isEmpty (0));
        EXPECT_EQ (reader.getMidi().getSettings()[30], SettingsFile()[30]);
        EXPECT_EQ (reader.getBank().getRecordName (0), ArrangementRecord::defaultRecord (0).getName());
        EXPECT_EQ (presetBank.getSize(), TWO_GB);   // nothing written over it while it runs
    }
    // At the end the preset bank, which may hold the player's arrangements, goes aside whole.
    const auto aside = library::folder().findChildFiles (juce::File::findFiles, false, "ZK7 Preset bank (unreadable *");
    ASSERT_EQ (aside.size(), 1);
    EXPECT_EQ (aside[0].getSize(), TWO_GB);
    EXPECT_LT (presetBank.getSize(), library::ARRANGEMENTS_CAP.bytes);
}
