# Runs one nalo-tool subcommand and fails unless it exits 0 and writes JSON that parses.
execute_process(COMMAND ${TOOL} ${SUBCOMMAND} --course ${COURSE}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SUBCOMMAND} exited ${status}: ${errors}")
endif()
string(JSON type ERROR_VARIABLE problem TYPE "${output}")
if(problem)
  message(FATAL_ERROR "${SUBCOMMAND} wrote no valid JSON: ${problem}")
endif()
