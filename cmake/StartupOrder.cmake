# The functions that a start of the host runs (StartupFunctions.txt, written by
# scripts/startup-functions.py) lie side by side in the module and in the host program. The
# kernel maps the code around every page a program touches: a start whose functions are
# spread over the whole code keeps all of it resident. The layout needs each function in a
# section of its own and a linker that orders sections by symbol (lld); without lld the
# programs link as before.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" NORVIK_HAVE_LLD)
set(NORVIK_STARTUP_FUNCTIONS ${CMAKE_CURRENT_LIST_DIR}/StartupFunctions.txt)
if(NORVIK_HAVE_LLD)
  add_compile_options(-ffunction-sections)
endif()

# norvik_startup_order(<target>): links the target with the start's functions first.
function(norvik_startup_order target)
  if(NORVIK_HAVE_LLD)
    target_link_options(${target} PRIVATE -fuse-ld=lld
      -Wl,--symbol-ordering-file=${NORVIK_STARTUP_FUNCTIONS} -Wl,--no-warn-symbol-ordering)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${NORVIK_STARTUP_FUNCTIONS})
  endif()
endfunction()
