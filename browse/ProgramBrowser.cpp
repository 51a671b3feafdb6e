/*
 * Builds the full program browser: a grid of the program bank, bank buttons, a 4-column grid of 14
 * category buttons, a number keypad and a bottom row of page buttons. The LCD shows what the
 * browser's channel is playing. The bottom buttons act on that channel's program and leave as
 * command words sent to every ProgramBrowserListener.
 */
#include "browse/ProgramBrowser.h"
#include "widgets/PageCodes.h"
#include "comms/ObjectStore.h"
#include "widgets/FeelAndLook.h"
#include "widgets/Palette.h"

namespace
{
// Builds the grid before the ObjectBrowser base exists, so that it can be passed into the base
// constructor.
std::unique_ptr<BankGrid> programGrid (const BankIndex& bank)
{
    auto grid = std::make_unique<ProgramGrid> (&bank);
    grid->setIds (0, 11);
    return grid;
}
}

ProgramBrowser::ProgramBrowser (ArrangementProcessor& p)
    : ObjectBrowser (p, p.getMidi().getStore().programs.bank, programGrid (p.getMidi().getStore().programs.bank), page::KIND_PROGRAM, Favourites::PROGRAM,
                     "Find a program by name")
{
    addBankButtons ({ 400, 288 }, { 0, 46 }, { 70, 34 });
    for (int category = 1; category <= 14; ++category)
    {
        // For category 6, (6 - 1) % 4 gives column 1 and (6 - 1) / 4 gives row 1, so its button
        // sits at x 618, y 336; its id is CATEGORY_BASE + 6.
        const int column = (category - 1) % 4, row = (category - 1) / 4;
        addButton (categoryButtons, categoryName (category), CATEGORY_BASE + category, { 516 + 102 * column, 288 + 48 * row, 86, 34 }, 11.0f);
    }
    addKeypad ({ 660, 20 }, { 860, 66, 56, 38 }, { 860, 112, 56, 38 });

    const std::pair<const char*, int> bottom[] = { { "EDIT", EDIT_ID },
                                                   { "INFO", INFO_ID },
                                                   { "PARAMETERS", PARAMETERS_ID },
                                                   { "FAVORITES", FAVORITES_ID },
                                                   { "CLOSE", CLOSE_ID } };
    // The five buttons are spaced 108 px apart, so CLOSE (i = 4) starts at x 832 and ends at 932,
    // inside the 950-wide page.
    for (int i = 0; i < 5; ++i)
        addButton (ownButtons, bottom[i].first, bottom[i].second, { 400 + 108 * i, 540, 100, 38 }, 13.0f);

    setSize (950, 598);
    setListMode (ALL, false);
}

void ProgramBrowser::refreshLcd (int ch, int program)
{
    // Updates for any channel other than the one this browser shows are ignored.
    if (ch == getChannel())
        showProgram (lcd, bank, ch, program);
}

void ProgramBrowser::showProgram (NameDisplay& lcd, const BankIndex& bank, int channel, int program)
{
    // The channel is shown 1-based (channel 0 reads "Ch. 1"), and the category name stays blank
    // for a program number that does not exist in the bank.
    lcd.setTexts (program, bank.getListCategory (program), bank.getListSubCategory (program), bank.getName (program), "Ch. " + juce::String (channel + 1),
                  bank.exists (program) ? juce::String (bank.getCategoryName (program)) : juce::String(), "");
}

void ProgramBrowser::emit (juce::int64 word)
{
    // The BailOutChecker stops the calls if a listener deletes this browser while the words are
    // being handed out.
    listeners.callChecked (juce::Component::BailOutChecker (this), [word] (ProgramBrowserListener& l) { l.iPrgSelCommand (word); });
}

void ProgramBrowser::ownButtonClicked (int id)
{
    // The buttons act on the program the channel is playing, not on the grid's selection.
    const int shown = midi.getChannelProgram (getChannel());
    switch (id)
    {
        case EDIT_ID:
            // EDIT and INFO send nothing for a program number that has no entry in the bank; CLOSE
            // and PARAMETERS always send a word.
            if (bank.exists (shown))
                emitCode (command::OPEN_EDITOR, shown);
            break;
        case INFO_ID:
            if (bank.exists (shown))
                emitCode (command::INFO_PAGE, shown);
            break;
        case CLOSE_ID: emitCode (command::CLOSE, shown); break;
        case PARAMETERS_ID: emitCode (command::PARAMETER_PAGE, shown); break;
        default: break;
    }
}

void ProgramBrowser::paint (juce::Graphics& g)
{
    panelframes::paintPanel (g, getWidth(), getHeight(), juce::Colour (palette::panelTint));
    g.setColour (juce::Colour (palette::dimText));
    g.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
    // The headings sit just above the bank buttons (y 288) and above the category grid that starts
    // at x 516.
    g.drawText ("BANK", 400, 268, 70, 16, juce::Justification::centredLeft);
    g.drawText ("CATEGORY", 516, 268, 200, 16, juce::Justification::centredLeft);
}

void ProgramBrowser::resized()
{
    // The grid takes the left column at full height less 10 px margins; the LCD and search field
    // sit to its right at x 400.
    grid->setBounds (10, 10, 380, getHeight() - 20);
    lcd.setTopLeftPosition (400, 10);
    search.setBounds (400, 226, 500, 30);
}
