# What makes a build quicker without changing what it makes: ccache where the machine has it, and
# precompiled headers for the units that include Qt or GoogleTest (their headers cost more to parse
# than most of our files do to compile).

option(TACTIVO_PCH "Precompile the Qt and GoogleTest headers" ON)

# ccache is used when present, never needed. A launcher given by the caller wins.
find_program(TACTIVO_CCACHE ccache)
foreach(lang C CXX)
  if(TACTIVO_CCACHE AND NOT CMAKE_${lang}_COMPILER_LAUNCHER)
    set(CMAKE_${lang}_COMPILER_LAUNCHER "${TACTIVO_CCACHE}")
  endif()
  # ccache caches a unit built with a precompiled header only when told to trust it: the header's
  # macros and its fresh timestamp are outside what ccache can check on its own.
  set(launcher "${CMAKE_${lang}_COMPILER_LAUNCHER}")
  if(TACTIVO_PCH AND launcher MATCHES "^[^;]*ccache$")
    set(CMAKE_${lang}_COMPILER_LAUNCHER
        "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${launcher}")
  endif()
endforeach()

set(TACTIVO_PCH_STD <string> <vector> <memory> <functional> <filesystem> <algorithm>)
set(TACTIVO_PCH_QT <QApplication> <QWidget> <QDialog> <QString> <QPushButton> <QLineEdit>
    <QLabel> <QComboBox> <QPainter> <QTimer> <QPointer> <QMenu> <QAction> <QKeyEvent>
    <QMessageBox>)

# tactivo_precompile(TARGET KIND): KIND is qt (a Qt library), test (a GoogleTest program) or
# qt_test (both). Targets of one kind share flags, so the first one's header serves the rest.
function(tactivo_precompile target kind)
  if(NOT TACTIVO_PCH)
    return()
  endif()
  get_property(first GLOBAL PROPERTY TACTIVO_PCH_FIRST_${kind})
  if(first)
    target_precompile_headers(${target} REUSE_FROM ${first})
    return()
  endif()
  set(headers ${TACTIVO_PCH_STD})
  if(kind MATCHES "qt")
    list(APPEND headers ${TACTIVO_PCH_QT})
  endif()
  if(kind MATCHES "test")
    list(APPEND headers <gtest/gtest.h>)
  endif()
  if(kind STREQUAL "qt_test")
    list(APPEND headers <QTest>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
  set_property(GLOBAL PROPERTY TACTIVO_PCH_FIRST_${kind} ${target})
endfunction()
