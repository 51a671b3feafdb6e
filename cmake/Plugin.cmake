# The editor as an LV2 and a VST3 plug-in. The wrappers are JUCE's; everything
# else, JUCE's modules included, comes from zk7core as the standalone program
# has it, so the plug-in compiles only the wrappers and its entry point.
option(ZK7_PLUGIN "Build the LV2 and VST3 plug-ins" ON)
if(NOT ZK7_PLUGIN)
    return()
endif()

set(ZK7_LV2_URI "https://velmoran-zk7.example.org/plugin")

# The bundles' file names have no space: an LV2 manifest names its binary unescaped.
juce_add_plugin(ZK7Plugin
    PRODUCT_NAME "VelmoranZK7"
    PLUGIN_NAME "Velmoran ZK7"
    COMPANY_NAME "Velmoran ZK7 editor developers"
    COMPANY_WEBSITE "https://velmoran-zk7.example.org"
    PLUGIN_MANUFACTURER_CODE Vlmz
    PLUGIN_CODE Zk7e
    FORMATS LV2 VST3
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT TRUE
    IS_MIDI_EFFECT TRUE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    LV2URI ${ZK7_LV2_URI}
    VST3_CATEGORIES Tools
    COPY_PLUGIN_AFTER_BUILD FALSE)

target_sources(ZK7Plugin PRIVATE app/PluginEntry.cpp)
# The target also compiles JUCE's wrappers: only our entry point gets our warnings.
zk7_source_warnings(app/PluginEntry.cpp)
# PUBLIC: the wrapper targets need the JUCE headers and settings zk7core carries.
target_link_libraries(ZK7Plugin PUBLIC zk7core)
# Debian's JUCE falls back to the plug-in's name as its URI unless the URI is on the command line.
target_compile_definitions(ZK7Plugin PUBLIC JUCE_VST3_CAN_REPLACE_VST2=0 JucePlugin_LV2URI="${ZK7_LV2_URI}")

# Where juce_add_plugin puts the bundles.
set(ZK7_PLUGIN_DIR ${CMAKE_CURRENT_BINARY_DIR}/ZK7Plugin_artefacts/${CMAKE_BUILD_TYPE})

# Where LV2 and VST3 hosts look on Linux, whatever the library folder of the system.
install(DIRECTORY "${ZK7_PLUGIN_DIR}/LV2/VelmoranZK7.lv2" DESTINATION lib/lv2 USE_SOURCE_PERMISSIONS)
install(DIRECTORY "${ZK7_PLUGIN_DIR}/VST3/VelmoranZK7.vst3" DESTINATION lib/vst3 USE_SOURCE_PERMISSIONS)
# Installed without their symbols, as the editor and zk7 are (install(DIRECTORY) copies the bundles as built).
foreach(binary IN ITEMS lv2/VelmoranZK7.lv2/libVelmoranZK7.so vst3/VelmoranZK7.vst3/Contents/x86_64-linux/VelmoranZK7.so)
    install(CODE "execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded --remove-section=.comment --remove-section=.note
                                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/${binary}\")")
endforeach()
