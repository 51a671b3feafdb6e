# JUCE's module targets are INTERFACE libraries carrying their .cpp files.
# Compile them once into one static library and re-export what consumers need,
# instead of linking the modules into every executable.
set(ZK7_JUCE_MODULES
    juce::juce_core juce::juce_events juce::juce_data_structures
    juce::juce_graphics juce::juce_gui_basics juce::juce_gui_extra
    juce::juce_audio_basics juce::juce_audio_devices juce::juce_audio_processors)

# A static library of the modules with the program's settings and any extra definitions.
function(zk7_add_juce_library name)
    add_library(${name} STATIC)
    target_link_libraries(${name}
        PRIVATE ${ZK7_JUCE_MODULES}
        PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_compile_definitions(${name} PUBLIC
        JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
        JUCE_USE_CURL=0
        JUCE_WEB_BROWSER=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        $<IF:$<CONFIG:Debug>,DEBUG=1;_DEBUG=1,NDEBUG=1;_NDEBUG=1>
        ${ARGN})
    foreach(module IN LISTS ZK7_JUCE_MODULES)
        target_include_directories(${name} SYSTEM PUBLIC $<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>)
        target_compile_definitions(${name} PUBLIC $<TARGET_PROPERTY:${module},INTERFACE_COMPILE_DEFINITIONS>)
    endforeach()
    # JUCE copies empty blocks with memcpy (null, null, 0); UBSan would stop on that
    # inside JUCE. Our own code keeps the check.
    if(ZK7_SANITIZE)
        target_compile_options(${name} PRIVATE -fno-sanitize=nonnull-attribute)
    endif()
endfunction()

zk7_add_juce_library(zk7juce)
