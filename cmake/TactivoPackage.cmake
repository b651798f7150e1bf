# `make package` (or `cpack` in the build folder) makes tactivo_<version>_<arch>.deb from what
# `cmake --install` installs below /usr; dpkg-shlibdeps finds the run-time dependencies.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tactivo)
set(CPACK_PACKAGE_VENDOR "Orvalle Software")
set(CPACK_PACKAGE_CONTACT "Orvalle Software <support@orvallesoftware.com>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "metronome with an exact click track")
set(CPACK_PACKAGE_DESCRIPTION
  "Tactivo plays a click track that is exact to the sample, with a tempo from 10 to 280 beats per
minute, measures from 2 to 8 with grouped odd meters, and up to 8 clicks a beat. Presets, sound
schemes of your own sounds, per-sound levels and a sound library to download from. tactivo-cli
plays and renders the same click track in a terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its display platform (xcb, wayland) as a plugin, which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.orvallesoftware.com/tactivo/")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
include(CPack)
