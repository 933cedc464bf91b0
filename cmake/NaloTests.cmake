# How a GoogleTest program becomes ctest entries.
#
# Starting a test process costs more than most of its cases (Qt, fonts, the MeCab
# dictionary), so a program runs as one entry, all its cases in one process; ctest runs
# the programs in parallel. A failing entry's output names each failed case with its
# message (GTEST_BRIEF keeps the passing ones out of it).
#
# OWN_PROCESS lists gtest filter patterns ("Suite.Case", "Suite.*") of cases that must
# not share a process with the others: they change process-wide state (environment
# variables, a value the library finds once per process) or fork. Each pattern gets an
# entry of its own, and the program's main entry leaves them out. An entry that selects
# no case fails, so a renamed case cannot drop out of the run unnoticed.
#
# LAUNCHER is a command line that runs the program (a virtual display around it).
# DISPLAY_CASES are patterns of cases that need a display of their own, made by the
# command line DISPLAY_LAUNCHER; each gets an entry, and the other entries leave them out.
# XCB_CASES and XCB_LAUNCHER are a second such group, for cases that need a plain X
# display rather than the one DISPLAY_LAUNCHER makes, and TEXT_SIZE_CASES and
# TEXT_SIZE_LAUNCHER a third, for cases that run on displays at other DPIs.
function(nalo_add_test_program target)
  cmake_parse_arguments(ARG "" "" "OWN_PROCESS;LAUNCHER;DISPLAY_CASES;DISPLAY_LAUNCHER;XCB_CASES;XCB_LAUNCHER;TEXT_SIZE_CASES;TEXT_SIZE_LAUNCHER" ${ARGN})
  set(environment "QT_QPA_PLATFORM=offscreen;TZ=UTC;GTEST_BRIEF=1")
  set(entries ${target})
  set(filters "")
  set(separate ${ARG_OWN_PROCESS} ${ARG_DISPLAY_CASES} ${ARG_XCB_CASES} ${ARG_TEXT_SIZE_CASES})
  if(separate)
    list(JOIN separate ":" own)
    set(filters "--gtest_filter=-${own}")
  endif()
  set(program ${target})
  if(ARG_LAUNCHER)
    set(program ${ARG_LAUNCHER} $<TARGET_FILE:${target}>)
  endif()
  add_test(NAME ${target} COMMAND ${program} ${filters})
  foreach(pattern ${ARG_OWN_PROCESS})
    set(entry "${target}:${pattern}")
    add_test(NAME ${entry} COMMAND ${program} --gtest_filter=${pattern})
    list(APPEND entries ${entry})
  endforeach()
  foreach(pattern ${ARG_DISPLAY_CASES})
    set(entry "${target}:${pattern}")
    add_test(NAME ${entry} COMMAND ${ARG_DISPLAY_LAUNCHER} $<TARGET_FILE:${target}> --gtest_filter=${pattern})
    list(APPEND entries ${entry})
  endforeach()
  foreach(pattern ${ARG_XCB_CASES})
    set(entry "${target}:${pattern}")
    add_test(NAME ${entry} COMMAND ${ARG_XCB_LAUNCHER} $<TARGET_FILE:${target}> --gtest_filter=${pattern})
    list(APPEND entries ${entry})
  endforeach()
  foreach(pattern ${ARG_TEXT_SIZE_CASES})
    set(entry "${target}:${pattern}")
    add_test(NAME ${entry} COMMAND ${ARG_TEXT_SIZE_LAUNCHER} $<TARGET_FILE:${target}> --gtest_filter=${pattern})
    list(APPEND entries ${entry})
  endforeach()
  set_tests_properties(${entries} PROPERTIES
    ENVIRONMENT "${environment}"
    FAIL_REGULAR_EXPRESSION "\\[==========\\] 0 tests from")
endfunction()

# Where a test program finds its files (testing/TestData.h): its data folder and, with
# COURSE, the course bundle of the application's tests. Written beside the program, not
# compiled in, so that a clone at another path reuses the compiler cache.
function(nalo_test_data target folder)
  cmake_parse_arguments(ARG "" "COURSE" "" ${ARGN})
  file(GENERATE OUTPUT $<TARGET_FILE:${target}>.paths CONTENT "${folder}\n${ARG_COURSE}\n")
endfunction()
