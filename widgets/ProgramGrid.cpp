/*
 * Adds a category icon to each row of a bank grid and turns a double-click into an open event for
 * the grid's listeners. paintRow draws the icon chip at the row's right end, then lets the base
 * grid paint the rest of the row.
 */
#include "widgets/ProgramGrid.h"
#include "widgets/Displays.h"
#include "widgets/Pictures.h"
#include "model/ObjectType.h"
#include "widgets/Palette.h"

void ProgramGrid::mouseDoubleClick (const juce::MouseEvent& e)
{
    // A double-click on the right strip, STRIP_WIDTH wide, or with no row selected opens nothing.
    if (e.x >= getWidth() - STRIP_WIDTH || getSelectedRow() < 0)
        return;
    const int id = getSelectedId();
    // The bail-out checker stops the calls if a listener deletes this grid.
    listeners.callChecked (juce::Component::BailOutChecker (this), [this, id] (ProgramGridListener& l) { l.gridEvent (this, OPEN_EVENT, id); });
}

void ProgramGrid::paintRow (juce::Graphics& g, int row, juce::Rectangle<int> area, bool selected)
{
    const int id = getIds()[row];
    // With no bank, category and subcategory are both 0.
    const int category = bank != nullptr ? bank->getListCategory (id) : 0;
    const int subCategory = bank != nullptr ? bank->getListSubCategory (id) : 0;

    // The category icon: a chip tinted like the name display's tile, with the category's short name.
    const auto tile = NameDisplay::tileFor (category, subCategory);
    // The 49 x 24 chip sits 9 pixels in from the right edge (58 - 49) and is centred vertically:
    // in a row 40 high, its top is at 20 - 12 = 8.
    const auto icon = juce::Rectangle<int> (area.getRight() - 58, area.getCentreY() - 12, 49, 24).toFloat();
    pictures::drawCategoryIcon (g, tile.x, tile.y, (int) icon.getX(), (int) icon.getY());
    g.setColour (juce::Colour (palette::brightText));
    g.setFont (juce::Font ("Arial", 10.0f, juce::Font::bold));
    g.drawText (juce::String (categoryShortName (category)), icon, juce::Justification::centred, false);

    // Trimming 62 pixels keeps the base grid's drawing clear of the chip, which starts 58 pixels
    // from the right.
    BankGrid::paintRow (g, row, area.withTrimmedRight (62), selected);
}
