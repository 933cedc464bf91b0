# Every header of the libraries compiles on its own: one generated source per header
# that includes nothing else. Built on request (target header-check; scripts/test
# builds it), so that an everyday build does not compile a few hundred extra files.
#
# Most of such a compile is reading the Qt and standard library headers, so the sources
# reuse the application's precompiled headers (NaloPrecompiledHeaders.cmake): a header
# then costs loading them and reading the project's headers it includes. What this
# proves is that each header includes the project's headers it uses; a forgotten
# include of one of the precompiled Qt or standard headers goes unnoticed here, as in
# every other build of the project.
#
# The sources name their header relative to the source folder, so that a clone at
# another path makes the same sources and reuses the compiler cache.
file(GLOB checked_headers CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/NaloKit/*/*.h ${CMAKE_SOURCE_DIR}/Nalo/*/*.h ${CMAKE_SOURCE_DIR}/testing/*.h)
set(header_check_sources)
foreach(header ${checked_headers})
  file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${header})
  string(MAKE_C_IDENTIFIER ${relative} stem)
  set(source ${CMAKE_BINARY_DIR}/header-check/${stem}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${relative}\"\n")
  list(APPEND header_check_sources ${source})
endforeach()
add_library(header-check OBJECT EXCLUDE_FROM_ALL ${header_check_sources})
set_target_properties(header-check PROPERTIES AUTOMOC OFF)
target_include_directories(header-check PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(header-check PRIVATE NaloApp NaloTestSupport NaloSpeech NaloTasks)
nalo_use_precompiled_headers(header-check quick)
