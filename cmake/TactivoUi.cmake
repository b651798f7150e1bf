# The Qt user interface: tactivo_ui (every window and dialog) and the tactivo program (src/app).
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network Test)

file(GLOB_RECURSE TACTIVO_UI_SOURCES CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/src/ui/*.cpp" "${CMAKE_SOURCE_DIR}/src/ui/*.h"
  "${CMAKE_SOURCE_DIR}/src/ui/*.qrc")
add_library(tactivo_ui STATIC ${TACTIVO_UI_SOURCES})
set_target_properties(tactivo_ui PROPERTIES AUTOMOC ON AUTORCC ON)
target_include_directories(tactivo_ui PUBLIC "${CMAKE_SOURCE_DIR}/src")
target_link_libraries(tactivo_ui PUBLIC tactivo_core Qt6::Widgets Qt6::Network)
tactivo_precompile(tactivo_ui qt)

# The program's start-up pieces form tactivo_app so that tests can link them; main() alone makes
# the tactivo program.
file(GLOB TACTIVO_APP_SOURCES CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/src/app/*.cpp" "${CMAKE_SOURCE_DIR}/src/app/*.h" "${CMAKE_SOURCE_DIR}/src/app/*.qrc")
set(TACTIVO_APP_MAIN "${CMAKE_SOURCE_DIR}/src/app/main.cpp")
list(REMOVE_ITEM TACTIVO_APP_SOURCES "${TACTIVO_APP_MAIN}")
add_library(tactivo_app STATIC ${TACTIVO_APP_SOURCES})
set_target_properties(tactivo_app PROPERTIES AUTOMOC ON AUTORCC ON)
target_include_directories(tactivo_app PUBLIC "${CMAKE_SOURCE_DIR}/src")
target_link_libraries(tactivo_app PUBLIC tactivo_ui)
tactivo_precompile(tactivo_app qt)
add_executable(tactivo "${TACTIVO_APP_MAIN}")
target_link_libraries(tactivo PRIVATE tactivo_app)
install(TARGETS tactivo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual's pictures of the real windows; built and run by tools/make_screenshots.sh only.
add_executable(tactivo-screenshots EXCLUDE_FROM_ALL "${CMAKE_SOURCE_DIR}/tools/screenshots/main.cpp")
target_link_libraries(tactivo-screenshots PRIVATE tactivo_app)
add_dependencies(tactivo-screenshots tactivo_translations)

# Translations: data/translations/tactivo_LANG.ts, made into .qm files in the build tree's share
# folder (where the program finds them when run from there) and installed beside the sounds.
# `cmake --build build --target tactivo_update_translations` brings the .ts files up to date
# with the sources.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
file(GLOB TACTIVO_TS_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/translations/*.ts")
set(TACTIVO_QM_FILES)
foreach(ts ${TACTIVO_TS_FILES})
  get_filename_component(base "${ts}" NAME_WE)
  set(qm "${TACTIVO_BUILD_SHARE_DIR}/translations/${base}.qm")
  add_custom_command(OUTPUT "${qm}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${TACTIVO_BUILD_SHARE_DIR}/translations"
    COMMAND Qt6::lrelease -silent "${ts}" -qm "${qm}"
    DEPENDS "${ts}" VERBATIM)
  list(APPEND TACTIVO_QM_FILES "${qm}")
endforeach()
add_custom_target(tactivo_translations ALL DEPENDS ${TACTIVO_QM_FILES})
add_dependencies(tactivo tactivo_translations)
install(FILES ${TACTIVO_QM_FILES} DESTINATION "${CMAKE_INSTALL_DATADIR}/tactivo/translations")
# The folders whose texts are translated; the tests run lupdate on them the same way.
set(TACTIVO_TRANSLATED_SOURCES "${CMAKE_SOURCE_DIR}/src/ui" "${CMAKE_SOURCE_DIR}/src/app")
set(TACTIVO_LUPDATE_OPTIONS -silent -locations none -no-obsolete -extensions cpp,h
    -tr-function-alias translate+=Tr)
add_custom_target(tactivo_update_translations
  COMMAND Qt6::lupdate ${TACTIVO_LUPDATE_OPTIONS} ${TACTIVO_TRANSLATED_SOURCES} -ts ${TACTIVO_TS_FILES}
  VERBATIM)
