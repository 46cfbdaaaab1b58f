# `cpack -G DEB` from the build tree makes wardhopper_<version>_<arch>.deb of what Install.cmake
# installs, under /usr. Debian keeps games' executables in /usr/games: configure the tree with
# -DWH_INSTALL_GAMEDIR=games for a package (tools/package.sh does, then runs the validators and
# lintian on the result).
set(CPACK_PACKAGE_NAME wardhopper)
set(CPACK_PACKAGE_VENDOR "Orv")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D game: carry patients to the hospital")
# Debian wants the long description in lines of at most 80 columns; CPack indents each by one.
set(CPACK_PACKAGE_DESCRIPTION
    "Steer a paramedic through a small city with a floating joystick, pick up\n"
    "patients, stack them, load the ambulance and drive them to the hospital to\n"
    "earn money for upgrades and new districts. Made for touch screens: on a\n"
    "desktop the mouse is the finger.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian ships binaries without their symbols (lintian refuses unstripped ones).
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Wardhopper maintainers <maintainers@orv.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the executable links come from dpkg-shlibdeps; what it opens at run time is
# named here: the GL and EGL loaders and drivers libepoxy looks for, and the fonts the UI reads
# (a CJK one for the labels that need it, DejaVu for the rest).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri, fonts-wqy-microhei | fonts-noto-cjk, fonts-dejavu-core")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
