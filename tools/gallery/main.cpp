// zk7-gallery <folder>: renders every widget of the kit in its main states into PNG files.

#include "comms/ObjectStore.h"
#include "perform/ControlsPage.h"
#include "widgets/Displays.h"
#include "widgets/FeelAndLook.h"
#include "widgets/ZK7LookAndFeel.h"
#include "widgets/ProgramGrid.h"
#include "widgets/ParameterControl.h"
#include "widgets/ValueSelector.h"
#include "widgets/Palette.h"

#include <iostream>

namespace
{
// The folder every snapshot is written into; main sets it before the first save, and save builds
// each file name from it.
juce::File out;

// Snapshots the component at its current size, so it must already be sized with its children
// placed; then writes name.png into out and prints the full path on stdout.
void save (juce::Component& component, const juce::String& name)
{
    const auto image = component.createComponentSnapshot (component.getLocalBounds());
    const auto file = out.getChildFile (name + ".png");
    // FileOutputStream writes after any bytes already in an existing file, so the old PNG is
    // deleted first to be replaced rather than appended to.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (image, stream);
    std::cout << file.getFullPathName() << "\n";
}

/** A page that paints the framed panel behind its children, as the editors do. */
struct Sheet : juce::Component
{
    Sheet (int w, int h) { setSize (w, h); }
    // The panel is painted first, then the title and the captions on top of it; the children are
    // painted after paint returns, so they cover any caption placed under them.
    void paint (juce::Graphics& g) override
    {
        panelframes::paintPanel (g, getWidth(), getHeight(), juce::Colour (palette::panelTint));
        g.setColour (juce::Colour (palette::valueText));
        g.setFont (juce::Font ("Arial", 15.0f, juce::Font::bold));
        g.drawText (title, 16, 8, getWidth() - 32, 20, juce::Justification::centredLeft);
        for (const auto& caption : captions)
        {
            g.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
            g.drawText (caption.second, caption.first, juce::Justification::centred);
        }
    }
    // Text drawn at the top left of the sheet, in bold.
    juce::String title;
    // Each caption with the rectangle it is centred in, in sheet coordinates.
    std::vector<std::pair<juce::Rectangle<int>, juce::String>> captions;
    // Holds the children created with new, so they are deleted together with the sheet.
    juce::OwnedArray<juce::Component> owned;
};

// Lays out every ParameterControl kind three times in a row, left to right with wrapping, and
// saves the sheet as vlmcont.
void valueControls (InstrumentState& midi)
{
    // One kind to show: its label, its value range, the code handed to setup, and the control's
    // width and height.
    struct Row
    {
        int kind;
        const char* label;
        int min, max, code;
        float w, h;
    };
    // clang-format off
    const Row rows[] = { { ParameterControl::FIELD, "Field", 0, 127, 0, 90, 40 }, { ParameterControl::SWITCH, "Switch", 0, 1, 778, 90, 24 },
                         { ParameterControl::KNOB, "Knob", 0, 127, 0, 70, 82 }, { ParameterControl::FADER, "Fader", -96, 24, 108, 60, 190 },
                         { ParameterControl::LONG_FIELD, "Long field", 0, 8191, 2100, 200, 40 }, { ParameterControl::SLIDER, "Slider", -64, 64, 107, 220, 40 },
                         { ParameterControl::SMALL_BOX, "Box", 0, 127, 782, 70, 40 }, { ParameterControl::MINI_AB, "A/B", 0, 1, 0, 40, 14 },
                         { ParameterControl::MINI_PRE_POST, "Pre/Post", 0, 1, 0, 40, 14 }, { ParameterControl::NAME_FIELD, "Name", 0, 127, 777, 90, 40 },
                         { ParameterControl::SELECTOR_FIELD, "Selector", 1, 8191, 2200, 190, 40 }, { ParameterControl::PICTURE_TOGGLE, "Toggle", 0, 1, 0, 40, 24 } };
    // clang-format on

    Sheet sheet (1000, 760);
    sheet.title = "ParameterControl: each kind at its minimum, middle and maximum";
    // x is where the next control goes, y the top of the current row (where its captions sit), and
    // rowHeight the tallest control plus caption so far in that row.
    int x = 20, y = 40, rowHeight = 0;
    for (const auto& r : rows)
    {
        // Wraps when the three copies would pass 980. Trace: Field at x 20 leaves x at 340, Switch
        // at 660, Knob at 920; Fader would need 920 + 3 * 70 = 1130, so it starts a new row at x
        // 20 and y 40 + 100 + 30 = 170, where 100 is the Knob's 82 plus 18.
        if (x + 3 * (r.w + 10) > 980)
        {
            x = 20;
            y += rowHeight + 30;
            rowHeight = 0;
        }
        for (int state = 0; state < 3; ++state)
        {
            auto* c = new ParameterControl (&midi);
            sheet.owned.add (c);
            c->setup (state, r.label, r.min, r.max, r.code);
            c->ownerDrawsLabel = r.kind == ParameterControl::SWITCH || r.kind == ParameterControl::MINI_AB || r.kind == ParameterControl::MINI_PRE_POST
                                 || r.kind == ParameterControl::PICTURE_TOGGLE;
            // Controls sit 18 below the row top, leaving room for the caption drawn at y.
            c->setKindAndBounds (r.kind, (float) x, (float) y + 18.0f, r.w, r.h);
            // State 0 shows the minimum, 1 the integer midpoint and 2 the maximum; for Fader, -96
            // and 24 give -36, and for Selector, 1 and 8191 give 4096.
            c->setValueSilently (state == 0 ? r.min : state == 1 ? (r.min + r.max) / 2 : r.max);
            sheet.addAndMakeVisible (c);
            x += (int) r.w + 10;
        }
        // After the inner loop, x has moved three widths plus gaps, so stepping back by that much
        // gives the left edge of the triple, and the caption spans all three copies.
        sheet.captions.push_back ({ { x - 3 * ((int) r.w + 10), y, 3 * ((int) r.w + 10), 16 }, r.label });
        // An extra 20 between kinds, on top of the 10 between copies.
        x += 20;
        rowHeight = std::max (rowHeight, (int) r.h + 18);
    }
    save (sheet, "vlmcont");
}

// Shows four buttons with only the first lit, a picture-style button with a lamp, a progress bar,
// a message box and a filled label, all saved as buttons.
void buttonsAndBoxes()
{
    Sheet sheet (700, 420);
    sheet.title = "Buttons, progress bar, message box, label";
    const char* texts[] = { "PROGRAM", "MULTI", "MIDI", "KEYS" };
    for (int i = 0; i < 4; ++i)
    {
        auto* b = new KitButton (texts[i], i, false, 14.0f, 30);
        sheet.owned.add (b);
        b->setBounds (20 + 110 * i, 40, 100, 36);
        b->setLit (i == 0);
        sheet.addAndMakeVisible (b);
    }
    auto* picture = new KitButton ("FAVORITE", 9, false, 12.0f, 20);
    sheet.owned.add (picture);
    picture->setStyle (KitButton::STYLE_PICTURE);
    picture->hasLamp = true;
    picture->setLit (true);
    picture->setBounds (480, 46, 120, 20);
    sheet.addAndMakeVisible (picture);

    auto* bar = new SegmentedProgressBar (10, 320, 40);
    sheet.owned.add (bar);
    bar->setTopLeftPosition (20, 100);
    bar->setProgress (5);
    sheet.addAndMakeVisible (bar);

    auto* box = new MessageBox ("Overwrite program 1137?", 1, 20, 160, 420, 200);
    sheet.owned.add (box);
    sheet.addAndMakeVisible (box);

    auto* label = new KitLabel();
    sheet.owned.add (label);
    label->setup ("Filled label", "Arial", 14.0f, juce::Colours::white, 0, juce::Justification::centredLeft);
    label->setFilled();
    label->setBounds (460, 160, 200, 24);
    sheet.addAndMakeVisible (label);
    save (sheet, "buttons");
}

void grids (ObjectStore& store)
{
    // The grid reads the store's program bank, lists only the IDs that exist, and selects 3 before
    // the snapshot.
    ProgramGrid grid (&store.programs.bank);
    grid.setSize (500, 43 * 8);
    grid.loadIds (BankIndex::LIST_EXISTING, 0);
    grid.selectId (3, false);
    save (grid, "program-grid");

    ValueList list;
    list.setSize (240, 300);
    // Names and values are given as two parallel lists of equal length.
    list.setItems ({ "NONE", "PROGRAM", "MULTI" }, { 0, 1, 2 });
    list.select (1, false);
    save (list, "value-list");
}

void selector (InstrumentState& midi)
{
    // Places a long field set to 1 and opens the selector on it over the whole page, so the
    // snapshot shows the selector open.
    Sheet page (1024, 768);
    page.title = "Value selector";
    ParameterControl control (&midi);
    control.setup (1, "Insert FX", 1, 8191, 2200);
    control.setKindAndBounds (ParameterControl::LONG_FIELD, 40, 60, 220, 40);
    control.setValueSilently (1);
    page.addAndMakeVisible (control);
    // Declared after control, so it is destroyed before the control it was opened on.
    ValueSelector chooser;
    chooser.setBounds (page.getLocalBounds());
    page.addAndMakeVisible (chooser);
    chooser.open (control);
    save (page, "value-selector");
}

// Draws the name display, key range bar, data wheel, three slot controls in knob, fader and
// drawbar styles, and a level meter on one sheet; the controls page is saved to a file of its own.
void displays (InstrumentState& midi)
{
    Sheet sheet (900, 470);
    sheet.title = "Displays and listener controls";
    auto* lcd = new NameDisplay (0, 230, 110);
    sheet.owned.add (lcd);
    lcd->setTexts (1, 1, 1, "Dyn 9ft Grand", "Ch. 1", "ZEPH", "");
    lcd->setTopLeftPosition (20, 40);
    sheet.addAndMakeVisible (lcd);

    auto* keys = new KeyRangeBar (505);
    sheet.owned.add (keys);
    keys->setRange (36, 84);
    keys->setTopLeftPosition (280, 60);
    sheet.addAndMakeVisible (keys);

    auto* knob = new DataWheel();
    sheet.owned.add (knob);
    knob->setPosition (9);
    knob->setTopLeftPosition (280, 120);
    sheet.addAndMakeVisible (knob);

    for (int i = 0; i < 3; ++i)
    {
        auto* c = new SlotControl();
        sheet.owned.add (c);
        const int styles[] = { SlotControl::KNOB, SlotControl::FADER, SlotControl::DRAWBAR };
        // Slot 0, the knob, is 70 high and the fader and drawbar are 178; the values 40, 80 and
        // 120 all fall inside the 0 to 127 range given.
        c->configure (i, "", 420 + 80 * i, 120, 50, i == 0 ? 70 : 178, 0, 127, styles[i]);
        c->setValue (40 * (i + 1), juce::String (40 * (i + 1)));
        sheet.addAndMakeVisible (c);
    }
    auto* meter = new LevelMeter();
    sheet.owned.add (meter);
    meter->setBounds (700, 120, 16, 178);
    meter->raise (100);
    sheet.addAndMakeVisible (meter);

    // Owned by the sheet but never added to it, so it is absent from the displays image and is
    // sized, refreshed and saved on its own below.
    auto* page = new ControlsPage (midi);
    sheet.owned.add (page);
    save (sheet, "displays");

    page->setSize (900, 300);
    page->refresh();
    save (*page, "controls-page");
}
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: zk7-gallery <folder>\n";
        return 2;
    }
    // A relative folder is resolved against the working directory, and createDirectory leaves an
    // existing folder as it is.
    out = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    out.createDirectory();

    // JUCE's GUI support must be running before any component or image is made, and stays running
    // until main returns.
    juce::ScopedJuceInitialiser_GUI juce;
    ScopedDefaultLook look;
    // A temporary path used as the store's library folder; it is removed at the end together with
    // whatever the store wrote there.
    const auto library = juce::File::createTempFile ("zk7gallery");
    {
        // Scoped so the state and its store are destroyed before the folder is deleted.
        InstrumentState midi (nullptr, std::make_unique<ObjectStore> (library), library);
        auto& store = midi.getStore();

        juce::Image panelImage (juce::Image::ARGB, 600, 300, true);
        {
            juce::Graphics g (panelImage);
            panelframes::paintPanel (g, 600, 300, juce::Colour (palette::panelTint));
        }
        juce::ImageComponent panel;
        panel.setImage (panelImage);
        panel.setSize (600, 300);
        save (panel, "panel");

        // Each page builds and saves its own components; they share only midi and its store.
        valueControls (midi);
        buttonsAndBoxes();
        grids (store);
        selector (midi);
        displays (midi);
    }
    library.deleteRecursively();
    return 0;
}
