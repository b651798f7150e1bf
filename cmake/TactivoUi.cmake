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
target_link_libraries(tactivo-screenshots PRIVATE tactivo_ui)
