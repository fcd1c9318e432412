# The application icon in the icon theme's sizes, drawn from its SVG with
# Qt's SVG renderer at build time; the list of PNGs is TINTARO_ICON_PNGS.
# The toolbar's icons, drawn the same way at 24 pixels for the usual pixel
# ratios (1, 1.25, 1.5, 2, 3) as raw pixels, and the window icon, go into the
# program's resources, so that the program at those ratios needs neither SVG
# drawing nor image decoding, nor Qt's SVG library.
qt_add_executable(svgtopng tools/svgtopng.cpp)
target_link_libraries(svgtopng PRIVATE Qt6::Gui Qt6::Svg tintaro_build_options)

set(TINTARO_ICON_SIZES 16 24 32 48 64 128 256)
set(TINTARO_ICON_PNGS)
foreach(size IN LISTS TINTARO_ICON_SIZES)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${TINTARO_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:svgtopng>
            ${CMAKE_SOURCE_DIR}/shell/icons/viewer.svg ${size} ${png}
    DEPENDS svgtopng ${CMAKE_SOURCE_DIR}/shell/icons/viewer.svg VERBATIM)
  list(APPEND TINTARO_ICON_PNGS ${png})
endforeach()
add_custom_target(icons ALL DEPENDS ${TINTARO_ICON_PNGS})

# The toolbar's icons at 24 pixels for the usual ratios; the window icon in
# the sizes the X11 window system takes (16, 32, 64, 128).
set(drawn_pixels)
foreach(drawing IN ITEMS "folder;24 30 36 48 72" "editor;24 30 36 48 72" "help;24 30 36 48 72"
                         "exit;24 30 36 48 72" "viewer;16 32 64 128")
  list(GET drawing 0 icon)
  list(GET drawing 1 sizes)
  separate_arguments(sizes)
  foreach(size IN LISTS sizes)
    set(pixels ${CMAKE_BINARY_DIR}/drawn/icons/drawn/${icon}-${size}.argb)
    add_custom_command(OUTPUT ${pixels}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/drawn/icons/drawn
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:svgtopng>
              ${CMAKE_SOURCE_DIR}/shell/icons/${icon}.svg ${size} ${pixels}
      DEPENDS svgtopng ${CMAKE_SOURCE_DIR}/shell/icons/${icon}.svg VERBATIM)
    list(APPEND drawn_pixels ${pixels})
  endforeach()
endforeach()
# Uncompressed, so that the program shows the pixels where they lie.
qt_add_resources(tintaro_ui drawn_icons PREFIX / BASE ${CMAKE_BINARY_DIR}/drawn
                 OPTIONS -no-compress FILES ${drawn_pixels})
