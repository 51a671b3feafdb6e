#pragma once

#include <juce_core/juce_core.h>

/** The colours that recur across pages, named for the part they play; a
    page writes juce::Colour (palette::text). Colours that appear once, in
    one drawing, stay where they are drawn. */
namespace palette
{
// Grounds, darkest last.
constexpr juce::uint32 page = 0xFF191919;               // the window and every full page
constexpr juce::uint32 frameFill = 0xFF161616;          // inside a textured frame
constexpr juce::uint32 listGround = 0xFF161719;         // behind a list of texts or a channel chooser
constexpr juce::uint32 panel = 0xFF141618;              // an editor's panel
constexpr juce::uint32 strip = 0xFF1B1D20;              // a mixer strip, the library's preview
constexpr juce::uint32 popup = 0xFF222222;              // a popup panel, a plain container
constexpr juce::uint32 field = 0xFF101214;              // text fields and the plates values stand on
constexpr juce::uint32 fieldOverPicture = 0xF0101214;   // a plate laid over a picture
constexpr juce::uint32 cell = 0xFF0C0D0F;               // the cells of a step grid, the traffic list
constexpr juce::uint32 well = 0xFF0A0A0B;               // scroll strips and the keyboard's bed
constexpr juce::uint32 track = 0xFF050505;              // the slot a fader runs in
constexpr juce::uint32 editorField = 0xFF5A6163;        // behind the text being typed into an editor

// Lines.
constexpr juce::uint32 frame = 0xFF3A3D42;           // around panels, boxes and cells
constexpr juce::uint32 dialogFrame = 0xFF4A4A5C;     // around dialogs and layer strips
constexpr juce::uint32 outline = 0xFF457089;         // around fields; progress bars
constexpr juce::uint32 dialogOutline = 0xDD457089;   // around a popup dialog
constexpr juce::uint32 buttonLine = 0xFF9F9F9F;      // the line of a filled button
constexpr juce::uint32 thumb = 0xFF4A4E55;           // a scroll thumb; an empty slot's text
constexpr juce::uint32 divider = 0xFF5B5B5B;         // between the parts of a mixer strip
constexpr juce::uint32 faint = 0xFF555555;           // faint lines; the label of a disabled control

// Text.
constexpr juce::uint32 text = 0xFFDDDDDD;
constexpr juce::uint32 brightText = 0xFFEEEEEE;   // names, states and the text in fields
constexpr juce::uint32 valueText = 0xFFDADADA;    // values and labels of controls
constexpr juce::uint32 softWhite = 0xDDFFFFFF;    // captions of controls and buttons
constexpr juce::uint32 keyText = 0xFFE0E0E0;      // the keys and marks of a display
constexpr juce::uint32 dimText = 0xFF8A8A8A;      // hints and secondary lines
constexpr juce::uint32 quietText = 0xFF8A8D91;    // counters and data of lesser weight
constexpr juce::uint32 caption = 0xFFB8B8B8;      // the captions on a panel
constexpr juce::uint32 title = 0xFF5FA8D3;        // the titles of panels and lists
constexpr juce::uint32 nameText = 0xFFCCCCCC;     // names in lists
constexpr juce::uint32 idText = 0xFFAAAAAA;       // ID numbers in lists
constexpr juce::uint32 selectedIdText = 0xFFBBBBBB;
constexpr juce::uint32 disabledText = 0xFF6E6E6E;
constexpr juce::uint32 mutedControl = 0xFF7E7E7E;   // an unlit button's face; a port box's frame

// What is on, chosen or marked.
constexpr juce::uint32 lit = 0xFF39A4FF;   // lamps and switches that are on, the current layer
constexpr juce::uint32 litText = 0xFF71ADFF;
constexpr juce::uint32 litFrame = 0xFF0063E8;     // a lit button or favourite
constexpr juce::uint32 accent = 0xFF68C6E1;       // captions, incoming traffic, a focused field
constexpr juce::uint32 amber = 0xFFD0A304;        // categories, outgoing traffic, velocities
constexpr juce::uint32 editedMark = 0xFFFFA53A;   // a program or multi edited and not yet written

// Over other things.
constexpr juce::uint32 panelTint = 0x22000000;    // darkens a panel's texture
constexpr juce::uint32 dimmer = 0x66000000;       // darkens what lies behind a dialog or outside a range
constexpr juce::uint32 popupShade = 0xDD000000;   // behind a popup's buttons
constexpr juce::uint32 rowSelected = 0x22606060;
constexpr juce::uint32 rowSelectedStrong = 0x55606060;
constexpr juce::uint32 rowEven = 0x11303030;
constexpr juce::uint32 rowOdd = 0x11050505;
constexpr juce::uint32 bandFill = 0x593C5A6A;   // the band over the chosen row of a strip list
constexpr juce::uint32 bandFrame = 0x88FFFFFF;

// The library window.
constexpr juce::uint32 libraryGround = 0xFF373535;
constexpr juce::uint32 libraryText = 0xFFEDE9E9;
constexpr juce::uint32 libraryLog = 0xFF1C1C1C;
}
