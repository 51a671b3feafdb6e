// Generates the eight factory banks the program carries inside itself.
// The content is invented but shaped like an instrument's factory set: the
// ID ranges, object counts and payload sizes of each bank, names that read
// like real sounds, programs whose keymaps and FX chains exist, organ
// programs with their drawbar assignments, multis of four zones.
// Usage: factorygen <output folder>   (writes one <type>.bank file per bank)

#include "Random.h"
#include "model/ArpData.h"
#include "model/BankWriter.h"
#include "model/MultiRecord.h"
#include "model/ObjectType.h"
#include "model/ProgramRecord.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

namespace
{
using Objects = std::map<int, Bytes>;

// Every record starts with this fixed 20-byte name field. Longer names lose their tail and shorter
// ones are padded with spaces, so "Warm Pad" becomes 8 letters followed by 12 spaces.
Bytes name20 (const std::string& name)
{
    std::string padded = name.substr (0, 20);
    padded.resize (20, ' ');
    return Bytes (padded.begin(), padded.end());
}

// Each appended byte uses one draw from the shared generator. Changing a count anywhere therefore
// shifts every later value in the whole run, not just in the current record.
void fill (Bytes& b, Random& r, size_t count, int lo = 0, int hi = 127)
{
    for (size_t i = 0; i < count; ++i)
        b.push_back ((uint8_t) r.between (lo, hi));
}

/** Names that do not repeat: a second "Warm Pad" becomes "Warm Pad 2". */
class NameBook
{
public:
    // Trims the name to 20 characters and drops trailing spaces, then tries " 2", " 3" and so on
    // until it finds an unused candidate. The base is shortened so the suffix still fits: a
    // 20-character base becomes its first 18 characters plus " 2". Each bank's maker creates its
    // own NameBook, so a name is unique only within one bank.
    std::string unique (std::string name)
    {
        name = name.substr (0, 20);
        while (! name.empty() && name.back() == ' ')
            name.pop_back();
        std::string candidate = name;
        // The loop stops once the set lacks the candidate. An unused name is returned unchanged
        // and costs no suffix.
        for (int n = 2; used.count (candidate) != 0; ++n)
        {
            const std::string suffix = " " + std::to_string (n);
            candidate = name.substr (0, 20 - suffix.size()) + suffix;
        }
        used.insert (candidate);
        return candidate;
    }

private:
    // Holds every name already returned by this book, in its trimmed form. These are the forms
    // later candidates are compared against.
    std::set<std::string> used;
};

// Draws from the first list and then from the second, so each composed name costs exactly two
// draws.
std::string compose (Random& r, const std::vector<std::string>& first, const std::vector<std::string>& second)
{
    return r.pick (first) + " " + r.pick (second);
}

/** Distinct IDs in first..last (both always included), ascending. */
std::vector<int> scatteredIds (Random& r, int count, int first, int last)
{
    // Both end points are seeded first, so they are always among the result. A std::set discards
    // repeated draws and returns the IDs ascending. The loop ends only if count is at most last -
    // first + 1. A count below 2 still yields both ends.
    std::set<int> ids { first, last };
    while ((int) ids.size() < count)
        ids.insert (r.between (first, last));
    return { ids.begin(), ids.end() };
}

std::vector<int> idRanges (std::initializer_list<std::pair<int, int>> ranges)
{
    // Pairs are inclusive and expanded in the order given: { {1,3}, {10,11} } gives 1 2 3 10 11. A
    // pair with from > to adds nothing, and overlapping pairs produce repeated IDs.
    std::vector<int> ids;
    for (const auto& [from, to] : ranges)
        for (int id = from; id <= to; ++id)
            ids.push_back (id);
    return ids;
}

//==============================================================================
// Keymaps: a sample map per instrument family.
struct KeymapFamily
{
    // makeKeymaps files each keymap ID under this number, and makePrograms fetches the list with
    // at(). Every category used by a program, including the init programs, therefore needs a
    // family with the same number.
    int category;   // the program category that plays it
    // Base names for this family. A keymap's name is one of these plus a suffix from
    // keymapSuffixes, made unique by the NameBook.
    std::vector<std::string> names;
};

// clang-format off
const std::vector<KeymapFamily> keymapFamilies = {
    { 1, { "Grand", "Concert Grand", "Upright", "Bright Grand", "Baby Grand", "Studio Grand", "Felt Piano", "Tack Piano" } },
    { 2, { "Rhodes 73", "Rhodes 77", "Wurly 200", "Tine EP", "Suitcase", "Reed EP", "CP Grand" } },
    { 3, { "Clavinet", "Harpsichord", "Celeste", "Pianet", "Cembalo" } },
    { 4, { "Tonewheel", "Combo Org", "Pipe Organ", "Reed Organ", "Perc Organ" } },
    { 5, { "Violins", "Violas", "Celli", "Basses", "Str Ens", "Pizz Str", "Mellotron Str" } },
    { 6, { "Pad Wave", "Choir Aah", "Vox Pad", "Glass Pad", "Air Pad", "Noise Pad" } },
    { 7, { "Saw Wave", "Square Wave", "Pulse Wave", "Sync Wave", "Bass Wave", "Lead Wave" } },
    { 8, { "Trumpet", "Trombone", "Fr Horn", "Alto Sax", "Tenor Sax", "Flute", "Clarinet", "Oboe" } },
    { 9, { "Orch Hit", "Full Orch", "Mellotron Ch", "Choir Ens", "Brass Ens" } },
    { 10, { "Hybrid Wav", "Bell Pad", "Spectral", "Granular", "Texture" } },
    { 11, { "Finger Bass", "Pick Bass", "Fretless", "Nylon Gtr", "Steel Gtr", "Jazz Gtr", "Clean Gtr" } },
    { 12, { "Kick", "Snare", "HiHat", "Toms", "Cymbal", "Conga", "Shaker", "Kit" } },
    { 13, { "Marimba", "Vibes", "Kalimba", "SFX", "Music Box", "Steel Drum" } },
    { 14, { "FM Bell", "FM EP", "FM Bass", "FM Brass", "FM Mallet" } },
};
// clang-format on

const std::vector<std::string> keymapSuffixes = { "L1", "L2", "L3", "Soft", "Hard", "Rel", "Mono", "St", "Loop", "Short", "Long", "Vel" };

Objects makeKeymaps (Random& r, std::map<int, std::vector<int>>& byCategory)
{
    Objects objects;
    NameBook names;
    // 920 IDs are spread over 1..3651, with IDs 1 and 3651 always present.
    const auto ids = scatteredIds (r, 920, 1, 3651);

    for (size_t i = 0; i < ids.size(); ++i)
    {
        // Families are dealt out by position rather than drawn. 920 = 14 × 65 + 10, so the first
        // ten families get 66 keymaps each and the last four get 65.
        const auto& family = keymapFamilies[i % keymapFamilies.size()];
        byCategory[family.category].push_back (ids[i]);

        // The family name is drawn before the suffix. The NameBook numbers repeats such as a
        // second "Grand Soft".
        Bytes payload = name20 (names.unique (r.pick (family.names) + " " + r.pick (keymapSuffixes)));
        bytes::append (payload, "ZK5");
        payload.push_back (0x05);
        // A header and one 16-byte entry per sample zone; most maps are small, a few are huge.
        const int zones = r.chance (8) ? r.between (60, 288) : r.between (2, 42);
        // Eight header bytes follow the marker. The zone entries start after them.
        fill (payload, r, 8);
        for (int z = 0; z < zones; ++z)
        {
            // Each zone entry's first byte rises evenly across 0..127. With 4 zones it is 0, 32,
            // 64, 96. Because z < zones, z * 128 / zones stays below 128.
            payload.push_back ((uint8_t) std::min (127, z * 128 / std::max (1, zones)));
            fill (payload, r, 15);
        }
        // The IDs from scatteredIds are distinct, so no keymap overwrites another. The payload is
        // 32 + 16 × zones bytes, from 64 bytes for 2 zones to 4640 for 288.
        objects[ids[i]] = payload;
    }
    return objects;
}

//==============================================================================
// FX chains: units drawn from the effect code table, sorted by what they do.
struct FxFamily
{
    // makeProgram looks chains up by this key. The keys are each program category's insertFx plus
    // "Reverb", "Delay" and "Chorus", so each of those must end up with at least one chain.
    std::string category;
    // Effect unit IDs this family can start a chain with. makeChain writes each one as two
    // big-endian bytes.
    std::vector<int> unitIds;
    std::vector<std::string> names;
};

// clang-format off
const std::vector<FxFamily> fxFamilies = {
    { "Reverb", { 1, 2, 4, 7, 10, 100, 101, 3 }, { "Hall", "Room", "Plate", "Chamber", "Cathedral", "Booth", "Studio", "Ambience", "Spring" } },
    { "Chorus", { 200, 201, 202, 203, 404 }, { "Chorus", "Ensemble", "Dimension", "Shimmer", "Wide Chorus" } },
    { "Flanger", { 225, 226, 227, 459, 321 }, { "Flanger", "Jet Flange", "Tape Flange", "Through Zero" } },
    { "Phaser", { 250, 251, 253, 256, 387 }, { "Phaser", "Phase 90", "Slow Phase", "Stereo Phase" } },
    { "Tremolo", { 270, 271, 272 }, { "Tremolo", "Trem Pulse", "Vibe Trem", "Harmonic Trem" } },
    { "Panner", { 275, 276, 277, 280, 281 }, { "Auto Pan", "Stereo Width", "Spinner", "Ping Pan" } },
    { "Organ", { 290, 291, 292, 293, 298, 299 }, { "Rotary", "Leslie Slow", "Leslie Fast", "Rotor Drive", "Cabinet" } },
    { "Delay", { 150, 151, 152, 170, 171, 190, 450 }, { "Delay", "Tape Echo", "Ping Pong", "Dotted 8th", "Slap Back", "Analog Dly" } },
    { "Distortion", { 300, 301, 302, 303, 323, 390 }, { "Overdrive", "Fuzz", "Crunch", "Tube Drive", "Bit Crush", "Saturator" } },
    { "Compressor", { 330, 331, 332, 333, 341 }, { "Compressor", "Squeeze", "Limiter", "Opto Comp", "Bus Comp" } },
    { "Enhancer", { 370, 371 }, { "Enhancer", "Exciter", "Air Boost", "Presence" } },
    { "Filter", { 284, 360, 361, 362, 365 }, { "Wah", "Auto Filter", "Env Filter", "Low Pass", "Talk Box" } },
    { "Pitcher", { 385, 386, 381, 382, 409 }, { "Pitch Shift", "Octaver", "Detune", "Harmonizer", "Freq Shift" } },
    { "Guitar", { 285, 310, 311, 312, 327, 104 }, { "Amp Sim", "Combo Amp", "Stack", "Cab Sim", "Twin Amp" } },
    { "EQ", { 350, 351, 352, 353, 354 }, { "EQ", "Para EQ", "Graphic EQ", "Shelf EQ", "Tilt EQ" } },
};
// clang-format on

const std::vector<std::string> fxPrefixes = { "Little", "Big",  "Warm", "Bright", "Dark", "Vintage", "Modern", "Small", "Large",
                                              "Soft",   "Deep", "Wide", "Short",  "Long", "Clean",   "Lush",   "Tight", "Classic" };

// clang-format off
const std::vector<std::string> controlLabels = { "Wet/Dry", "Reverb Time", "Pre Delay", "HF Damp", "Rate", "Depth", "Feedback",
                                                  "Delay Time", "Drive", "Tone", "Level", "Threshold", "Ratio", "Attack",
                                                  "Release", "Cutoff", "Resonance", "Speed", "Mix", "Low Gain", "High Gain" };
// clang-format on

Bytes controlList (Random& r, int count, const std::vector<std::string>& labels, int firstNumber)
{
    // The list head holds the entry count in a single byte. Each entry has an 8-byte head: three
    // zeros, its number, a big-endian 16-bit value, a zero and the text length counting the
    // terminator. The text and a zero follow. Labels wrap, so firstNumber 20 with i = 1 takes
    // label 21 % 21 = 0, "Wet/Dry".
    Bytes list { 0x01, 0x02, 0x00, (uint8_t) count };
    for (int i = 0; i < count; ++i)
    {
        const std::string text = labels[(size_t) (i + firstNumber) % labels.size()];
        // About 30% of the controls get 0xFFFF instead of a value in 0..127.
        const int value = r.chance (30) ? 0xFFFF : r.between (0, 127);
        list.insert (list.end(), { 0, 0, 0, (uint8_t) (firstNumber + i), (uint8_t) (value >> 8), (uint8_t) value, 0, (uint8_t) (text.size() + 1) });
        bytes::append (list, text);
        list.push_back (0);
    }
    return list;
}

// A chain is laid out as the name, the marker, one 4-byte header entry per unit, the settings, a
// second per-unit section with parameter values, and finally a control list. The units vector must
// hold at most 255 units, since its size is stored in one byte.
Bytes makeChain (Random& r, const std::string& name, const std::vector<int>& units)
{
    const int n = (int) units.size();
    Bytes payload = name20 (name);

    // Chain header: one 4-byte entry per unit, then the two zero bytes before the settings.
    bytes::append (payload, "ZK5");
    payload.push_back (0x07);
    // Each unit ID is written high byte first, followed by the constant bytes 0x01 and 0x7F.
    for (const int unit : units)
        payload.insert (payload.end(), { (uint8_t) (unit >> 8), (uint8_t) unit, 0x01, 0x7F });
    payload.insert (payload.end(), { 0, 0 });

    // The offset is 20 name bytes, 3 marker bytes, one type byte, 4n header bytes and the two
    // zeros. For a single unit this is 30.
    payload.push_back (0x14);   // the settings start here (k = 26 + 4n)
    fill (payload, r, 348);
    // The unit count lands 349 bytes after offset k: the 0x14 byte plus 348 filler bytes come
    // first.
    payload.push_back ((uint8_t) n);

    for (const int unit : units)
    {
        // Each unit carries 12..62 parameters. A unit's section is 8 + 2 × parameters bytes: its
        // ID, 4 spare bytes, a 16-bit count, and a zero plus a value for each parameter.
        const int parameters = r.between (12, 62);
        payload.insert (payload.end(), { (uint8_t) (unit >> 8), (uint8_t) unit });
        fill (payload, r, 4);
        payload.insert (payload.end(), { (uint8_t) (parameters >> 8), (uint8_t) parameters });
        for (int p = 0; p < parameters; ++p)
            payload.insert (payload.end(), { 0, (uint8_t) r.between (0, 127) });
    }

    // The control list has 2..10 entries, numbered from a start drawn in 0..20.
    bytes::append (payload, controlList (r, r.between (2, 10), controlLabels, r.between (0, 20)));
    return payload;
}

Objects makeFxChains (Random& r, std::map<std::string, std::vector<int>>& byCategory)
{
    Objects objects;
    NameBook names;
    // 2719 IDs are spread over 1..4085. ID 1 is always included, because scatteredIds keeps both
    // end points.
    auto ids = scatteredIds (r, 2719, 1, 4085);

    // Chain 1 is the small booth every piano starts with: one reverb unit.
    objects[1] = makeChain (r, names.unique ("Little Booth"), { 1 });
    // The booth counts as a reverb, so programs can also pick it as their aux 1 chain.
    byCategory["Reverb"].push_back (1);

    // The loop starts at 1 because ids[0] is the booth's ID 1, which is already filled. Families
    // are dealt out by position, so each of the 15 families gets about 181 chains.
    for (size_t i = 1; i < ids.size(); ++i)
    {
        const auto& family = fxFamilies[i % fxFamilies.size()];
        std::vector<int> units { r.pick (family.unitIds) };
        // 60% of chains get one to three extra units from randomly drawn families. Chains
        // therefore hold 1..4 units, and only the first unit matches the family the chain is filed
        // under.
        const int extra = r.chance (60) ? r.between (1, 3) : 0;
        for (int u = 0; u < extra; ++u)
            units.push_back (r.pick (fxFamilies[(size_t) r.between (0, (int) fxFamilies.size() - 1)].unitIds));

        const std::string name = names.unique (r.pick (fxPrefixes) + " " + r.pick (family.names));
        objects[ids[i]] = makeChain (r, name, units);
        byCategory[family.category].push_back (ids[i]);
    }
    return objects;
}

//==============================================================================
// Programs.
struct ProgramCategory
{
    // Keys the keymap list the programs draw from. It is also the value written to the program's
    // category field.
    int category;
    // Every ID in firstId..lastId becomes a program. The table's ranges run on without gaps from 1
    // to 1136, the same range makeMultis draws zone programs from.
    int firstId, lastId;
    // The bounds layerCountFor skews towards. Organs with a sub-category other than 4 ignore them
    // and always get 1 or 2 layers.
    int minLayers, maxLayers;
    // Sub-categories drawn uniformly for each program. In category 4, sub 4 is the only one that
    // does not make an organ.
    std::vector<int> subs;
    // Word lists for the two halves of a composed name. Category 4 replaces the second list with
    // organNouns for the drawn sub-category.
    std::vector<std::string> first, second;
    // Must match an FxFamily category, or the program's insert chain has nothing to pick from.
    std::string insertFx;   // the FX category its insert chain comes from
};

// clang-format off
const std::vector<ProgramCategory> programCategories = {
    { 1, 1, 80, 1, 12, { 1, 2, 3 }, { "Dyn", "Bright", "Warm", "Soft", "Concert", "Studio", "Jazz", "Pop", "Mellow", "Stage", "Felt", "Ballad" },
      { "Grand", "Piano", "9ft Grand", "Upright", "Keys", "Hammers", "Tack", "Baby Grand" }, "EQ" },
    { 2, 81, 112, 2, 8, { 1, 2, 3 }, { "Suitcase", "Tine", "Bark", "Soft", "Funky", "Vintage", "Dyno", "Chorus" },
      { "Rhodes", "EP", "Wurly", "Mk I", "Mk II", "Stage 73", "Keys" }, "Tremolo" },
    { 3, 113, 118, 1, 4, { 1, 2, 3 }, { "Funky", "Wah", "Baroque", "Bright", "Muted" }, { "Clav", "Harpsi", "Celeste", "Pianet" }, "Filter" },
    { 4, 119, 190, 1, 2, { 1, 2, 3, 4 }, { "Full", "Jazz", "Gospel", "Rock", "Perc", "Soft", "Church", "Classic", "Dirty", "Smooth" },
      { "Drawbars", "B3", "Organ", "Tonewheel", "Combo", "Pipes", "Swell", "Chorale" }, "Organ" },
    { 5, 191, 290, 2, 16, { 0, 1 }, { "Lush", "Legato", "Warm", "Pizz", "Tremolo", "Chamber", "Epic", "Octave" },
      { "Strings", "Violins", "Celli", "Str Ens", "Quartet", "Section" }, "EQ" },
    { 6, 291, 420, 2, 14, { 0 }, { "Warm", "Glass", "Analog", "Dark", "Airy", "Shimmer", "Slow", "Dream", "Space" },
      { "Pad", "Sweep", "Choir", "Vox", "Texture", "Cloud", "Haze" }, "Chorus" },
    { 7, 421, 640, 1, 10, { 1, 2, 3 }, { "Fat", "Saw", "Square", "Sync", "Mono", "Poly", "Acid", "Dirty", "Hard" },
      { "Lead", "Bass", "Brass", "Stab", "Pluck", "Keys", "Arp", "Sub" }, "Delay" },
    { 8, 641, 740, 2, 12, { 0 }, { "Solo", "Big", "Muted", "Jazz", "Section", "Breathy", "Bright", "Soft" },
      { "Trumpet", "Trombone", "Horns", "Sax", "Flute", "Clarinet", "Winds", "Brass" }, "Compressor" },
    { 9, 741, 820, 6, 32, { 0, 1 }, { "Full", "Epic", "Film", "Tutti", "Grand", "Mellow", "Classic" },
      { "Orchestra", "Ensemble", "Choir", "Tutti", "Score", "Mellotron" }, "EQ" },
    { 10, 821, 900, 4, 20, { 0 }, { "Morph", "Motion", "Crystal", "Pulse", "Evolve", "Spectral", "Bell" },
      { "Layers", "Scape", "Hybrid", "Drift", "Waves", "Sphere" }, "Phaser" },
    { 11, 901, 990, 1, 6, { 1, 2 }, { "Finger", "Pick", "Fretless", "Slap", "Nylon", "Steel", "Jazz", "Clean", "Muted" },
      { "Bass", "Guitar", "Gtr", "Strum", "Harmonics" }, "Guitar" },
    { 12, 991, 1060, 8, 32, { 1, 2 }, { "Studio", "Rock", "Jazz", "Dance", "Latin", "Vintage", "Brush", "Room" },
      { "Kit", "Drums", "Perc", "Loop", "Congas", "Toys" }, "Compressor" },
    { 13, 1061, 1110, 1, 12, { 0 }, { "Music", "Wooden", "Steel", "Dreamy", "Toy", "Glass" },
      { "Box", "Marimba", "Vibes", "Kalimba", "Mallets", "FX", "Bells" }, "Delay" },
    { 14, 1111, 1136, 1, 6, { 0 }, { "FM", "DX", "Digital", "Crystal", "Tubular" }, { "EP", "Bell", "Bass", "Brass", "Mallet", "Lead" }, "Chorus" },
};
// clang-format on

// clang-format off
const std::vector<std::string> parameterLabels = { "Filter Cutoff", "Resonance", "Attack", "Decay", "Release", "Vibrato Depth",
                                                    "Vibrato Rate", "Brightness", "Layer Mix", "Detune", "Reverb Send", "Delay Send",
                                                    "Tremolo Rate", "Drive", "Stereo Width", "Env Amount", "Glide", "Key Click",
                                                    "Velocity Sens", "Tone", "Body", "Damper Noise", "Release Noise", "Sub Level",
                                                    "Noise Level", "LFO Rate", "LFO Depth", "Formant", "Bite", "Air" };
// clang-format on

const std::vector<std::string> layerNames = { "Main",    "Release", "Body",    "Attack", "Air",  "Sub",   "Octave", "Noise",  "Hammer",
                                              "Sustain", "Tail",    "Shimmer", "Low",    "High", "Click", "Bow",    "Breath", "Ring" };

// clang-format off
const std::vector<std::string> descriptions = {
    "Use the mod wheel to open the filter.", "Knob 1 sets the brightness; knob 2 the release.",
    "Velocity switches between soft and hard samples.", "Slider 1 blends the layers.",
    "Aftertouch adds vibrato. Sustain pedal holds the pad.", "Designed for split playing below C3.",
    "Rotary speed on the mod wheel.", "A classic sound for ballads and pop." };
// clang-format on

constexpr int DRAWBAR_CONTROLLERS[9] = { 12, 13, 22, 23, 24, 25, 26, 27, 28 };

Bytes makeLayer (Random& r, int layerIndex, int layers, const std::vector<int>& keymaps)
{
    Bytes block;
    // The leading 0x09 is followed by LAYER_SIZE - 1 filler bytes. The fields below overwrite
    // parts of that filler in place.
    block.push_back (0x09);
    fill (block, r, program::LAYER_SIZE - 1, 0, 100);

    // The keyboard is cut into equal slices by layer count. With 3 layers the span is 42, so split
    // layers cover 0..41, 42..83 and 84..125. Only 30% of multi-layer programs split; the others,
    // and every single-layer program, use the full range 0..127.
    const int span = 128 / std::max (1, layers);
    const bool split = layers > 1 && r.chance (30);
    bytes::put8 (block, program::layer::ZONE_LOW, split ? std::min (127, layerIndex * span) : 0);
    bytes::put8 (block, program::layer::ZONE_HIGH, split ? std::min (127, layerIndex * span + span - 1) : 127);

    // A quarter of the layers get a second keymap. Those set flag 0x20; the others store keymap 0.
    const bool second = r.chance (25);
    bytes::put8 (block, program::layer::FLAGS, second ? 0x20 : 0x00);
    bytes::put16 (block, program::layer::KEYMAP1, r.pick (keymaps));
    bytes::put16 (block, program::layer::KEYMAP2, second ? r.pick (keymaps) : 0);
    // The layer level is drawn in 0..12 and stored negated.
    bytes::put8 (block, program::layer::LEVEL, -r.between (0, 12));
    bytes::put8 (block, 289, 20);

    // 40% of layers get program::layer::UNNAMED. Of the rest, 15% are blank and the others get a
    // layer name. The second chance is drawn only when the first fails.
    std::string name = r.chance (40) ? program::layer::UNNAMED : r.chance (15) ? std::string (20, ' ') : r.pick (layerNames);
    name.resize (20, ' ');
    // The name is padded or cut to 20 characters before the copy. The copy therefore always writes
    // 20 bytes starting at program::layer::NAME.
    std::copy (name.begin(), name.end(), block.begin() + program::layer::NAME);
    return block;
}

Bytes nameList (Random& r, int count, const std::string& description)
{
    // Same entry layout as controlList. Entries 0..count-2 are numbered 1..count-1 and take
    // parameterLabels in turn, wrapping after 30. The last entry is always the description, under
    // DESCRIPTION_NUMBER. With count 1 the list holds only the description.
    Bytes list { 0x01, 0x02, 0x00, (uint8_t) count };
    for (int i = 0; i < count; ++i)
    {
        const bool isDescription = i == count - 1;
        const int number = isDescription ? program::DESCRIPTION_NUMBER : i + 1;
        const std::string text = isDescription ? description : parameterLabels[(size_t) i % parameterLabels.size()];
        // Half of the named parameters get 0xFFFF instead of a value.
        const int value = r.chance (50) ? 0xFFFF : r.between (0, 127);
        list.insert (list.end(), { 0, 0, 0, (uint8_t) number, (uint8_t) (value >> 8), (uint8_t) value, 0, (uint8_t) (text.size() + 1) });
        bytes::append (list, text);
        list.push_back (0);
    }
    return list;
}

Bytes assignmentList (Random& r, bool organ, int names)
{
    std::vector<std::array<int, 4>> entries;
    if (organ)
    {
        // A registration: one entry per drawbar controller, then the rotor speed on the mod wheel.
        for (int d = 0; d < 9; ++d)
            entries.push_back ({ 1, 40 + d, d < 3 || r.chance (40) ? r.between (64, 127) : 0, DRAWBAR_CONTROLLERS[d] });
        // Organ lists therefore hold 10 entries, or 11 when the optional entry 50 on controller 64
        // is added.
        entries.push_back ({ 1, 49, 0, 1 });
        if (r.chance (50))
            entries.push_back ({ 1, 50, r.between (0, 127), 64 });
    }
    else
    {
        static const int knobs[] = { 1, 71, 72, 73, 79, 14, 17, 18, 64, 2, 80, 81 };
        // A non-organ program never gets more assignments than it has named parameters. The
        // controllers cycle through the twelve knobs.
        const int count = std::min (names, r.between (2, 12));
        for (int i = 0; i < count; ++i)
            entries.push_back ({ 1, i + 1, r.chance (30) ? -1 : r.between (0, 127), knobs[i % 12] });
    }

    // The list head is 00 03 followed by the entry count as a big-endian 16-bit number. Each entry
    // then takes four bytes.
    Bytes list { 0x00, 0x03, (uint8_t) (entries.size() >> 8), (uint8_t) entries.size() };
    for (const auto& e : entries)
        for (const int b : e)
            list.push_back ((uint8_t) b);
    return list;
}

// Everything decided about a program before its bytes are built. makePrograms fills it in and
// makeProgram turns it into a record.
struct ProgramPlan
{
    std::string name;
    int category, sub;
    int layers;
    // True only for category 4 programs whose sub-category is not 4. It selects the drawbar
    // assignment list and program::ORGAN_KIND.
    bool organ;
};

// The record is built as name, marker, type bytes, a common block with its own marker, 91 filler
// bytes, then the layers, name list, assignment list and tail. The fixed-offset writes below land
// inside the filler.
Bytes makeProgram (Random& r, const ProgramPlan& plan, const std::vector<int>& keymaps, std::map<std::string, std::vector<int>>& chains,
                   const std::string& insertFx)
{
    Bytes record = name20 (plan.name);
    bytes::append (record, "ZK5");
    record.insert (record.end(), { 0x04, 0x08 });

    Bytes common;
    bytes::append (common, "ZK5");
    common.insert (common.end(), { 0x03, 0x03 });
    fill (common, r, program::COMMON_SIZE - 5, 0, 60);
    record.insert (record.end(), common.begin(), common.end());
    // setField and the put8 calls overwrite bytes in place, up to the reserved text ending at byte
    // 156. This filler must therefore exist before them.
    fill (record, r, 91, 0, 100);

    using F = program::Field;
    program::setField (record, F::category, plan.category);
    program::setField (record, F::subCategory, plan.sub);
    program::setField (record, F::song, 0);
    program::setField (record, F::layerCount, plan.layers);
    bytes::put8 (record, 61, r.between (0, 31));
    // Category 7 programs bend a full octave each way; all other categories bend two semitones.
    program::setField (record, F::pitchBendUp, plan.category == 7 ? 12 : 2);
    program::setField (record, F::pitchBendDown, plan.category == 7 ? -12 : -2);
    program::setField (record, F::outGain, -r.between (0, 6));
    program::setField (record, F::outPan, 0);
    // operator[] creates an empty list for an unknown key. Each key used here must therefore
    // already hold chains from makeFxChains.
    program::setField (record, F::insertChain, r.pick (chains[insertFx]));
    program::setField (record, F::aux1Chain, r.pick (chains["Reverb"]));
    // Aux 1 is always a reverb chain. Aux 2 is a delay or a chorus chain, half and half.
    program::setField (record, F::aux2Chain, r.pick (chains[r.chance (50) ? "Delay" : "Chorus"]));
    bytes::put8 (record, 111, r.between (10, 60));
    bytes::put8 (record, 112, r.between (0, 40));
    const std::string reserved = "ProgramRFU012567";
    // The same fixed 16 characters fill bytes 141..156 of every program.
    std::copy (reserved.begin(), reserved.end(), record.begin() + 141);
    program::setField (record, F::kind, plan.organ ? program::ORGAN_KIND : 0);

    for (int l = 0; l < plan.layers; ++l)
        bytes::append (record, makeLayer (r, l, plan.layers, keymaps));
    // Only a program with fewer than program::MAX_LAYERS layers gets this extra zero after its
    // layers.
    if (plan.layers < program::MAX_LAYERS)
        record.push_back (0x00);

    // Up to 31 named parameters, the last one the description; fewer on the biggest programs.
    const int maxNames = plan.layers >= 20 ? 12 : 31;
    // Programs with 20 or more layers get 4..12 named parameters, and all others get 4..31.
    const int names = r.between (std::min (4, maxNames), maxNames);
    bytes::append (record, nameList (r, names, r.pick (descriptions)));
    bytes::append (record, assignmentList (r, plan.organ, names));

    // The tail; longer where a small program would fall below the smallest size.
    const size_t tail = std::max<size_t> (444, 1281 > record.size() + 444 ? 1281 - record.size() : 0);
    fill (record, r, tail, 0, 90);
    return record;
}

/** Second words of organ names by sub-category (B3, British combo, Italian combo, pipe); as many
    draws as any other name, so the rest of the content stays as it was. */
// clang-format off
const std::map<int, std::vector<std::string>> organNouns = {
    { 1, { "Drawbars", "B3", "Tonewheel", "Organ" } },
    { 2, { "Brit Combo", "Combo", "Transistor", "Beat Organ" } },
    { 3, { "Ital Combo", "Combo", "Compact", "Transistor" } },
    { 4, { "Pipes", "Church Organ", "Chorale", "Swell" } },
};
// clang-format on

int layerCountFor (Random& r, const ProgramCategory& c)
{
    // Three programs in a hundred jump to 20 or 32 layers, whatever the category's bounds.
    if (r.chance (3))
        return r.chance (50) ? 20 : 32;
    // Most programs are small: a skew towards the minimum.
    const double u = (double) r.between (0, 1000) / 1000.0;
    // u runs from 0 to 1 in steps of 0.001, and raising it to the power 1.6 pulls results towards
    // the minimum. For 2..16 layers, u = 0.5 gives 0.33 × 14 + 0.5 = 5.1, so 7 layers. u = 0 gives
    // 2 and u = 1 gives 16.
    return c.minLayers + (int) ((c.maxLayers - c.minLayers) * std::pow (u, 1.6) + 0.5);
}

Objects makePrograms (Random& r, const std::map<int, std::vector<int>>& keymapsByCategory, std::map<std::string, std::vector<int>>& chains)
{
    Objects objects;
    NameBook names;
    // The name of program 1 is reserved first, so a composed "Dyn 9ft Grand" from category 1
    // becomes "Dyn 9ft Grand 2".
    names.unique ("Dyn 9ft Grand");

    for (const auto& c : programCategories)
    {
        // at() throws std::out_of_range if no keymap family shares this category number.
        const auto& keymaps = keymapsByCategory.at (c.category);
        for (int id = c.firstId; id <= c.lastId; ++id)
        {
            ProgramPlan plan;
            plan.category = c.category;
            // The sub-category is drawn even for IDs that override it, which keeps the draw
            // sequence the same.
            plan.sub = r.pick (c.subs);
            if (id == 119)
                plan.sub = 1;   // the first tonewheel organ of the set
            // Organ status is decided from the sub-category before the layer count. Organs draw
            // 1..2 layers and never reach layerCountFor.
            plan.organ = c.category == 4 && plan.sub != 4;
            plan.layers = plan.organ ? r.between (1, 2) : layerCountFor (r, c);
            // An organ's name says which kind of organ its sub-category files it as.
            const auto& nouns = c.category == 4 ? organNouns.at (plan.sub) : c.second;
            // Program 1 takes its reserved name without a draw. Every other ID spends two draws in
            // compose.
            plan.name = id == 1 ? "Dyn 9ft Grand" : names.unique (compose (r, c.first, nouns));
            if (id == 1)
                plan.sub = 1;
            objects[id] = makeProgram (r, plan, keymaps, chains, c.insertFx);
        }
    }

    // Starting points for the player's own programs.
    const std::pair<const char*, int> inits[] = { { "Init ZEPH", 7 }, { "Init TW3 Organ", 4 }, { "Init Split", 1 }, { "Init Drum Kit", 12 }, { "Init FM", 14 } };
    // The five init programs take IDs 2043..2047.
    int id = 2043;
    for (const auto& [name, category] : inits)
    {
        // The fields are set in order: name, category, sub-category, layers, organ. The organ init
        // uses sub-category 1 and is an organ. The drum-kit init gets 32 layers, and the rest get
        // one.
        const ProgramPlan plan { names.unique (name), category, category == 4 ? 1 : 0, category == 12 ? 32 : 1, category == 4 };
        // The organ init takes its insert chain from the "Organ" FX family, and all other inits
        // from "EQ".
        objects[id++] = makeProgram (r, plan, keymapsByCategory.at (category), chains, category == 4 ? "Organ" : "EQ");
    }
    return objects;
}

//==============================================================================
// Multis: four zones each, walked exactly as the program walks them.
Bytes makeTextBlock (Random& r, bool lengthPrefixed, const std::string& zoneName)
{
    Bytes block;
    fill (block, r, 52, 0, 100);
    // The tempo is stored in hundredths, so a draw of 120 writes 12000.
    bytes::put16 (block, 16, r.between (60, 180) * 100);   // tempo in hundredths

    if (lengthPrefixed)
    {
        // Byte 42 records which of the two text layouts follows.
        block[42] = 1;
        auto field = [&] (int headSize, const std::string& text)
        {
            // Each field starts with its text length, then headSize - 1 filler bytes, then the
            // text without a terminator.
            block.push_back ((uint8_t) text.size());
            fill (block, r, (size_t) headSize - 1, 0, 30);
            bytes::append (block, text);
        };
        field (6, zoneName);
        field (6, "Riff " + std::to_string (r.between (1, 99)));
        field (4, "Arp");
        fill (block, r, 6, 0, 30);
        field (4, "Notes " + std::to_string (r.between (1, 9)));   // the walk ends 8 bytes before this field's end
        // "Notes 5" makes an 11-byte field: length, 3 filler bytes, 7 letters. Removing 8 bytes
        // leaves only its length byte and two filler bytes.
        block.resize (block.size() - 8);
    }
    else
    {
        block[42] = 0;
        // The 52 random bytes are cut to 49. This keeps the tempo at 16..17 and the layout byte at
        // 42.
        block.resize (49);
        for (int text = 0; text < 4; ++text)
        {
            // A flag, a spare byte, then a 16-bit length whose low byte is the text's first byte.
            const std::string content = text == 0 ? zoneName : "Text " + std::to_string (text);
            // The stored length is one more than the text.
            block.insert (block.end(), { 1, 0, 0, (uint8_t) (content.size() + 1) });
            bytes::append (block, content);
            // Only the first three texts are followed by three zero bytes; the fourth ends the
            // block.
            if (text < 3)
                block.insert (block.end(), { 0, 0, 0 });
        }
    }
    return block;
}

/** A controller list as the zone walk reads it: an 8-byte head whose 32-bit
    count ends in the first entry's byte 0, then the entries. An empty entry is
    recognised by a 0xFF right after it, so one is only made before another entry. */
void appendControllerList (Bytes& zone, Random& r, int count, int fullSize, int emptySize)
{
    // The count is split across the head and the first entry. Its bits 16..23 and 8..15 end the
    // head, and its low byte becomes the first entry's byte 0. For count 300 the head ends 00 01
    // and the first entry starts 0x2C. A count of 0 writes the head alone, without that low byte.
    zone.insert (zone.end(), { 0x01, 0x04, 0, 0, 0, 0, (uint8_t) (count >> 16), (uint8_t) (count >> 8) });

    std::vector<Bytes> entries;
    for (int e = 0; e < count; ++e)
    {
        // The last entry is never made empty, because no entry follows to carry its 0xFF marker.
        const bool empty = e + 1 < count && r.chance (15);
        Bytes entry;
        fill (entry, r, (size_t) (empty ? emptySize : fullSize), 0, 100);
        entries.push_back (entry);
    }
    // An entry counts as empty here by its size, so emptySize must differ from fullSize. Both
    // callers use 3 or 4 against 53 or 157.
    for (size_t e = 0; e + 1 < entries.size(); ++e)
        if ((int) entries[e].size() == emptySize)
            entries[e + 1][0] = 0xFF;
    if (! entries.empty())
        entries[0][0] = (uint8_t) count;

    for (const auto& entry : entries)
        bytes::append (zone, entry);
}

Bytes makeZone (Random& r, int zoneIndex, int program, const std::string& zoneName, int firstEntries, int secondEntries)
{
    Bytes zone;
    // The zone head starts as random filler. The assignments below then set its known bytes.
    fill (zone, r, 35, 0, 100);
    // A fourth zone is turned off whenever its program number is divisible by 3.
    zone[2] = zoneIndex == 3 && program % 3 == 0 ? 1 : 2;   // status: on, now and then a fourth zone off
    zone[3] = (uint8_t) (zoneIndex + 1);                    // its MIDI channel
    zone[5] = 1;                                            // destination: the instrument's own sounds
    bytes::put16 (zone, 11, 0);                             // MIDI bank and program sent on entry
    // Only the program number's low 7 bits are sent here, so program 300 sends 44.
    zone[13] = (uint8_t) (program % 128);
    zone[14] = 0;   // no program change on entry, bank mode 0
    zone[15] = 0;
    zone[18] = (uint8_t) r.between (0, 60);             // low key
    zone[19] = (uint8_t) r.between (61, 127);           // high key
    zone[20] = 0;                                       // note map: normal
    bytes::put16 (zone, 21, zoneIndex == 1 ? 12 : 0);   // the second zone an octave up
    zone[23] = 0;                                       // arpeggiator off
    bytes::put16 (zone, 27, 100);                       // velocity scaled 100 %, no offset
    bytes::put16 (zone, 29, 0);
    zone[31] = 1;   // velocity range 1..127, curve 1, scaled, fixed value 100
    zone[32] = 127;
    zone[33] = 1;
    zone[34] = 0;
    zone[35] = 100;

    // The first controller list uses 53-byte entries (3 when empty), and the second uses 157-byte
    // entries (4 when empty).
    appendControllerList (zone, r, firstEntries, 53, 3);
    appendControllerList (zone, r, secondEntries, 157, 4);

    // Each typed entry is a 7-byte head ending in its type, followed by typedSizes[type] - 1
    // bytes. Types cycle 0, 1, 2, 3, 4, 0, 1, 2 over the eight entries, so entry 2 takes 7 + 14 =
    // 21 bytes.
    static const int typedSizes[] = { 4, 6, 15, 33, 3 };
    for (int entry = 0; entry < 8; ++entry)
    {
        const int type = entry % 5;
        zone.insert (zone.end(), { 0, (uint8_t) entry, 0, 0, 0, 0, (uint8_t) type });
        fill (zone, r, (size_t) typedSizes[type] - 1, 0, 100);
    }
    fill (zone, r, 4, 0, 10);

    // Four zones in five use the length-prefixed text layout.
    bytes::append (zone, makeTextBlock (r, r.chance (80), zoneName));

    Bytes block44;
    fill (block44, r, 44, 0, 100);
    bytes::put16 (block44, 19, r.between (80, 160) * 100);
    bytes::append (zone, block44);
    // Records where the 8-byte block begins. The program number is written into its bytes 1..2
    // after the filler, so the filler cannot overwrite it.
    const size_t block8 = zone.size();
    fill (zone, r, 8, 0, 100);
    bytes::put16 (zone, (long) block8 + 1, program);   // the zone's program as the editor assigns it

    // Closes the zone with 0..12 four-byte entries under a 16-bit count.
    const int entries = r.between (0, 12);
    zone.insert (zone.end(), { (uint8_t) (entries >> 8), (uint8_t) entries, 0, 0 });
    fill (zone, r, 4 * (size_t) entries, 0, 100);
    return zone;
}

const std::vector<std::string> multiFirst = { "Piano", "Bass", "Split",  "Stack", "Live",   "Band",   "Jazz", "Pop",
                                              "Rock",  "Funk", "Cinema", "Soul",  "Gospel", "Lounge", "Club", "Ambient" };
const std::vector<std::string> multiSecond = { "& Strings", "& Pad", "Split", "Layer", "Combo", "Trio", "Setup", "Stack", "Zones", "Duo", "& Brass", "& Choir" };

Objects makeMultis (Random& r)
{
    Objects objects;
    NameBook names;
    // 54 multis: IDs 1..50 and 2044..2047.
    const auto ids = idRanges ({ { 1, 50 }, { 2044, 2047 } });

    for (size_t i = 0; i < ids.size(); ++i)
    {
        const int id = ids[i];
        // The name is composed before the retry check, and the NameBook keeps it. A rejected
        // multi's name stays taken, so its redraw gets a different one.
        Bytes record = name20 (names.unique (compose (r, multiFirst, multiSecond)));
        bytes::append (record, "ZK5");
        Bytes namePart { 0x03, 0x0E };
        fill (namePart, r, 43, 0, 60);
        namePart[3] = (uint8_t) r.between (0, 14);   // record byte 26: the category
        namePart[44] = 4;                            // record byte 67: four zones
        bytes::append (record, namePart);

        Bytes main;
        fill (main, r, multi::MAIN_PART_SIZE, 0, 100);
        for (int ch = 0; ch < 16; ++ch)
        {
            // Only channels 1..4 name a zone, matching the four zones appended below.
            main[(size_t) ch + 2] = ch < 4 ? (uint8_t) (ch + 1) : 0;   // zone channels
            main[(size_t) ch + 18] = 0;
            bytes::put16 (main, 34 + 2 * ch, -1);   // each channel's aux sends follow its program
            bytes::put16 (main, 66 + 2 * ch, -1);
            main[(size_t) (131 + 2 * ch)] = 0;   // and its aux routings are the first ones
            main[(size_t) (163 + 2 * ch)] = 0;
        }
        bytes::put16 (main, 226, 1);   // both aux buses on the small booth
        bytes::put16 (main, 228, 1);
        bytes::append (record, main);

        // Aim at a size between the smallest and largest factory multi, most of them large.
        const double u = (double) r.between (0, 1000) / 1000.0;
        // Worked example with u = 0.25: 6900 + 5550 = 12450, minus 3138 is 9312. Divided by 4 that
        // is 2328, and times 1.16 it is 2700 bytes per zone.
        const int perZone = (int) ((6900 + 11100 * std::sqrt (u) - 462 - 2676) / 4 * 1.16);
        // About 60% of the zone budget beyond 345 goes to 157-byte entries. Continuing the
        // example, (2700 - 345) × 6 / 10 / 157 = 9.
        const int second = std::max (1, (perZone - 345) * 6 / 10 / 157);
        // The rest goes to 53-byte entries. In the example, (2700 - 345 - 1413) / 53 = 17.
        const int first = std::max (1, (perZone - 345 - 157 * second) / 53);
        for (int z = 0; z < 4; ++z)
            bytes::append (record, makeZone (r, z, r.between (1, 1136), "Zone " + std::to_string (z + 1), std::max (1, first + r.between (-2, 2)), second));
        fill (record, r, 2676, 0, 100);
        if (record.size() < 6810 || record.size() > 18129)
        {
            // At i = 0 the decrement wraps the unsigned index, and the loop's increment brings it
            // back to 0. Each retry spends more draws, so later banks depend on how many retries
            // happen.
            --i;   // outside the factory range: draw this multi again
            continue;
        }
        objects[id] = record;
    }
    return objects;
}

//==============================================================================
// Patterns, arps and intonation tables: small opaque records.
Objects makePatterns (Random& r, const std::vector<int>& ids, const std::string& kind, int minBody, int maxBody)
{
    // The patterns share one NameBook, so repeated kind-and-shape names are numbered.
    Objects objects;
    NameBook names;
    static const std::vector<std::string> shapes = { "Straight", "Swing",   "Shuffle",   "Latin",  "Funk",    "Half Time", "Triplet",
                                                     "Accent",   "Ramp Up", "Ramp Down", "Random", "Offbeat", "Dotted",    "Push" };
    for (const int id : ids)
    {
        Bytes payload = name20 (names.unique (kind + " " + r.pick (shapes)));
        // The drawn body size is halved into steps, so an odd draw rounds down: 9 gives 4 steps.
        // Payloads are 20 + 2 × steps bytes. minBody must be at least 2 so that steps × 2 - 2 is
        // not negative.
        const int steps = r.between (minBody, maxBody) / 2;
        payload.insert (payload.end(), { (uint8_t) steps, 0 });
        fill (payload, r, (size_t) steps * 2 - 2, 0, 127);
        objects[id] = payload;
    }
    return objects;
}

/** An arpeggiator as the instrument stores it: the fixed fields, then the
    step lanes laid out for its step count. */
Bytes makeArpBody (Random& r, bool stepSequencer, int steps)
{
    // Fixed fields are written with lane index 0, and the lanes later with the step index. Every
    // set call costs draws in a fixed order.
    Bytes body = arp::withSteps (Bytes (52, 0), steps);
    auto set = [&body] (int param, int value) { arp::applyParameter (body, param, 0, value); };
    set (arp::KEY_LOW, r.between (0, 36));
    set (arp::KEY_HIGH, r.between (84, 127));
    set (arp::STATE, 1);   // a preset chosen plays
    set (arp::LATCH, r.between (0, 9));
    set (arp::PLAY_ORDER, r.between (0, 8));
    set (arp::VELOCITY_PATTERN, r.between (1, 38));
    // Repeated entries in these pick lists weight the choice. Here 8 and 16 beats are twice as
    // likely as the others.
    set (arp::BEATS, r.pick (std::vector<int> { 4, 8, 8, 12, 16, 16, 24, 32 }));
    set (arp::DURATION, r.between (20, 100));
    set (arp::TEMPO, r.between (70, 160));
    set (arp::FRACTION, r.chance (25) ? r.between (1, 99) : 0);
    set (arp::VELOCITY, r.pick (std::vector<int> { 0, 1, 1, 2, 5, 5, 6, 6, 7, 11, 15 }));
    set (arp::FIXED_VELOCITY, r.between (60, 127));
    set (arp::AMOUNT, r.pick (std::vector<int> { -24, -12, 0, 0, 12, 12, 24 }));
    set (arp::SHIFT_LIMIT, r.between (0, 60));
    set (arp::LIMIT_OPTION, r.between (0, 6));
    set (arp::SHIFT_MODE, r.between (0, 1));
    set (arp::DURATION_MODE, r.between (0, 1));
    set (arp::DURATION_PATTERN, r.between (0, 7));
    set (arp::MODE, stepSequencer ? 1 : 0);
    set (arp::SHIFT_PATTERN, r.between (1, 102));

    static const std::vector<int> notes = { 0, 0, 3, 5, 7, 7, 10, 12, 12, -12, -5, 24 };
    for (int step = 0; step < steps; ++step)
    {
        arp::applyParameter (body, arp::NOTE_LANE, step, r.pick (notes));
        // Every fourth step is accented with +10..+40. The others get -40..+10.
        arp::applyParameter (body, arp::VELOCITY_LANE, step, step % 4 == 0 ? r.between (10, 40) : r.between (-40, 10));
        arp::applyParameter (body, arp::DURATION_LANE, step, r.between (20, 100));
        arp::applyParameter (body, arp::BEAT_LANE, step, r.pick (std::vector<int> { 1, 1, 1, 2, 4 }));
    }
    return body;
}

/** A classic preset's name says its play order and its beat: "Up 16th" plays upwards in sixteenths. */
std::string classicArpName (const Bytes& body)
{
    static const char* const orders[] = { "Played", "Up", "Down", "Up/Down", "Bounce", "Random", "Shuffle", "Walk", "Chord" };
    static const std::map<int, std::string> beats = { { 4, "1/4" }, { 8, "8th" }, { 12, "Triplet" }, { 16, "16th" }, { 24, "16th Trip" }, { 32, "32nd" } };
    // The play order is clamped to 0..8, the orders array's range.
    const int order = std::clamp (arp::readParameter (body, arp::PLAY_ORDER), 0, 8);
    const auto beat = beats.find (arp::readParameter (body, arp::BEATS));
    // A beat value missing from the map is named "Beat". For example, order 1 with 16 beats gives
    // "Up 16th".
    return std::string (orders[order]) + " " + (beat != beats.end() ? beat->second : "Beat");
}

Objects makeArps (Random& r)
{
    Objects objects;
    NameBook names;
    static const std::vector<std::string> sequences = { "Trance", "Pulse", "Gate", "Sequence", "Pattern", "Bass Line", "Strum", "Groove" };

    // 136 presets: IDs 1..19 and 33..149.
    for (const int id : idRanges ({ { 1, 19 }, { 33, 149 } }))
    {
        // Presets above 100 are step sequences of 1 to 48 steps; the classic ones keep a short sequence too.
        const bool step = id > 100;
        // Step counts follow the ID: ID 110 gets 1 + 9 = 10 steps. Classic presets draw 4, 8 or
        // 16.
        const int steps = step ? 1 + (id - 101) % arp::MAX_STEPS : r.pick (std::vector<int> { 4, 8, 16 });
        const auto body = makeArpBody (r, step, steps);
        // A step sequence's name says how many steps it has; a classic one's what it plays.
        const std::string name = id == 1 ? "Default Arp" : step ? r.pick (sequences) + " " + std::to_string (steps) + " Steps" : classicArpName (body);
        Bytes payload = name20 (names.unique (name));
        bytes::append (payload, body);
        objects[id] = payload;
    }
    return objects;
}

Objects makeIntonations (Random& r)
{
    // clang-format off
    static const char* const names[18] = { "Equal", "Pure Major C", "Pure Minor A", "Pythagorean", "Meantone 1/4",
                                           "Werckmeister III", "Kirnberger III", "Vallotti", "Young", "Arabic Rast",
                                           "Arabic Bayati", "Turkish", "Indian Raga", "Gamelan Slendro", "Gamelan Pelog",
                                           "Stretched", "Blues", "Quarter Tones" };
    // clang-format on
    Objects objects;
    // The 18 tables get 44-byte payloads: the name plus twelve 16-bit cent offsets.
    for (int id = 1; id <= 18; ++id)
    {
        Bytes payload = name20 (names[id - 1]);
        for (int pitch = 0; pitch < 12; ++pitch)
        {
            // Equal temperament stores zeros and spends no draws. Other tables detune each pitch
            // class by -50..+50 cents.
            const int cents = id == 1 ? 0 : r.between (-50, 50);
            // Stored high byte first in two's complement, so -5 becomes FF FB.
            payload.insert (payload.end(), { (uint8_t) ((cents >> 8) & 0xFF), (uint8_t) (cents & 0xFF) });
        }
        objects[id] = payload;
    }
    return objects;
}

bool write (const std::string& path, const Bytes& data)
{
    // The file is opened binary and truncated, so bytes are written as-is and any earlier content
    // is replaced. The folder itself is not created.
    std::ofstream out (path, std::ios::binary);
    out.write (reinterpret_cast<const char*> (data.data()), (std::streamsize) data.size());
    // good() is false if the file could not be opened or the write failed.
    return out.good();
}
}

