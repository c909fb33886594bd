# Precompiled headers. The Qt, standard and GoogleTest headers are most of
# what a compile parses, so a build parses them once, into a few header sets
# that the libraries, the program and the tests reuse. A set is made with the
# flags of the targets that reuse it: GCC ignores a set made with other
# definitions, and crashes on one made at another optimization level. A set
# links no more than the targets that reuse it, so it holds nothing they
# could not include themselves.
set(VIGNORA_CORE_HEADERS
    <algorithm> <functional> <map> <memory> <optional> <vector>
    <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QString> <QStringList>)
set(VIGNORA_WIDGETS_HEADERS ${VIGNORA_CORE_HEADERS}
    <QApplication> <QImage> <QMainWindow> <QPainter> <QTimer> <QWidget>)

# The tests' own code (the test files and their helpers) is compiled at -O1
# in an optimized build: the libraries under test keep the build's level, and
# -O2's inlining through the large functions GoogleTest's macros make is a
# quarter of a test file's compile.
set(VIGNORA_TEST_CODE_OPTIONS $<$<CONFIG:RelWithDebInfo,Release>:-O1>)

# vignora_header_set(<name> LIBS <libs>... HEADERS <headers>... [OPTIONS <options>...])
# A set of precompiled headers, made with the include folders and
# definitions of LIBS, and OPTIONS (those of the targets that reuse it).
function(vignora_header_set name)
  cmake_parse_arguments(ARG "" "" "LIBS;HEADERS;OPTIONS" ${ARGN})
  if(NOT VIGNORA_PRECOMPILED_HEADERS)
    return()
  endif()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Compiled for its precompiled headers only.\n")
  add_library(${name} OBJECT ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_compile_options(${name} PRIVATE ${ARG_OPTIONS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  _vignora_ccache_takes_headers(${name})
endfunction()

# vignora_reuse_headers(<target> <set>)
function(vignora_reuse_headers target set)
  if(NOT VIGNORA_PRECOMPILED_HEADERS)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${set})
  _vignora_ccache_takes_headers(${target})
endfunction()

# ccache hands every compile that uses a precompiled header to the compiler
# uncached, unless told that the macros and time stamps inside the header are
# not its concern.
function(_vignora_ccache_takes_headers target)
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros;${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
endfunction()

# Whether <target> links Qt Widgets, itself or through its libraries.
function(_vignora_reaches_widgets target out)
  set(seen)
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" t "${t}")
    if(t IN_LIST seen OR NOT TARGET "${t}")
      continue()
    endif()
    list(APPEND seen ${t})
    if(t STREQUAL "Qt6::Widgets")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    get_target_property(libs ${t} INTERFACE_LINK_LIBRARIES)
    if(libs)
      list(APPEND todo ${libs})
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# vignora_test_code(<target>)
# A target of the tests' own code: compiled with the tests' options and
# headers.
function(vignora_test_code target)
  target_compile_options(${target} PRIVATE ${VIGNORA_TEST_CODE_OPTIONS})
  vignora_reuse_headers(${target} vg_test_headers)
endfunction()

# vignora_library(<target> [DEPS <libs>...])
# One static library per folder, made of every .cpp in that folder (and its
# sub-folders), so adding a file never needs a CMake edit.
function(vignora_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    # A library below the widgets gets the Qt Core headers only.
    _vignora_reaches_widgets(${target} widgets)
    if(widgets)
      vignora_reuse_headers(${target} vg_widgets_headers)
    else()
      vignora_reuse_headers(${target} vg_core_headers)
    endif()
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# vignora_test(<name> SOURCES <files>... [LIBS <libs>...] [LABELS <labels>...])
# A GoogleTest executable whose cases ctest runs one by one, in parallel.
# A case named DISABLED_* is the inner half of another case, which runs it in
# a process of its own; ctest does not list it. ctest names a parameterized
# case by the name its suite gives it (the parameter's printed value would
# end up in the name).
# The shared main starts a QApplication on the offscreen platform and sets
# VIGNORA_SOURCE_DIR and VIGNORA_BINARY_DIR for the tests. PLATFORM gives the
# platform they run on instead (a screen of another size, say), under ctest
# and by hand alike.
# FULL_STACKS has the sanitizer build record every allocation's whole stack
# (slower), for tests whose outside libraries leak on their own and can only
# be told from the program's leaks by a frame deep inside them (see
# tests/lsan.supp).
function(vignora_test name)
  cmake_parse_arguments(ARG "FULL_STACKS" "TIMEOUT;PLATFORM" "SOURCES;LIBS;LABELS" ${ARGN})
  # A test whose files are still being written is left out (with a warning)
  # instead of breaking the configuration for everyone else.
  set(present)
  foreach(src ${ARG_SOURCES})
    if(IS_ABSOLUTE ${src})
      set(full ${src})
    else()
      set(full ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
    if(EXISTS ${full})
      list(APPEND present ${src})
    else()
      message(WARNING "${name}: ${src} is missing; the test is not built")
      # A stand-in target keeps the folder's further target_* calls valid.
      file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_missing.cpp "int main() { return 1; }\n")
      add_executable(${name} EXCLUDE_FROM_ALL ${CMAKE_CURRENT_BINARY_DIR}/${name}_missing.cpp)
      return()
    endif()
  endforeach()
  if(NOT ARG_PLATFORM)
    set(ARG_PLATFORM offscreen)
  endif()
  # The shared main takes the platform from here when the executable is run
  # by hand, so a developer's run sees the screen ctest gives it.
  set(platform_source ${CMAKE_CURRENT_BINARY_DIR}/${name}_platform.cpp)
  file(CONFIGURE OUTPUT ${platform_source}
       CONTENT "extern const char *const VignoraTestPlatform = \"${ARG_PLATFORM}\";\n")
  add_executable(${name} ${present} ${platform_source})
  target_link_libraries(${name} PRIVATE vg_test_support ${ARG_LIBS})
  vignora_test_code(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(props TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT QT_QPA_PLATFORM=${ARG_PLATFORM})
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  if(ARG_FULL_STACKS)
    list(APPEND props ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::fast_unwind_on_malloc=0")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    TEST_FILTER "-DISABLED_*:*.DISABLED_*"
    NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES ${props})
endfunction()
