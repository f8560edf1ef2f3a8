# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the program like any desktop program and packs the installed tree into a .deb.
# The program looks for its sample library at ../share/tiveran/sample from its own binary
# (app/program_folder.cpp), so the two destinations below go together.
install(TARGETS tiveran tiveran-import RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/sample/ DESTINATION share/tiveran/sample
        PATTERN README.md EXCLUDE)
# The build tree has the same layout, so a program started from build/app finds the sample of
# its source tree.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/share/tiveran)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/sample ${PROJECT_BINARY_DIR}/share/tiveran/sample SYMBOLIC)

install(FILES ${PROJECT_SOURCE_DIR}/resources/tiveran.desktop DESTINATION share/applications)
# Debian's machine-readable copyright file, where every package keeps it.
install(FILES ${PROJECT_SOURCE_DIR}/resources/copyright DESTINATION share/doc/tiveran)
install(FILES ${PROJECT_SOURCE_DIR}/resources/org.example.tiveran.metainfo.xml DESTINATION share/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/app_icon.svg
        DESTINATION share/icons/hicolor/scalable/apps RENAME tiveran.svg)

# The theme's PNG sizes, rendered from the scalable icon at build time.
add_executable(tiveran_render_icons ${PROJECT_SOURCE_DIR}/resources/render_icons.cpp)
target_link_libraries(tiveran_render_icons PRIVATE Qt6::Svg Qt6::Gui)
set(tiveran_icon_svg ${PROJECT_SOURCE_DIR}/resources/icons/app_icon.svg)
set(tiveran_icon_pngs)
foreach(size IN ITEMS 16 22 24 32 48 64 128 256)
  set(folder ${PROJECT_BINARY_DIR}/icons/${size}x${size})
  add_custom_command(OUTPUT ${folder}/tiveran.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND tiveran_render_icons ${tiveran_icon_svg} ${folder}/tiveran.png ${size}
    DEPENDS tiveran_render_icons ${tiveran_icon_svg}
    VERBATIM)
  list(APPEND tiveran_icon_pngs ${folder}/tiveran.png)
  install(FILES ${folder}/tiveran.png DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# Debian installs manual pages compressed.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(tiveran_man_pages)
foreach(page IN ITEMS tiveran tiveran-import)
  set(man ${PROJECT_BINARY_DIR}/man/${page}.1)
  add_custom_command(OUTPUT ${man}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/resources/${page}.1 ${man}
    COMMAND ${GZIP_PROGRAM} -9 -n -f ${man}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/${page}.1
    VERBATIM)
  list(APPEND tiveran_man_pages ${man}.gz)
  install(FILES ${man}.gz DESTINATION share/man/man1)
endforeach()

# The program's web page lies beside the sample library, ../share/tiveran from the binary
# (app/window_commands.cpp); the build tree gets the same layout, so a program run from it finds
# the page too.
install(FILES ${PROJECT_SOURCE_DIR}/resources/web-page.html DESTINATION share/tiveran)
configure_file(${PROJECT_SOURCE_DIR}/resources/web-page.html ${PROJECT_BINARY_DIR}/share/tiveran/web-page.html
               COPYONLY)

add_custom_target(tiveran_installed_files ALL DEPENDS ${tiveran_icon_pngs} ${tiveran_man_pages})

# Installing and packing take the tree as it was built, so packing after the test build does
# not build every test again.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# `cpack` in the build folder builds tiveran_<version>_<arch>.deb; the library packages it
# needs come from the binaries it links (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tiveran)
set(CPACK_PACKAGE_CONTACT "Tiveran developers <tiveran@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Bible reader with dictionaries, commentaries and parallel passages")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A single-window reader for the Bible and related study texts, with a Russian user\n"
  "interface: chapters with clickable verse numbers and pictures, dictionaries, the\n"
  "commentary on the chapter, parallel passages, text search, a journal and bookmarks.\n"
  "A sample library is copied to ~/.local/share/tiveran at the first start.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The icons are SVG, drawn by Qt's SVG plugins, which no binary of ours links; Qt's dialogs
# speak Russian with Qt's translations, which are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-translations-l10n")
# Help and the web page open in the desktop's browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
