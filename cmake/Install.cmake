# Where `cmake --install` puts the game, in the places a Linux desktop looks:
#   bin/wardhopper                                  the executable (games/ in a Debian package)
#   share/wardhopper/assets/                        the city layout (app/Options.cpp finds it from
#                                                   bin/../share); the UI's fonts are the system's
#   share/applications/<id>.desktop                 the menu entry
#   share/metainfo/<id>.metainfo.xml                what software centres show
#   share/icons/hicolor/{NxN,scalable}/apps/<id>.*  the icon, drawn once as SVG, rasterised here
#   share/man/man6/wardhopper.6.gz                  the manual page
#   share/doc/wardhopper/{copyright,changelog.gz}   what the Debian package needs to carry
include(GNUInstallDirs)

# The reverse-DNS name desktops, AppStream and the icon theme know the game by. Renaming it
# orphans menu entries and software-centre listings of installed copies.
set(WH_APP_ID "org.orv.Wardhopper")
# The date of the release named by PROJECT_VERSION; written into the AppStream file.
set(WH_RELEASE_DATE "2026-12-24")
set(WH_ICON_SIZES 16 24 32 48 64 128 256 512)

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(generated_dir ${PROJECT_BINARY_DIR}/packaging)

configure_file(${packaging_dir}/${WH_APP_ID}.metainfo.xml.in ${generated_dir}/${WH_APP_ID}.metainfo.xml @ONLY)

# The PNG sizes come from the one SVG, so the icon has one source; rsvg-convert is from
# librsvg2-bin (tools/install-deps.sh).
find_program(WH_RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_pngs)
foreach(size IN LISTS WH_ICON_SIZES)
  set(png ${generated_dir}/icons/${size}x${size}/${WH_APP_ID}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${generated_dir}/icons/${size}x${size}
    COMMAND ${WH_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${packaging_dir}/wardhopper.svg
    DEPENDS ${packaging_dir}/wardhopper.svg
    COMMENT "Icon ${size}x${size}"
    VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# gzip -n leaves out the file's name and time, so the package is the same from build to build.
set(gzipped)
foreach(doc IN ITEMS changelog wardhopper.6)
  add_custom_command(
    OUTPUT ${generated_dir}/${doc}.gz
    COMMAND gzip -9 -n -c ${packaging_dir}/${doc} > ${generated_dir}/${doc}.gz
    DEPENDS ${packaging_dir}/${doc}
    VERBATIM)
  list(APPEND gzipped ${generated_dir}/${doc}.gz)
endforeach()
add_custom_target(wardhopper_install_files ALL DEPENDS ${icon_pngs} ${gzipped})

# Relative to the prefix. The game finds its data from bin/../share, so any folder one level
# below the prefix works.
set(WH_INSTALL_GAMEDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Folder under the prefix for the executable")
install(TARGETS wardhopper RUNTIME DESTINATION ${WH_INSTALL_GAMEDIR})
# Everything the game reads at run time; the folder's README is for people reading the source.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/wardhopper/assets
  PATTERN README.md EXCLUDE)
install(FILES ${packaging_dir}/${WH_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated_dir}/${WH_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging_dir}/wardhopper.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${WH_APP_ID}.svg)
install(FILES ${generated_dir}/wardhopper.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging_dir}/copyright ${generated_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/wardhopper)
