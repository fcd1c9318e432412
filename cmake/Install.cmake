# Install for one user (recommended prefix: ~/.local): the program in a
# folder of its own, where it keeps its settings file beside itself; a
# launcher in bin/; the desktop entry, the icons and the AppStream metadata.
# Into a prefix outside the installing user's home (/usr, /usr/local) it is
# an install for all users: see InstallLauncher.cmake.in.
set(TINTARO_INSTALL_FOR "auto" CACHE STRING
    "For whom an install is: auto (all users outside the installing user's home), all, one")
set_property(CACHE TINTARO_INSTALL_FOR PROPERTY STRINGS auto all one)


# The icon theme's PNGs, drawn at build time (IconThemePngs.cmake).
foreach(size IN LISTS TINTARO_ICON_SIZES)
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${TINTARO_APP_ID}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

install(TARGETS tintaroviewer tintaroviewer-thumbnailer RUNTIME DESTINATION lib/tintaroviewer)
install(FILES shell/icons/viewer.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME ${TINTARO_APP_ID}.svg)
install(FILES shell/desktop/${TINTARO_APP_ID}.metainfo.xml DESTINATION share/metainfo)
# The palette files' type, so that the desktop knows them and offers the
# viewer for them; its icon in the theme.
install(FILES shell/desktop/${TINTARO_APP_ID}.mime.xml DESTINATION share/mime/packages
        RENAME ${TINTARO_APP_ID}.xml)
install(FILES shell/icons/application-x-tintaro-palette.svg
        DESTINATION share/icons/hicolor/scalable/mimetypes)

# The launcher and the desktop entry name the prefix given at install time.
configure_file(cmake/InstallLauncher.cmake.in ${CMAKE_BINARY_DIR}/InstallLauncher.cmake @ONLY)
install(SCRIPT ${CMAKE_BINARY_DIR}/InstallLauncher.cmake)

# Removes exactly what the last install put there; the settings file stays.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_SOURCE_DIR}/cmake/Uninstall.cmake
  VERBATIM)
