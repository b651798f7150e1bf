# `make package` (or `cpack` in the build folder) makes tactivo_<version>_<arch>.deb from what
# `cmake --install` installs below /usr; dpkg-shlibdeps finds the run-time dependencies.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tactivo)
set(CPACK_PACKAGE_VENDOR "Orvalle Software")
set(CPACK_PACKAGE_CONTACT "Orvalle Software <support@orvallesoftware.com>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "metronome with an exact click track")
# Lines of at most 79 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
  "Tactivo plays a click track that is exact to the sample, with a tempo from
10 to 280 beats per minute, measures from 2 to 8 with grouped odd meters, and
up to 8 clicks a beat. Presets, sound schemes of your own sounds, per-sound
levels and a sound library to download from. tactivo-cli plays and renders
the same click track in a terminal.")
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

# What Debian wants beside the files: the copyright, the changelog (compressed as Debian keeps
# it) and the manual's registration with doc-base.
set(TACTIVO_DEBIAN_DIR "${CMAKE_SOURCE_DIR}/data/debian")
file(STRINGS "${TACTIVO_DEBIAN_DIR}/changelog" TACTIVO_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT TACTIVO_CHANGELOG_TOP MATCHES "^tactivo \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/debian/changelog starts with '${TACTIVO_CHANGELOG_TOP}': "
                      "its first entry must be for version ${PROJECT_VERSION}")
endif()
set(TACTIVO_PACKED_CHANGELOG "${CMAKE_BINARY_DIR}/debian/changelog.gz")
add_custom_command(OUTPUT "${TACTIVO_PACKED_CHANGELOG}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/debian"
  COMMAND ${GZIP_PROGRAM} -9 -n -c "${TACTIVO_DEBIAN_DIR}/changelog" > "${TACTIVO_PACKED_CHANGELOG}"
  DEPENDS "${TACTIVO_DEBIAN_DIR}/changelog" VERBATIM)
add_custom_target(tactivo_changelog ALL DEPENDS "${TACTIVO_PACKED_CHANGELOG}")
install(FILES "${TACTIVO_DEBIAN_DIR}/copyright" "${TACTIVO_PACKED_CHANGELOG}"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tactivo")
install(FILES "${TACTIVO_DEBIAN_DIR}/tactivo-manual.doc-base"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc-base" RENAME tactivo-manual)

# A stripped install (the package's) also drops the compilers' version notes, as Debian's own
# packaging does.
install(CODE "set(tactivo_objcopy \"${CMAKE_OBJCOPY}\")")
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program tactivo tactivo-cli tactivo-library)
      set(file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/${program}")
      if(EXISTS "${file}")
        execute_process(COMMAND "${tactivo_objcopy}" --remove-section=.comment "${file}"
                        COMMAND_ERROR_IS_FATAL ANY)
      endif()
    endforeach()
  endif()
]])
