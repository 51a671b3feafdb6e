/*
 * Holds the fixed tables describing the instrument's object types and categories, and answers
 * lookups into them. objectTypeInfo finds a type's entry by code, and objectTypeName reads its
 * display name from that entry. The two type lists give the order in which banks are read and
 * written. Category names come from index or pair lookups, with fallbacks for values outside the
 * tables, and rangesText turns a sorted ID list into compact text.
 */
#include "model/ObjectType.h"

namespace
{
// clang-format off
const ObjectTypeInfo types[] = {
    { typeIntonation, "Intonation Table", "IntT*", "Dat*", nullptr, 127, "ZK7_Pat_Int_Data.dat", "intonations" },
    { typeSong, "Songs", "Song*", "Dat*", nullptr, 8191, "ZK7_Song_Data.dat", "songs" },
    { typeKeymap, "Keymaps", "KeyM*", "Dat*", nullptr, 8192, "ZK7_KeyMap_Data.dat", "keymaps" },
    { typeProgram, "Programs", "Prog*", "Dat*", "Prog_Dat*", 8191, "ZK7_ProgramData.dat", "programs" },
    { typeAlg, "Algs", "Alg**", "Data", nullptr, 8191, "ZK7_Alg_Data.dat", "algorithms" },
    { typeFxPreset, "FX Presets", "FXpr*", "Dat*", nullptr, 2559, "", "fxpresets" },
    { typeMulti, "Multi", "Set**", "Dat*", "Set*-Dat*", 8191, "ZK7_SetupData.dat", "multis" },
    { typeFxChain, "FX Chains", "FX***", "Data", "FX*-*Data", 8192, "ZK7_FX_Chain_Data.dat", "fxchains" },
    { typeSample, "Samples", "Samp*", "Dat*", nullptr, 8191, "", "samples" },
    { typeShiftPattern, "Shift Patterns", "PatS*", "Dat*", nullptr, 8191, "ZK7_Pat_Shift_Data.dat", "shiftpatterns" },
    { typeVelocityPattern, "Velocity Patterns", "PatV*", "Dat*", nullptr, 8191, "ZK7_Pat_Vel_Data.dat", "velocitypatterns" },
    { typeArp, "", "Arp *", "Dat*", nullptr, 8191, "ZK7_Arp_Data.dat", "arps" },
};
// clang-format on
}

// Songs and algorithms are not read at start-up, yet savedTypes below still writes them; FX
// presets and samples are in neither list.
const int loadedTypes[8] = { typeProgram, typeMulti, typeFxChain, typeKeymap, typeIntonation, typeShiftPattern, typeVelocityPattern, typeArp };

// The arp bank is written too: arps received from the instrument must survive a restart.
const int savedTypes[10] = {
    typeProgram, typeMulti, typeFxChain, typeKeymap, typeIntonation, typeShiftPattern, typeVelocityPattern, typeArp, typeSong, typeAlg
};

const ObjectTypeInfo* objectTypeInfo (int code)
{
    // Searches all twelve entries in order, so an unknown code falls through to nullptr.
    for (const auto& t : types)
        if (t.code == code)
            return &t;
    return nullptr;
}

int objectTypeOfDisplayCode (int displayCode)
{
    // Only the hundreds decide: 2105 / 100 is 21, so every code from 2100 to 2199 means programs.
    // Division truncates toward zero, so negative codes reach default and give 0.
    switch (displayCode / 100)
    {
        case 21: return typeProgram;
        case 22: return typeFxChain;
        case 23: return typeSong;
        case 24: return typeShiftPattern;
        case 25: return typeVelocityPattern;
        case 26: return typeIntonation;
        case 27: return typeKeymap;
        case 28: return typeMulti;
        case 29: return typeArp;
        default: return 0;
    }
}

std::string objectTypeName (int code)
{
    const auto* info = objectTypeInfo (code);
    // An unknown code gives an empty string, and so does the arp entry, whose display name is
    // empty.
    return info != nullptr ? info->displayName : "";
}

std::string categoryName (int category)
{
    static const char* const names[] = { "-----------",  "PIANO",    "E. PIANO", "CLAV",          "ORGAN",        "STRINGS", "PADS", "SYNTH",
                                         "BRASS / WIND", "ENSEMBLE", "HYBRID",   "GUITAR / BASS", "DRUMS / PERC", "MISC",    "FM" };
    // Indexes 0 to 14 cover the fifteen names; any other value, such as 20, comes back as its
    // decimal text "20".
    if (category >= 0 && category <= 14)
        return names[category];
    return std::to_string (category);
}

std::string categoryShortName (int category)
{
    static const char* const names[] = { "---",   "PIANO",  "E.PNO",  "CLAV",   "ORGAN", "STRING", "PADS", "SYNTH",
                                         "BRASS", "ENSMBL", "HYBRID", "GUITAR", "DRUMS", "MISC",   "FM" };
    if (category >= 0 && category <= 14)
        return names[category];
    // Outside 0..14 this ends up giving the decimal text as well.
    return categoryName (category);
}

std::string subCategoryName (int category, int sub)
{
    struct Sub
    {
        int category, sub;
        const char* name;
    };
    // clang-format off
    static const Sub subs[] = {
        { 1, 1, "German" }, { 1, 2, "Japanese" }, { 1, 3, "Triple" },
        { 2, 1, "77 Rhodes" }, { 2, 2, "73 Rhodes" }, { 2, 3, "Wurly" },
        { 3, 1, "Clavier" }, { 3, 2, "Harpsichord" }, { 3, 3, "Celeste" },
        { 4, 1, "B3" }, { 4, 2, "British Combo" }, { 4, 3, "Italian Combo" }, { 4, 4, "Pipe" },
        { 5, 1, "Mellotron" },
        { 7, 1, "Poly" }, { 7, 2, "Lead" }, { 7, 3, "Bass" },
        { 9, 1, "Mellotron" },
        { 11, 1, "Bass" }, { 11, 2, "Guitar" },
        { 12, 1, "Drums" }, { 12, 2, "Perc" },
    };
    // clang-format on
    for (const auto& s : subs)
        if (s.category == category && s.sub == sub)
            return s.name;
    // No entry has sub 0 or category 0, 6, 8, 10, 13 or 14, so those pairs, like any unmatched
    // pair, give an empty name.
    return {};
}

std::string fxCategoryName (int category)
{
    static const char* const names[] = { "------", "Reverb",     "Chorus",     "Flanger",  "Phaser", "Tremolo", "Panner",  "Organ",  "Delay",
                                         "Echo",   "Distortion", "Compressor", "Enhancer", "Filter", "Drums",   "Pitcher", "Guitar", "EQ" };
    if (category >= 0 && category <= 17)
        return names[category];
    // Negative values also land here, so -1 or 19 gives an empty name; only values above 20 become
    // digits.
    if (category <= 20)
        return {};
    return std::to_string (category);
}

std::string objectid::rangesText (const std::vector<int>& ids)
{
    std::string text;
    // Each pass takes one run: j climbs while the next ID is exactly one higher. For {3, 4, 5, 9}
    // the first pass stops at j = 2 and writes "3–5", and the second appends ", 9". A repeated ID
    // breaks a run, so {3, 3} gives "3, 3".
    for (size_t i = 0; i < ids.size();)
    {
        size_t j = i;
        while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1)
            ++j;
        text += (text.empty() ? "" : ", ") + std::to_string (ids[i]) + (j > i ? "\u2013" + std::to_string (ids[j]) : "");
        i = j + 1;
    }
    return text;
}
