# tactivo_core_library(NAME [DEPENDS...]): a static library of every .cpp in src/NAME, linked
# against the core libraries it builds on, which must be declared before it. List a folder here
# once it has sources. Each library joins TACTIVO_CORE_PARTS, which tactivo_core links.
function(tactivo_core_library name)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${name}/*.cpp")
  if(NOT sources)
    message(FATAL_ERROR "tactivo_core_library(${name}): src/${name} has no sources")
  endif()
  add_library(tactivo_${name} STATIC ${sources})
  target_include_directories(tactivo_${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  foreach(dep ${ARGN})
    if(NOT TARGET tactivo_${dep})
      message(FATAL_ERROR "tactivo_core_library(${name}): no core library '${dep}' declared before it")
    endif()
    target_link_libraries(tactivo_${name} PUBLIC tactivo_${dep})
  endforeach()
  set(TACTIVO_CORE_PARTS ${TACTIVO_CORE_PARTS} ${name} PARENT_SCOPE)
endfunction()

# tactivo_test(DIR LIBS...): one GoogleTest program for every .cpp in tests/DIR, registered with CTest.
function(tactivo_test dir)
  tactivo_test_with(tactivo_test_support ${dir} ${ARGN})
endfunction()

# tactivo_qt_test(DIR LIBS...): the same for UI tests, which run on Qt's offscreen platform.
function(tactivo_qt_test dir)
  tactivo_test_with(tactivo_test_support_qt ${dir} ${ARGN})
endfunction()

function(tactivo_test_with support dir)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp")
  if(NOT sources)
    message(FATAL_ERROR "tests/${dir} has no tests")
  endif()
  string(REPLACE "/" "_" name "${dir}")
  foreach(lib ${ARGN})
    if(NOT TARGET ${lib})
      message(FATAL_ERROR "tests/${dir}: no library target '${lib}'")
    endif()
  endforeach()
  add_executable(test_${name} ${sources})
  if(support STREQUAL "tactivo_test_support_qt")
    set_target_properties(test_${name} PROPERTIES AUTOMOC ON)
    tactivo_precompile(test_${name} qt_test)
  else()
    tactivo_precompile(test_${name} test)
  endif()
  target_link_libraries(test_${name} PRIVATE ${ARGN} ${support} GTest::gtest GTest::gmock)
  target_include_directories(test_${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_compile_definitions(test_${name} PRIVATE
    TACTIVO_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    TACTIVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TACTIVO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Listing the tests when ctest starts keeps the build from waiting on each new program to run.
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300)
endfunction()
