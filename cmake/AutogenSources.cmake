# CMake 3.25 runs a target's moc and uic step again only when a file it already knows
# changes, so a unit that a glob adds to an existing build tree would be compiled without
# its moc or uic output. norvik_autogen_follows_sources(<target> <sources>...) makes the
# next build run the step again whenever the target's list of sources changes.
function(norvik_autogen_follows_sources target)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  set(sources "${ARGN}")
  set(known "")
  if(EXISTS ${list_file})
    file(READ ${list_file} known)
  endif()
  if(NOT known STREQUAL sources)
    file(WRITE ${list_file} "${sources}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()
