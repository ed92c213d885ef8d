# Helpers that turn a source folder into a library and a test folder into a labelled test program.
# Sources are globbed, so adding a file to a folder needs no edit here.

# vl_module(<name> [SHARED] [DEPS <targets>...]): library vl_<name> from src/<name>/*.cpp.
function(vl_module name)
  cmake_parse_arguments(ARG "SHARED" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(target vl_${name})
  if(sources)
    if(ARG_SHARED)
      add_library(${target} SHARED ${sources})
    else()
      add_library(${target} STATIC ${sources})
    endif()
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    if(ARG_DEPS)
      target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    if(ARG_DEPS)
      target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    endif()
  endif()
endfunction()

# The sanitizers' settings of every test run. The leak check does not follow __tls_get_addr: with
# this system's C library the records it keeps of dynamic TLS can hold garbage ranges, and the
# check then crashes at exit (depending only on how the heap happened to be laid out).
set(VL_SANITIZER_ENV "LC_ALL=C.UTF-8;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

# vl_tests(<folder> LIBS <targets>...): test program test_<folder> from tests/<folder>/*.cpp,
# every case labelled <folder>. A folder that brings its own main.cpp links gtest without main.
function(vl_tests folder)
  cmake_parse_arguments(ARG "" "" "LIBS;ENV" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${folder})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gmock)
  # Fixtures shared by every test program (tests/support: the headless link set).
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    target_link_libraries(${target} PRIVATE GTest::gtest)
  else()
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${target} PRIVATE
    VL_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    VL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    TEST_LIST ${target}_TESTS
    PROPERTIES LABELS ${folder})
  # The discovery script splits every list-valued property into separate arguments, so only the
  # first variable would arrive: set the environment from a script of our own that ctest reads
  # after the discovered tests exist.
  set(env "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=1;${VL_SANITIZER_ENV};${ARG_ENV}")
  set(env_script ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
  file(WRITE ${env_script}
    "if(${target}_TESTS)\n  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT \"${env}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_script})
endfunction()
