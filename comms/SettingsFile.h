#pragma once

#include <juce_core/juce_core.h>

/** The controller state's 55 settings texts and their file format:
    each entry written as "^|" + entry + "|^". */
class SettingsFile
{
public:
    static constexpr int ENTRY_COUNT = 55;

    enum Entry
    {
        VERSION = 0,
        WINDOW_WIDTH = 6,
        WINDOW_HEIGHT = 7,
        /** The program each channel played when the editor last closed, channel 1 first (16 entries). */
        CHANNEL_PROGRAMS = 9,
        /** The playing mode when the editor last closed: 1 program, 2 multi. */
        PLAYING_MODE = 25,
        CURRENT_CHANNEL = 42,
        INPUT_PORT = 48,
        OUTPUT_PORT = 49
    };

    SettingsFile() { resetToDefaults(); }

    void resetToDefaults();

    const juce::String& operator[] (int entry) const { return entries.getReference (entry); }
    void set (int entry, const juce::String& text) { entries.set (entry, text); }

    /** A settings file's bytes as text: UTF-8 when they are valid UTF-8, else each
        byte a character (Windows-1252), as juce::String reads a file's text. A string
        made of bytes that are not UTF-8 is one that JUCE later walks past its end. */
    static juce::String textOf (const juce::MemoryBlock& content);
    /** The entries found in a settings text, in order. */
    static juce::StringArray parse (const juce::String& text);
    juce::String format() const;

    /** Takes the parsed entries of a file's text: more than two replace the
        list (at most 55, padded with "0"), fewer reset to the defaults. */
    void loadFromText (const juce::String& text);

    /** Loads the file; a missing file gets the defaults, written at once. */
    void load (const juce::File& file);
    bool save (const juce::File& file) const;

    /** An entry as a whole number from lowest to highest; anything else there (the
        defaults' "0", a sign, a fraction, text) gives the fallback. */
    int numberIn (int entry, int lowest, int highest, int fallback) const;

    /** Entry 42 as a channel 1..16; anything else there becomes "1". */
    int validatedChannel();

private:
    juce::StringArray entries;
};
