# Every header of the libraries compiles on its own: one generated source per header
# that includes nothing else. Built on request (target header-check; scripts/test
# builds it), so that an everyday build does not compile a few hundred extra files.
file(GLOB checked_headers CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/NaloKit/*/*.h ${CMAKE_SOURCE_DIR}/Nalo/*/*.h ${CMAKE_SOURCE_DIR}/testing/*.h)
set(header_check_sources)
foreach(header ${checked_headers})
  file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${header})
  string(MAKE_C_IDENTIFIER ${relative} stem)
  set(source ${CMAKE_BINARY_DIR}/header-check/${stem}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
  list(APPEND header_check_sources ${source})
endforeach()
add_library(header-check OBJECT EXCLUDE_FROM_ALL ${header_check_sources})
set_target_properties(header-check PROPERTIES AUTOMOC OFF)
target_link_libraries(header-check PRIVATE NaloApp NaloTestSupport NaloSpeech NaloTasks)
