# Run with cmake -P: every address of the table is accepted or refused as it says.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../NaloAddress.cmake)

# address, then "ok" or "refused"
set(cases
  "https://relay.amvi.invalid" ok
  "https://relay.example.com:8443" ok
  "HTTPS://Relay.Example.com/" ok
  "http://127.0.0.1:8080" ok
  "http://localhost" ok
  "http://[::1]:9000" ok
  "http://relay.example.com" refused
  "ftp://relay.example.com" refused
  "relay.example.com" refused
  "" refused
  "https://" refused
  "https://relay.example.com/amvi/api" refused
  "https://user@relay.example.com" refused
  "http://127.0.0.1.example.com" refused
  "http://localhost.example.com" refused
  "http://127.0.0.2" refused)

list(LENGTH cases length)
math(EXPR last "${length} - 1")
set(failures "")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET cases ${i} address)
  list(GET cases ${j} expected)
  nalo_https_address_problem("${address}" problem)
  if(problem)
    set(seen refused)
  else()
    set(seen ok)
  endif()
  if(NOT seen STREQUAL expected)
    string(APPEND failures "\n  \"${address}\": expected ${expected}, got ${seen}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "Addresses judged wrongly:${failures}")
endif()
