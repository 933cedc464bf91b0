# One static library per module: every .cpp/.h beside the module's CMakeLists.txt,
# and one test program made of every .cpp in its tests/ folder. OWN_PROCESS: cases that
# need a process of their own (see NaloTests.cmake). OWN_PRECOMPILED_HEADERS: a module
# whose dependencies bring macros of their own precompiles its headers itself (see
# NaloPrecompiledHeaders.cmake).
function(nalo_module name)
  cmake_parse_arguments(ARG "OWN_PRECOMPILED_HEADERS" "" "DEPENDS;TEST_DEPENDS;OWN_PROCESS" ${ARGN})
  set(own_pch "")
  if(ARG_OWN_PRECOMPILED_HEADERS)
    set(own_pch OWN)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  nalo_use_precompiled_headers(${name} core ${own_pch})

  file(GLOB tests CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  if(tests)
    add_executable(${name}Tests ${tests})
    target_include_directories(${name}Tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    target_link_libraries(${name}Tests PRIVATE ${name} ${ARG_TEST_DEPENDS} GTest::gtest GTest::gmock)
    nalo_use_precompiled_headers(${name}Tests core_test ${own_pch})
    # A module whose tests need their own main (an application object) provides tests/main.cpp.
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/main.cpp)
      target_link_libraries(${name}Tests PRIVATE GTest::gtest_main)
    endif()
    nalo_test_data(${name}Tests ${CMAKE_CURRENT_SOURCE_DIR}/tests/data)
    nalo_add_test_program(${name}Tests OWN_PROCESS ${ARG_OWN_PROCESS})
  endif()
endfunction()
