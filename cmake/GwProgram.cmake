# SPDX-License-Identifier: MIT
# gw_program: one program of the project, declared in one shape.
#
#   gw_program(<program>
#     LIBRARY <library>          the program's code, a static library
#     SOURCES <file>...          its sources (main.cc is the executable's own)
#     [LINKS <target>...]        what the library links, for it and its users
#     [SUPPORT <library>         test support that the tests and the fuzzers
#      SUPPORT_SOURCES <file>... share; never built unless one of them needs it
#      [SUPPORT_LINKS <target>...]]
#     TEST <executable>          the unit tests, when GoogleTest is there
#     TEST_SOURCES <file>...
#     [TEST_LINKS <target>...])  more than the library, the support and GoogleTest
#
# The executable <program> is built from main.cc over the library into
# GW_PROGRAM_DIR and installed into the binary folder; the unit tests stay in
# the build folder of the calling directory.
function(gw_program program)
  cmake_parse_arguments(PARSE_ARGV 1 arg ""
    "LIBRARY;SUPPORT;TEST"
    "SOURCES;LINKS;SUPPORT_SOURCES;SUPPORT_LINKS;TEST_SOURCES;TEST_LINKS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "gw_program(${program}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_LIBRARY OR NOT arg_SOURCES OR NOT arg_TEST OR NOT arg_TEST_SOURCES)
    message(FATAL_ERROR "gw_program(${program}) needs LIBRARY, SOURCES, TEST and TEST_SOURCES")
  endif()
  if(arg_SUPPORT_SOURCES AND NOT arg_SUPPORT)
    message(FATAL_ERROR "gw_program(${program}): SUPPORT_SOURCES without SUPPORT")
  endif()

  add_library(${arg_LIBRARY} STATIC ${arg_SOURCES})
  target_include_directories(${arg_LIBRARY} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${arg_LIBRARY} PUBLIC ${arg_LINKS})

  add_executable(${program} main.cc)
  target_link_libraries(${program} PRIVATE ${arg_LIBRARY})
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${GW_PROGRAM_DIR})
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  if(arg_SUPPORT)
    add_library(${arg_SUPPORT} STATIC EXCLUDE_FROM_ALL ${arg_SUPPORT_SOURCES})
    target_link_libraries(${arg_SUPPORT} PUBLIC ${arg_LIBRARY} ${arg_SUPPORT_LINKS})
  endif()

  if(GW_BUILD_TESTS)
    add_executable(${arg_TEST} ${arg_TEST_SOURCES})
    target_link_libraries(${arg_TEST} PRIVATE ${arg_LIBRARY} ${arg_SUPPORT} ${arg_TEST_LINKS} GTest::gtest_main)
    gtest_discover_tests(${arg_TEST})
  endif()
endfunction()
