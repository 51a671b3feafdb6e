# What `cmake --install` puts where, and the Debian package cpack builds of it:
# the editor and zk7 in bin, the menu entry and the icon the program draws.
include(GNUInstallDirs)

set(ZK7_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${ZK7_ICON_DIR}/256x256/apps/velmoran-zk7.png
                   COMMAND zk7-icons ${ZK7_ICON_DIR}
                   DEPENDS zk7-icons
                   COMMENT "Drawing the icon at the desktop's sizes")
add_custom_target(zk7icons ALL DEPENDS ${ZK7_ICON_DIR}/256x256/apps/velmoran-zk7.png)

# The changelog and the manual pages go in compressed, as Debian keeps them.
set(ZK7_DOC_BUILD ${CMAKE_BINARY_DIR}/doc)
set(zk7_compressed)
foreach(pair IN ITEMS "changelog:changelog.gz" "man/VelmoranZK7.1:VelmoranZK7.1.gz" "man/zk7.1:zk7.1.gz")
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 source)
    list(GET pair 1 target)
    add_custom_command(OUTPUT ${ZK7_DOC_BUILD}/${target}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${ZK7_DOC_BUILD}
                       COMMAND gzip -n -9 -c ${CMAKE_SOURCE_DIR}/resources/${source} > ${ZK7_DOC_BUILD}/${target}
                       DEPENDS ${CMAKE_SOURCE_DIR}/resources/${source})
    list(APPEND zk7_compressed ${ZK7_DOC_BUILD}/${target})
endforeach()
add_custom_target(zk7docs ALL DEPENDS ${zk7_compressed})

install(TARGETS VelmoranZK7 zk7 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ZK7_DOC_BUILD}/VelmoranZK7.1.gz ${ZK7_DOC_BUILD}/zk7.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${ZK7_DOC_BUILD}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmoran-zk7)
install(FILES resources/velmoran-zk7.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${ZK7_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES resources/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmoran-zk7)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmoran-zk7)
set(CPACK_PACKAGE_VENDOR "The Velmoran ZK7 editor developers")
set(CPACK_PACKAGE_CONTACT "Velmoran ZK7 editor developers <zk7-editor@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and librarian for the Velmoran ZK7 keyboard")
set(CPACK_PACKAGE_DESCRIPTION "Connects to the Velmoran ZK7 over MIDI to browse, edit, name and write\nits programs and multis, receive whole banks into a library on disk, keep\na bank of 64 arrangements and exchange sounds as .syx files. A virtual\ninstrument stands in when no ZK7 is attached.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# JUCE opens web links through sensible-browser and loads the X11 libraries at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "sensible-utils, libx11-6, libxext6, libxinerama1, libxrandr2, libxcursor1, libxrender1")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