int main (int argc, char** argv)
{
    // Exits with 2 on wrong usage, 1 when a bank cannot be written, and 0 otherwise.
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: factorygen <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    // One fixed seed feeds every bank from a single generator. Changing the draws of any bank
    // changes every bank built after it.
    Random r (0x5A4B37u);

    std::map<int, std::vector<int>> keymapsByCategory;
    // Filled by makeKeymaps and makeFxChains, then read by makePrograms. Braced initializer lists
    // evaluate their elements in order, so the banks below are built in the order listed.
    std::map<std::string, std::vector<int>> chainsByCategory;

    // clang-format off
    const std::vector<std::pair<int, Bytes>> banks = {
        { typeKeymap, BankWriter::makeBank (typeKeymap, 8192, makeKeymaps (r, keymapsByCategory)) },
        { typeFxChain, BankWriter::makeBank (typeFxChain, 8192, makeFxChains (r, chainsByCategory)) },
        { typeProgram, BankWriter::makeBank (typeProgram, 8192, makePrograms (r, keymapsByCategory, chainsByCategory)) },
        { typeMulti, BankWriter::makeBank (typeMulti, 8192, makeMultis (r)) },
        { typeIntonation, BankWriter::makeBank (typeIntonation, 132, makeIntonations (r)) },
        { typeShiftPattern, BankWriter::makeBank (typeShiftPattern, 8192,
                                                  makePatterns (r, idRanges ({ { 1, 102 }, { 120, 132 }, { 200, 200 } }), "Shift", 8, 28)) },
        { typeVelocityPattern, BankWriter::makeBank (typeVelocityPattern, 8192,
                                                     makePatterns (r, idRanges ({ { 1, 38 }, { 50, 54 }, { 70, 101 }, { 120, 128 }, { 200, 210 } }), "Velo", 8, 44)) },
        { typeArp, BankWriter::makeBank (typeArp, 8192, makeArps (r)) },
    };
    // clang-format on

    for (const auto& [type, stream] : banks)
    {
        // Files are named by each type's cliName. Writing stops at the first failure, and banks
        // written before it stay on disk.
        const std::string path = folder + "/" + objectTypeInfo (type)->cliName + ".bank";
        if (! write (path, stream))
        {
            std::fprintf (stderr, "factorygen: cannot write %s\n", path.c_str());
            return 1;
        }
        // Prints the type name left-aligned in 18 columns and the size right-aligned in 9.
        std::printf ("%-18s %9zu bytes\n", objectTypeInfo (type)->cliName, stream.size());
    }
    return 0;
}
