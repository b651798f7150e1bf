# tactivo-library, and Tactivo's own sound library that it publishes at build time into the
# build tree's share folder (where a program run from the build tree finds it) and installs.
find_library(MP3LAME_LIBRARY mp3lame REQUIRED)
find_path(MP3LAME_INCLUDE_DIR lame/lame.h REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

file(GLOB TACTIVO_LIBRARY_TOOL_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/library/*.cpp")
add_executable(tactivo-library ${TACTIVO_LIBRARY_TOOL_SOURCES})
target_link_libraries(tactivo-library PRIVATE tactivo_core ${MP3LAME_LIBRARY})
target_include_directories(tactivo-library PRIVATE ${MP3LAME_INCLUDE_DIR})
install(TARGETS tactivo-library RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(TACTIVO_LIBRARY_GENERATOR "${CMAKE_SOURCE_DIR}/tools/make_library_sounds.py")
set(TACTIVO_LIBRARY_SOURCE_DIR "${CMAKE_BINARY_DIR}/library-sounds")
set(TACTIVO_LIBRARY_DIR "${TACTIVO_BUILD_SHARE_DIR}/library")
add_custom_command(
  OUTPUT "${TACTIVO_LIBRARY_DIR}/index.csv"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${TACTIVO_LIBRARY_SOURCE_DIR}"
  COMMAND Python3::Interpreter "${TACTIVO_LIBRARY_GENERATOR}" "${TACTIVO_LIBRARY_SOURCE_DIR}"
  COMMAND tactivo-library build "${TACTIVO_LIBRARY_SOURCE_DIR}" "${TACTIVO_LIBRARY_DIR}"
  DEPENDS "${TACTIVO_LIBRARY_GENERATOR}" tactivo-library
  COMMENT "Publishing Tactivo's own sound library"
  VERBATIM)
add_custom_target(tactivo_own_library ALL DEPENDS "${TACTIVO_LIBRARY_DIR}/index.csv")
install(DIRECTORY "${TACTIVO_LIBRARY_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/tactivo/library")
