# How the build is kept fast: the compiler cache, a fast linker, and (as options) split debug
# information and precompiled headers. Included once from the top-level CMakeLists.txt, before any
# target.
#
#  - ccache, with this checkout as its base folder: paths below it are hashed relative to the build
#    folder, so a clone at another path (CI's fresh one) hits what an earlier build stored. Debug
#    information names the source folder as "."; without that, ccache would hash the build folder's
#    absolute path into every object built with -g. Precompiled headers need the sloppiness
#    pch_defines,time_macros and, with GCC, -fpch-preprocess, or every file that uses one misses.
#  - The linker: lld where the machine has it (scripts/install-deps installs it), then mold, else the
#    compiler's own. QELT_LINKER=default|lld|mold chooses by hand. The link flag does not reach the
#    compile commands, so objects already in the cache stay good. lld comes first: measured over the
#    whole machine (mold's work is done by a child process that the parent's CPU time does not count),
#    a one-line change in the panel code rebuilt in 31 CPU-s with lld and 35-40 with mold, and
#    Debian's mold (1.10) drops the whole symbol table under --strip-debug, so the test programs'
#    stack traces and the benchmarks' profiles lost their function names.
#  - QELT_SPLIT_DWARF (off): debug sections in a .dwo beside each object (-gsplit-dwarf), which the
#    linker never reads. Off because ccache 4.7 with GCC 12 fails to preprocess many of this
#    project's files under -gsplit-dwarf and then compiles them uncached ("preprocessor_error").
#  - QELT_PCH (off): precompiled headers (qelt_precompile_headers). Off because with GCC 12 they did
#    not pay here: a header of the Qt and standard headers most files include compiles to a 110-165 MB
#    .gch, and loading it cost each file about as much system time as it saved compiling (measured
#    on four files of the core: 8.4-12.9 CPU-s with it, 9.6-12.2 without).

