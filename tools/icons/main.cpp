// Writes the program's icon at the sizes desktops use, as the hicolor theme
// lays them out: <folder>/<n>x<n>/apps/velmoran-zk7.png.
#include "widgets/Pictures.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: zk7-icons <folder>\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    // Each size gets its own folder. The parent folders are created first so the stream can open,
    // and the old file is deleted because FileOutputStream would otherwise append to it.
    for (const int size : { 16, 22, 24, 32, 48, 64, 128, 256 })
    {
        const auto file = folder.getChildFile (juce::String (size) + "x" + juce::String (size)).getChildFile ("apps").getChildFile ("velmoran-zk7.png");
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        // Stops at the first size that cannot be opened or written and exits with 1; the sizes
        // written before it stay in place.
        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (pictures::appIcon (size), out))
        {
            std::cerr << "zk7-icons: cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
    }
    return 0;
}
