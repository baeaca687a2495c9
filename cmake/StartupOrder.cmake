# The module and the host program are linked so that a start maps little of them. The
# kernel maps the code around every page a program touches: a start whose functions are
# spread over the whole code keeps all of it resident. So each function has a section of its
# own, and StartupOrder.ld (written by scripts/startup-functions.py) puts those that a start
# runs side by side before the rest. Relative relocations are packed, so that the loader
# reads a few hundred bytes of them instead of pages.
include(CheckLinkerFlag)
add_compile_options(-ffunction-sections)
set(NORVIK_STARTUP_ORDER ${CMAKE_CURRENT_LIST_DIR}/StartupOrder.ld)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" NORVIK_HAVE_PACKED_RELOCATIONS)

# norvik_lean_start(<target>)
function(norvik_lean_start target)
  target_link_options(${target} PRIVATE -Wl,-T,${NORVIK_STARTUP_ORDER})
  if(NORVIK_HAVE_PACKED_RELOCATIONS)
    target_link_options(${target} PRIVATE -Wl,-z,pack-relative-relocs)
  endif()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${NORVIK_STARTUP_ORDER})
endfunction()
