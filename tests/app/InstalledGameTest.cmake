# Installs the build tree into a fresh prefix and runs the installed game from there, headless,
# with its data directory inside the prefix: it must find the city it was installed with (not
# the source tree's), write its log file there, and ship everything a desktop looks for.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DGAMEDIR=bin -DAPP_ID=... [-DLAUNCHER=...] -P InstalledGameTest.cmake
foreach(var BUILD_DIR PREFIX GAMEDIR APP_ID)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "InstalledGameTest: -D${var}=... is missing")
  endif()
endforeach()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}): ${errors}")
endif()

set(game ${PREFIX}/${GAMEDIR}/wardhopper)
foreach(file
    ${game}
    ${PREFIX}/share/wardhopper/assets/city.json
    ${PREFIX}/share/applications/${APP_ID}.desktop
    ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml
    ${PREFIX}/share/icons/hicolor/scalable/apps/${APP_ID}.svg
    ${PREFIX}/share/icons/hicolor/48x48/apps/${APP_ID}.png
    ${PREFIX}/share/icons/hicolor/256x256/apps/${APP_ID}.png
    ${PREFIX}/share/man/man6/wardhopper.6.gz
    ${PREFIX}/share/doc/wardhopper/copyright)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
if(EXISTS ${PREFIX}/share/wardhopper/assets/README.md)
  message(FATAL_ERROR "the assets' README is for the source tree, not for installing")
endif()

# LAUNCHER: the emulator a cross build's game runs under (empty for a native build).
execute_process(COMMAND ${LAUNCHER} ${game} --version RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out MATCHES "^wardhopper [0-9]+\\.[0-9]+")
  message(FATAL_ERROR "--version: status ${status}, printed '${out}'")
endif()

# The per-user data directory moves into the prefix, so the run touches nothing of the user's;
# the working directory is the prefix, so nothing is found relative to the source tree.
set(data ${PREFIX}/data)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${data} HOME=${PREFIX}/home
    ${LAUNCHER} ${game} --headless --frames 60 --seed 1
  WORKING_DIRECTORY ${PREFIX}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${status}):\n${out}\n${err}")
endif()
file(REAL_PATH ${PREFIX}/share/wardhopper/assets/city.json installed_city)
string(REGEX MATCH "city layout: ([^\n]*)" found "${err}")
if(NOT found)
  message(FATAL_ERROR "the installed game did not say which city it plays:\n${err}")
endif()
file(REAL_PATH "${CMAKE_MATCH_1}" played_city)
if(NOT played_city STREQUAL installed_city)
  message(FATAL_ERROR "the installed game played ${played_city}, not its own ${installed_city}")
endif()

file(GLOB logs ${data}/*/*/wardhopper.log)
list(LENGTH logs log_count)
if(NOT log_count EQUAL 1)
  message(FATAL_ERROR "expected one wardhopper.log in the data directory ${data}, found '${logs}'")
endif()
file(READ ${logs} log)
if(NOT log MATCHES "Z \\[info\\] city layout: ")
  message(FATAL_ERROR "the log file lacks the timed city line:\n${log}")
endif()
file(GLOB settings ${data}/*/*/settings.db)
if(NOT settings)
  message(FATAL_ERROR "no settings file in the data directory ${data}")
endif()
message(STATUS "installed into ${PREFIX}; the game ran from there on ${played_city}")