option(QELT_PCH "Precompiled headers for the libraries, the tests and the benchmarks" OFF)
option(QELT_SPLIT_DWARF "Debug information in .dwo files beside the objects (-gsplit-dwarf)" OFF)
set(QELT_LINKER "auto" CACHE STRING "Linker: auto (lld, then mold, then the compiler's), lld, mold or default")

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(_qelt_ccache_env "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}")
  if(QELT_PCH)
    list(APPEND _qelt_ccache_env "CCACHE_SLOPPINESS=pch_defines,time_macros")
  endif()
  set(QELT_CCACHE_LAUNCHER "${CMAKE_COMMAND}" -E env ${_qelt_ccache_env} "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QELT_CCACHE_LAUNCHER})
  set(CMAKE_C_COMPILER_LAUNCHER ${QELT_CCACHE_LAUNCHER})
  # The checkout's path, in debug information and in __FILE__ alike, written as ".": what a build
  # in another clone or worktree compiles is then the same, so it hits what that one stored (the
  # files of a unity build's unit are included by their absolute paths, and a test's assertions
  # name their file).
  add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.")
  if(QELT_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fpch-preprocess)
  endif()
endif()

# The linker.
include(CheckLinkerFlag)
set(_qelt_linker "")
if(QELT_LINKER STREQUAL "auto")
  foreach(_candidate lld mold)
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
  # One thread per link: a linker's threads cost more CPU than one for a link of this size (the
  # program's own, with lld: 3.4-4.1 CPU-s against 2.6-3.3 on one thread, for under a second less wall
  # time), and a build runs several links at once anyway.
  if(_qelt_linker STREQUAL "lld")
    add_link_options("LINKER:--threads=1")
  elseif(_qelt_linker STREQUAL "mold")
    add_link_options("LINKER:--no-threads")
  endif()
  message(STATUS "Linker: ${_qelt_linker}")
else()
  message(STATUS "Linker: the compiler's default")
endif()

# Thin static archives: an archive names its objects instead of holding a copy of each, so a change to
# one object of the core does not rewrite the whole archive (hundreds of megabytes with debug
# information). Both linkers read them; the archives are never installed or moved.
foreach(_lang C CXX)
  set(CMAKE_${_lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${_lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()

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
set(QELT_PCH_TESTS_CORE ${QELT_PCH_CORE} <QTemporaryDir> <QTest> <gtest/gtest.h> <gmock/gmock.h>)
set(QELT_PCH_TESTS ${QELT_PCH_UI} <QTemporaryDir> <QTest> <gtest/gtest.h> <gmock/gmock.h>)

option(QELT_UNITY_TESTS "Test programs, the gallery and the benchmarks compiled several files to a unit" ON)
set(QELT_UNITY_BATCH 8 CACHE STRING "Source files per unit of a unity build")

# Test code (the test programs, the gallery, the simulated panels, the test helpers, the benchmarks)
# is most of the files, and most of the time of each goes into the same Qt, GoogleTest and project
# headers. Built with debug information, it is compiled with line tables only (-g1: a failing test's
# stack still has its files and lines), and UNITY (the test programs) compiles their files in units
# of QELT_UNITY_BATCH files (CMake's unity build: each unit parses the headers once). OPTIMISE (the
# test programs, the gallery and the test helpers) also lowers their own code to -O1; the core and the
# windows they link stay -O2.
function(qelt_test_code target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "UNITY;OPTIMISE" "" "")
  if(arg_OPTIMISE)
    target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:-O1;-g1>")
  else()
    target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:-g1>")
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    qelt_lean_link(${target})
  endif()
  if(arg_UNITY AND QELT_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QELT_UNITY_BATCH})
    # In a unit every file is an included one, and GCC then warns of a test's fixture in the file's
    # anonymous namespace, as it does not for the main file.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

option(QELT_UNITY_LIBRARIES "The core and window libraries compiled several files to a unit" ON)

# The core and the windows compile their files in units too: most of the time of each file goes
# into the Qt and project headers it includes, parsed once a unit (eight files of comm/ took 8.9
# CPU-s together against 36 one by one). Many of their files have file-local names (in anonymous
# namespaces) that another file of the same folder also uses, so the units are chosen by hand, in
# cmake/UnityGroups.cmake: a unit holds only files whose names do not clash, and a file in no unit -
# a new one too - is compiled alone. A one-line change recompiles the one unit that holds the file.
set(_qelt_unity_group 0)
function(qelt_unity_group)
  math(EXPR n "${_qelt_unity_group} + 1")
  set(_qelt_unity_group ${n} PARENT_SCOPE)
  list(TRANSFORM ARGN PREPEND "${CMAKE_SOURCE_DIR}/" OUTPUT_VARIABLE files)
  set_source_files_properties(${files} PROPERTIES UNITY_GROUP "unit${n}")
endfunction()
if(QELT_UNITY_LIBRARIES)
  include("${CMAKE_CURRENT_LIST_DIR}/UnityGroups.cmake")
endif()

function(qelt_library_code target)
  if(NOT QELT_UNITY_LIBRARIES)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # As in the test programs: a type in a file's anonymous namespace is not in the unit's main file.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

option(QELT_LEAN_TEST_LINKS "Test programs, gallery, benchmarks and help generator linked without debug sections" ON)

# A change to one file of the core relinks every program that holds the core: most of what each
# link writes is the core's debug information. The programs besides qelt are linked without the
# debug sections (--strip-debug; their symbols stay, so stack traces and profiles still name the
# functions), and without merging equal strings (-O0: half the linker's time, 2 % more bytes). To
# step through a test in a debugger with the core's source lines, configure with
# -DQELT_LEAN_TEST_LINKS=OFF.
function(qelt_lean_link target)
  if(QELT_LEAN_TEST_LINKS)
    target_link_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:LINKER:--strip-debug;LINKER:-O0>")
  endif()
endfunction()

# A change to one file of the core relinks every program that holds the core: eighteen of them, each
# about a CPU-second. The test programs, the gallery, the help generator and the kill trials' helper
# therefore share one copy of the core, a shared library made of the same objects (the core is
# compiled position-independent, as Qt requires), and are not relinked when it changes
# (LINK_DEPENDS_NO_SHARED): a change to the core relinks that library and the programs that hold the
# core themselves, the program and the benchmarks (whose figures are the program's code as linked).
# Calls inside the library bind to its own functions at link time (-Bsymbolic-functions), as in a
# static link. Off in the sanitizer build, whose instrumented data a shared library would have the
# dynamic loader relocate at every start (see below), and in the fuzz build.
if(QELT_SANITIZE OR QELT_FUZZ)
  set(_qelt_shared_test_core OFF)
else()
  set(_qelt_shared_test_core ON)
endif()
option(QELT_SHARED_TEST_CORE "Test programs, gallery and help generator share the core as a shared library"
       ${_qelt_shared_test_core})

# The test programs' copy of the core (called once, after qelt_core).
function(qelt_shared_test_core)
  if(QELT_SHARED_TEST_CORE)
    add_library(qelt_core_shared SHARED $<TARGET_OBJECTS:qelt_core>)
    target_link_libraries(qelt_core_shared PUBLIC qelt_core_usage)
    target_link_options(qelt_core_shared PRIVATE LINKER:-Bsymbolic-functions)
    set_target_properties(qelt_core_shared PROPERTIES AUTOMOC OFF)
    qelt_lean_link(qelt_core_shared)
  endif()
endfunction()

# aTarget (a test program, the gallery, the help generator) gets the core: the shared copy, or every
# object of the static library (so that the lists of property classes and key tables that fill
# themselves at start-up are complete: a test walks them all).
function(qelt_link_test_core target)
  if(QELT_SHARED_TEST_CORE)
    target_link_libraries(${target} PRIVATE qelt_core_shared)
    set_target_properties(${target} PROPERTIES LINK_DEPENDS_NO_SHARED ON)
  else()
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:qelt_core>)
    target_link_libraries(${target} PRIVATE qelt_core)
  endif()
endfunction()

# The sanitizer build (QELT_SANITIZE, configured Debug). Its code is compiled -O1, the usual level
# for sanitizer runs (every check stays on), with line tables only (-g1: a report's stack still has
# its files and lines) and no sibling-call optimisation, so a report's stack has every frame. Its programs are linked as position-dependent executables:
# instrumented, each test program holds millions of pointers in its data (the sanitizers'
# descriptors of globals and checks), and a position-independent one has the dynamic loader
# relocate every one of them, and copy every page they sit on, at each start - about half of what a
# test process that runs no test took, and one process starts per test. The objects stay
# position-independent, as Qt requires of code that uses it.
if(QELT_SANITIZE)
  add_compile_options("$<$<CONFIG:Debug>:-O1;-g1;-fno-optimize-sibling-calls>")
  add_link_options(-no-pie)
endif()
