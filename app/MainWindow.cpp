#include "app/MainWindow.h"
#include "library/LibraryFiles.h"
#include "comms/VirtualInstrument.h"
#include "comms/ObjectStore.h"
#include "widgets/Pictures.h"
#include "widgets/ScaledView.h"
#include "widgets/Palette.h"

MainWindow::MainWindow()
    : ScaledWindow ("Velmoran ZK7", juce::Colour (palette::page))
{
    const auto folder = library::folder();
    processor = std::make_unique<ArrangementProcessor> (std::make_unique<MidiDriverWithVirtualInstrument> (createSystemMidiDriver(),
                                                                                                           folder.getChildFile (
                                                                                                               VirtualInstrument::MEMORY_FOLDER)),
                                                        std::make_unique<ObjectStore> (folder));

    auto mainComp = std::make_unique<MainComponent> (processor.get());
    main = mainComp.get();
    main->setWindow (this);
    // The interface is laid out at its design size and scales uniformly with the window, never below it.
    setDesignContent (std::move (mainComp), DESIGN_WIDTH, DESIGN_HEIGHT);
    setTopLeftPosition (0, 0);
    setIcon (pictures::appIcon (64));   // what the task bar shows, the same as the installed icon
    setVisible (true);
    // The main component passes letter keys to the footer's computer-keyboard player.
    main->grabKeyboardFocus();
}

MainWindow::~MainWindow()
{
    // The pages go before the state they show; the state then saves everything.
    clearContentComponent();
    processor.reset();
}

void MainWindow::closeButtonPressed()
{
    askToQuit();
}

void MainWindow::askToQuit()
{
    main->askBeforeQuit ([] { juce::JUCEApplicationBase::quit(); });
}
