# Install for one user (recommended prefix: ~/.local): the program in a
# folder of its own, where it keeps its settings file beside itself; a
# launcher in bin/; the desktop entry, the icons and the AppStream metadata.
set(TINTARO_APP_ID de.brelvoria.TintaroStudioViewer)

# The icon sizes, drawn from the SVG with Qt's SVG renderer at build time.
qt_add_executable(svgtopng tools/svgtopng.cpp)
target_link_libraries(svgtopng PRIVATE Qt6::Gui Qt6::Svg)
set(icon_pngs)
foreach(size 16 24 32 48 64 128 256)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${TINTARO_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:svgtopng>
            ${CMAKE_SOURCE_DIR}/shell/icons/viewer.svg ${size} ${png}
    DEPENDS svgtopng ${CMAKE_SOURCE_DIR}/shell/icons/viewer.svg VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${icon_pngs})

install(TARGETS tintaroviewer RUNTIME DESTINATION lib/tintaroviewer)
install(FILES shell/icons/viewer.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME ${TINTARO_APP_ID}.svg)
install(FILES shell/desktop/${TINTARO_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The launcher and the desktop entry name the prefix given at install time.
configure_file(cmake/InstallLauncher.cmake.in ${CMAKE_BINARY_DIR}/InstallLauncher.cmake @ONLY)
install(SCRIPT ${CMAKE_BINARY_DIR}/InstallLauncher.cmake)

# Removes exactly what the last install put there; the settings file stays.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_SOURCE_DIR}/cmake/Uninstall.cmake
  VERBATIM)
