# The Debian package: `cpack -G DEB` in a build configured with the "deb" preset (package.sh
# does both). dpkg-shlibdeps reads the binary's libraries, so the package depends on the
# runtime libraries it links (libsdl2-2.0-0 and the others), never on the -dev packages.
set(CPACK_PACKAGE_NAME numbers)
set(CPACK_PACKAGE_VENDOR "${NUMBERS_DEVELOPER}")
set(CPACK_PACKAGE_CONTACT "${NUMBERS_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "game of the numbers 1 to 10 for young children")
# Wrapped as Debian's control files want it: cpack indents each line.
set(CPACK_PACKAGE_DESCRIPTION "A touch game for young children, about 2 to 6 years old, that teaches
the numbers 1 to 10 through four short games, every number spoken:
 - a puzzle: drag each number piece onto its shadow;
 - counting: tap each object to count it aloud, then pick its number;
 - a shelf: drag each group of pictures onto the board with its count;
 - balloons, rockets and fruit to pop, launch and splash.
A parental gate, two sums of two-digit numbers typed on a keypad, stands
in front of a page for grown-ups: the languages, the ads switch and the
links. It plays with a mouse or a touch screen.

The game shows ads: a banner and, between games, a full-screen card or
a short video card. They are house ads drawn from the game's own
pictures, with no brands, no purchases, no links and no network
requests. A grown-up turns them off behind the parental gate; --ads off
turns them off for one run.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)   # numbers_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)   # added to the dependencies below
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${NUMBERS_SYSTEM_FONT_PACKAGE}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
