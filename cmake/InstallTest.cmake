# The test that installs this build tree into a temporary prefix and runs the installed game
# headless (tests/app/InstalledGameTest.cmake says what it checks).
add_test(NAME InstalledGame.RunsHeadlessFromATemporaryPrefix
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DPREFIX=${PROJECT_BINARY_DIR}/install-test
    -DGAMEDIR=${WH_INSTALL_GAMEDIR} -DAPP_ID=${WH_APP_ID} "-DLAUNCHER=${CMAKE_CROSSCOMPILING_EMULATOR}"
    -P ${PROJECT_SOURCE_DIR}/tests/app/InstalledGameTest.cmake)
