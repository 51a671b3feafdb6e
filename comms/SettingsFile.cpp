#include "comms/SettingsFile.h"
#include "library/LibraryFiles.h"

void SettingsFile::resetToDefaults()
{
    entries.clearQuick();
    for (int i = 0; i < ENTRY_COUNT; ++i)
        entries.add ("0");

    entries.set (0, "1.0.0");
    for (int i = 1; i <= 3; ++i)
        entries.set (i, "-1");
    entries.set (4, "100");
    entries.set (5, "0");
    entries.set (WINDOW_WIDTH, {});
    entries.set (WINDOW_HEIGHT, {});
    entries.set (8, "1");
}

juce::String SettingsFile::textOf (const juce::MemoryBlock& content)
{
    // Decoded from a copy that ends in a zero byte: createStringFromData reads one byte
    // past data that holds nothing after its byte-order mark. The size cap keeps a
    // settings file far below what an int counts.
    const auto size = juce::jmin (content.getSize(), (size_t) std::numeric_limits<int>::max() - 1);
    juce::MemoryBlock terminated (size + 1, true);
    terminated.copyFrom (content.getData(), 0, size);
    return juce::String::createStringFromData (terminated.getData(), (int) size);
}

juce::StringArray SettingsFile::parse (const juce::String& text)
{
    // Searched as UTF-8 bytes: juce::String::indexOf walks from the start of the text
    // to its start index on every call, which made reading a long file quadratic.
    const auto bytes = text.toStdString();
    juce::StringArray found;
    for (size_t position = 0;;)
    {
        const auto open = bytes.find ("^|", position);
        const auto close = open == std::string::npos ? open : bytes.find ("|^", open + 2);
        if (close == std::string::npos)
            break;

        // An empty entry ("^||^") is a real entry: the window size is empty until first laid out.
        found.add (juce::String::fromUTF8 (bytes.data() + open + 2, (int) (close - open - 2)));
        position = close + 2;
    }
    return found;
}

juce::String SettingsFile::format() const
{
    juce::String text;
    for (const auto& entry : entries)
        text << "^|" << entry << "|^";
    return text;
}

void SettingsFile::loadFromText (const juce::String& text)
{
    const auto found = text.length() < 6 ? juce::StringArray() : parse (text);

    if (found.size() <= 2)
    {
        resetToDefaults();
        return;
    }

    entries.clearQuick();
    for (int i = 0; i < juce::jmin (found.size(), ENTRY_COUNT); ++i)
        entries.add (found[i]);
    while (entries.size() < ENTRY_COUNT)
        entries.add ("0");
}

void SettingsFile::load (const juce::File& file)
{
    if (! file.existsAsFile())
    {
        resetToDefaults();
        save (file);
        return;
    }

    loadFromText (textOf (library::readWhole (file, library::SETTINGS_CAP)));
}

bool SettingsFile::save (const juce::File& file) const
{
    const auto text = format().toStdString();
    return library::writeAtomically (file, text.data(), text.size());
}

int SettingsFile::numberIn (int entry, int lowest, int highest, int fallback) const
{
    const auto& text = entries.getReference (entry);
    // Nine digits at most: getIntValue would wrap a longer number into the range.
    if (text.isEmpty() || text.length() > 9 || ! text.containsOnly ("0123456789"))
        return fallback;
    const int number = text.getIntValue();
    return number >= lowest && number <= highest ? number : fallback;
}

int SettingsFile::validatedChannel()
{
    const int channel = numberIn (CURRENT_CHANNEL, 1, 16, 1);
    entries.set (CURRENT_CHANNEL, juce::String (channel));
    return channel;
}
