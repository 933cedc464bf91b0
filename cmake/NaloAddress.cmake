# The relay's and the web site's addresses are built into the program and carry the
# learner's recordings and text, so they must be HTTPS. A loopback address (127.0.0.1,
# ::1, localhost) may use any scheme: tests and local trials serve on this computer.

# Sets `result` to why `address` can't be used, or to an empty string when it can.
function(nalo_https_address_problem address result)
  string(TOLOWER "${address}" lowered)
  if(lowered MATCHES "^https://[^/?#@:]+(:[0-9]+)?/?$")
    set(${result} "" PARENT_SCOPE)
  elseif(lowered MATCHES "^[a-z][a-z0-9+.-]*://(127\\.0\\.0\\.1|\\[::1\\]|localhost)(:[0-9]+)?/?$")
    set(${result} "" PARENT_SCOPE)
  else()
    set(${result}
      "must be an https:// address of a scheme and a host (or a loopback address: 127.0.0.1, [::1], localhost), not \"${address}\""
      PARENT_SCOPE)
  endif()
endfunction()

# Stops the configuration with a clear message when the cache variable `name` holds an
# address that can't be used.
function(nalo_require_https_address name)
  nalo_https_address_problem("${${name}}" problem)
  if(problem)
    message(FATAL_ERROR "${name} ${problem}")
  endif()
endfunction()
