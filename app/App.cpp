#include "app/App.h"
#include "comms/LibraryFiles.h"
#include "comms/VirtualInstrument.h"
#include "comms/ZK5Class.h"
#include "widgets/Pictures.h"
#include "widgets/ScaledView.h"
#include "widgets/Palette.h"

#include <csignal>

HelloWorldWindow::HelloWorldWindow()
    : ScaledWindow ("Velmoran ZK7", juce::Colour (palette::page))
{
    const auto folder = library::folder();
    processor = std::make_unique<DaduRAAudioProcessor> (std::make_unique<MidiDriverWithVirtualInstrument> (createSystemMidiDriver(),
                                                                                                           folder.getChildFile (
                                                                                                               VirtualInstrument::MEMORY_FOLDER)),
                                                        std::make_unique<ZK5Class> (folder));

    auto mainComp = std::make_unique<MainComp> (processor.get());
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

HelloWorldWindow::~HelloWorldWindow()
{
    // The pages go before the state they show; the state then saves everything.
    clearContentComponent();
    processor.reset();
}

void HelloWorldWindow::closeButtonPressed()
{
    askToQuit();
}

void HelloWorldWindow::askToQuit()
{
    main->askBeforeQuit ([] { juce::JUCEApplicationBase::quit(); });
}

//==============================================================================
namespace
{
std::atomic<bool> quitSignalled { false };

extern "C" void onQuitSignal (int)
{
    quitSignalled = true;
}

/** A terminal's Ctrl-C or the session's SIGTERM quits at once (nobody is there to
    answer a question), and the library and the arrangements are saved on the way out. */
class QuitSignalWatcher final : public juce::Timer
{
public:
    QuitSignalWatcher()
    {
        for (const int signal : { SIGINT, SIGTERM, SIGHUP })
            std::signal (signal, onQuitSignal);
        startTimer (100);
    }

    void timerCallback() override
    {
        if (quitSignalled.exchange (false))
            juce::JUCEApplicationBase::quit();
    }
};
}

void JUCEHelloWorldApplication::initialise (const juce::String&)
{
    quitSignalWatcher = std::make_unique<QuitSignalWatcher>();
    look = std::make_unique<ScopedDefaultLook>();
    window = std::make_unique<HelloWorldWindow>();
}

void JUCEHelloWorldApplication::systemRequestedQuit()
{
    if (window != nullptr)
        window->askToQuit();
    else
        quit();
}

void JUCEHelloWorldApplication::shutdown()
{
    quitSignalWatcher.reset();
    window.reset();
    look.reset();
}
