# The manual, the man pages, bash completion and the desktop integration files; each installed by
# `cmake --install`, and the manual also copied into the build tree, where a program run from the
# build tree finds it as it finds the default sounds.
set(TACTIVO_MANUAL_SOURCE_DIR "${CMAKE_SOURCE_DIR}/data/manual")
set(TACTIVO_MANUAL_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/doc/tactivo/manual")
set(TACTIVO_BUILD_MANUAL_DIR "${CMAKE_BINARY_DIR}/share/doc/tactivo/manual")

file(GLOB TACTIVO_MANUAL_FILES CONFIGURE_DEPENDS
  "${TACTIVO_MANUAL_SOURCE_DIR}/*.html" "${TACTIVO_MANUAL_SOURCE_DIR}/*.css"
  "${TACTIVO_MANUAL_SOURCE_DIR}/*.png")
set(TACTIVO_BUILD_MANUAL_FILES "")
foreach(file ${TACTIVO_MANUAL_FILES})
  get_filename_component(name "${file}" NAME)
  add_custom_command(OUTPUT "${TACTIVO_BUILD_MANUAL_DIR}/${name}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${file}" "${TACTIVO_BUILD_MANUAL_DIR}/${name}"
    # An unchanged page keeps its old time, which would leave it out of date for ever.
    COMMAND ${CMAKE_COMMAND} -E touch "${TACTIVO_BUILD_MANUAL_DIR}/${name}"
    DEPENDS "${file}" VERBATIM)
  list(APPEND TACTIVO_BUILD_MANUAL_FILES "${TACTIVO_BUILD_MANUAL_DIR}/${name}")
endforeach()
add_custom_target(tactivo_manual ALL DEPENDS ${TACTIVO_BUILD_MANUAL_FILES})
install(FILES ${TACTIVO_MANUAL_FILES} DESTINATION "${TACTIVO_MANUAL_INSTALL_DIR}")

# Man pages, compressed as Debian keeps them. A page is installed with the program it describes.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(TACTIVO_MAN_PAGES tactivo-cli)
if(TARGET tactivo)
  list(APPEND TACTIVO_MAN_PAGES tactivo)
endif()
if(TARGET tactivo-library)
  list(APPEND TACTIVO_MAN_PAGES tactivo-library)
endif()
set(TACTIVO_BUILD_MAN_FILES "")
foreach(page ${TACTIVO_MAN_PAGES})
  set(source "${CMAKE_SOURCE_DIR}/data/man/${page}.1")
  set(packed "${CMAKE_BINARY_DIR}/man/${page}.1.gz")
  add_custom_command(OUTPUT "${packed}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/man"
    COMMAND ${GZIP_PROGRAM} -9 -n -c "${source}" > "${packed}"
    DEPENDS "${source}" VERBATIM)
  list(APPEND TACTIVO_BUILD_MAN_FILES "${packed}")
endforeach()
add_custom_target(tactivo_man_pages ALL DEPENDS ${TACTIVO_BUILD_MAN_FILES})
install(FILES ${TACTIVO_BUILD_MAN_FILES} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

install(FILES "${CMAKE_SOURCE_DIR}/data/completion/tactivo-cli"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions")

if(TARGET tactivo)
  install(FILES "${CMAKE_SOURCE_DIR}/data/tactivo.desktop"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  install(FILES "${CMAKE_SOURCE_DIR}/data/com.orvallesoftware.tactivo.metainfo.xml"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
  install(FILES "${CMAKE_SOURCE_DIR}/data/tactivo.svg"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
  foreach(size 48 256)
    install(FILES "${CMAKE_SOURCE_DIR}/data/icons/tactivo-${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            RENAME tactivo.png)
  endforeach()
endif()
