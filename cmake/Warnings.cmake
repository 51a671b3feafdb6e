# One set of warnings for every target built from this program's own sources:
# the libraries, the editor, the tools, the tests and the benchmarks. The JUCE
# modules are compiled in zk7juce (and zk7hostjuce) without them: JUCE's code
# is not ours to fix, and its headers come in as system headers.
option(ZK7_WERROR "Treat warnings in the program's own code as errors" OFF)

function(zk7_warnings)
    foreach(target IN LISTS ARGN)
        target_link_libraries(${target} PRIVATE juce::juce_recommended_warning_flags)
        if(ZK7_WERROR)
            target_compile_options(${target} PRIVATE -Werror)
        endif()
    endforeach()
endfunction()

# The same for single files of a target that also compiles JUCE's sources.
function(zk7_source_warnings)
    get_target_property(flags juce::juce_recommended_warning_flags INTERFACE_COMPILE_OPTIONS)
    if(ZK7_WERROR)
        list(APPEND flags -Werror)
    endif()
    set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTIES COMPILE_OPTIONS "${flags}")
endfunction()
