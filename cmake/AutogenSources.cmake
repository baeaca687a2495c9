# CMake 3.25 runs a target's moc and uic step again only when a file it already knows
# changes, so a unit that a glob adds to an existing build tree would be compiled without
# its moc or uic output. norvik_autogen_follows_sources(<target> <sources>...) makes the
# next build run the step again whenever the target's list of sources changes, and makes
# each unit follow the forms it includes (below).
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
  norvik_units_follow_forms(${ARGN})
endfunction()

# The uic step rewrites ui_<name>.h during the build, but the header is the output of no
# build rule that Ninja knows of: Ninja judges a unit that includes it before the step runs,
# so a changed <name>.ui would reach that unit only in the next build. Each unit that
# includes ui_<name>.h therefore depends on <name>.ui itself: a changed form puts its units
# out of date from the start, and they compile after the step, in the same build. The
# includes are read when CMake configures (a file added or removed makes it configure again).
function(norvik_units_follow_forms)
  foreach(source IN LISTS ARGN)
    if(source MATCHES "\\.ui$")
      get_filename_component(name ${source} NAME_WE)
      set(form_${name} ${source})
    endif()
  endforeach()
  foreach(source IN LISTS ARGN)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]ui_[A-Za-z0-9_]+\\.h[\">]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE ".*ui_([A-Za-z0-9_]+)\\.h.*" "\\1" name "${line}")
      if(DEFINED form_${name})
        set_property(SOURCE ${source} APPEND PROPERTY OBJECT_DEPENDS ${form_${name}})
      endif()
    endforeach()
  endforeach()
endfunction()
