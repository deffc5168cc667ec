# How the build is kept fast: the compiler cache, a fast linker, debug information beside the objects,
# and precompiled headers. Included once from the top-level CMakeLists.txt, before any target.
#
#  - ccache, with this checkout as its base folder: paths below it are hashed relative to the build
#    folder, so a clone at another path (CI's fresh one) hits what an earlier build stored. Debug
#    information names the source folder as "."; without that, ccache would hash the build folder's
#    absolute path into every object built with -g. Precompiled headers need the sloppiness
#    pch_defines,time_macros and, with GCC, -fpch-preprocess, or every file that uses one misses.
#  - The linker: mold or lld where the machine has one (scripts/install-deps installs lld), else the
#    compiler's own. QELT_LINKER=default|lld|mold chooses by hand.
#  - Split debug information (-gsplit-dwarf): the debug sections go to a .dwo beside each object and
#    the linker never reads them. gdb finds them there.
#  - qelt_precompile_headers(target header...): a target's precompiled header; QELT_PCH=OFF turns
#    every one off (a check that each file still includes what it uses).

option(QELT_PCH "Precompiled headers for the libraries, the tests and the benchmarks" ON)
option(QELT_SPLIT_DWARF "Debug information in .dwo files beside the objects (-gsplit-dwarf)" ON)
set(QELT_LINKER "auto" CACHE STRING "Linker: auto (mold, then lld, then the compiler's), lld, mold or default")

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(QELT_CCACHE_LAUNCHER "${CMAKE_COMMAND}" -E env "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}"
      "CCACHE_SLOPPINESS=pch_defines,time_macros" "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QELT_CCACHE_LAUNCHER})
  set(CMAKE_C_COMPILER_LAUNCHER ${QELT_CCACHE_LAUNCHER})
  add_compile_options("-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.")
  if(QELT_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fpch-preprocess)
  endif()
endif()

# The linker.
include(CheckLinkerFlag)
set(_qelt_linker "")
if(QELT_LINKER STREQUAL "auto")
  foreach(_candidate mold lld)
    check_linker_flag(CXX "-fuse-ld=${_candidate}" QELT_HAVE_LD_${_candidate})
    if(QELT_HAVE_LD_${_candidate})
      set(_qelt_linker ${_candidate})
      break()
    endif()
  endforeach()
elseif(NOT QELT_LINKER STREQUAL "default")
  set(_qelt_linker ${QELT_LINKER})
endif()
if(_qelt_linker)
  add_link_options("-fuse-ld=${_qelt_linker}")
  message(STATUS "Linker: ${_qelt_linker}")
else()
  message(STATUS "Linker: the compiler's default")
endif()

# Split debug information for the build types that carry it.
if(QELT_SPLIT_DWARF AND CMAKE_BUILD_TYPE MATCHES "^(Debug|RelWithDebInfo)$" AND NOT QELT_FUZZ)
  add_compile_options(-gsplit-dwarf)
endif()

function(qelt_precompile_headers target)
  if(QELT_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

function(qelt_reuse_precompiled_headers target from)
  if(QELT_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()

# What the precompiled headers hold: the Qt and standard headers most files include, and the few
# project headers nearly every file reaches and that seldom change (a change to one of them rebuilds
# the whole target, as it already nearly does). The model library's header has no Qt Widgets in it.
set(QELT_PCH_CORE
    <algorithm> <array> <cstdint> <functional> <map> <memory> <optional> <span> <vector>
    <QByteArray> <QByteArrayView> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject>
    <QPointer> <QSet> <QString> <QStringList> <QTimer> <QVariant>
    "${CMAKE_SOURCE_DIR}/foundation/QeltError.h" "${CMAKE_SOURCE_DIR}/foundation/StringResource.h")
set(QELT_PCH_UI ${QELT_PCH_CORE}
    <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGroupBox> <QHBoxLayout> <QHeaderView> <QKeyEvent>
    <QLabel> <QLineEdit> <QPainter> <QPushButton> <QSplitter> <QTabWidget> <QTreeWidget> <QVBoxLayout>
    <QWidget>)
set(QELT_PCH_TESTS ${QELT_PCH_UI} <QTemporaryDir> <QTest> <gtest/gtest.h> <gmock/gmock.h>)
