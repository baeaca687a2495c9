# The module's layers: one static library per module folder, each linking only the layers
# below it. Two checks keep a layer from reaching up:
# - its includes: every `#include "<module folder>/..."` of its sources names its own files
#   or those of a lower layer (CheckLayerIncludes.cmake, run whenever a source changes);
# - its symbols: the layer's objects are linked with the lower layers alone into a module
#   with --no-undefined (<library>_link_check), so a use of anything above is an undefined
#   symbol. Under the sanitizers the runtime comes with the loading executable, so there
#   only the include check runs.

set(NORVIK_MODULE_FOLDERS host_runtime editor_server editor_window languages preferences dialogs platform)
set(NORVIK_LAYER_INCLUDE_CHECK ${CMAKE_CURRENT_LIST_DIR}/CheckLayerIncludes.cmake)

# norvik_layer(<library> (FOLDER <folder> | FILES <files>...) [LINKS <lower layers>...]
#              [USES <other libraries>...])
# FOLDER collects the folder's sources by glob, less the files an earlier layer took as
# FILES; FILES names a layer's files one by one (paths from the source root).
function(norvik_layer library)
  cmake_parse_arguments(arg "" "FOLDER" "FILES;LINKS;USES" ${ARGN})
  get_property(taken GLOBAL PROPERTY NORVIK_LAYER_FILES)
  if(arg_FOLDER)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
      ${arg_FOLDER}/*.cpp ${arg_FOLDER}/*.h ${arg_FOLDER}/*.ui ${arg_FOLDER}/*.qrc)
    if(taken)
      list(REMOVE_ITEM sources ${taken})
    endif()
    set(own "${arg_FOLDER}/")
  else()
    list(TRANSFORM arg_FILES PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
    set_property(GLOBAL APPEND PROPERTY NORVIK_LAYER_FILES ${sources})
    set(own ${arg_FILES})
  endif()

  add_library(${library} STATIC ${sources})
  set_target_properties(${library} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
  norvik_autogen_follows_sources(${library} ${sources})
  target_include_directories(${library} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${library} PUBLIC ${arg_LINKS} ${arg_USES})

  # What the layer's sources may include: its own, and what its lower layers may.
  set(allowed ${own})
  foreach(lower IN LISTS arg_LINKS)
    get_property(lower_allowed GLOBAL PROPERTY NORVIK_LAYER_ALLOWS_${lower})
    list(APPEND allowed ${lower_allowed})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY NORVIK_LAYER_ALLOWS_${library} ${allowed})

  list(FILTER sources INCLUDE REGEX "\\.(cpp|h)$")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${library}_includes.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DSOURCES=${sources}" "-DALLOWED=${allowed}"
      "-DFOLDERS=${NORVIK_MODULE_FOLDERS}" "-DROOT=${CMAKE_SOURCE_DIR}"
      -P ${NORVIK_LAYER_INCLUDE_CHECK}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${NORVIK_LAYER_INCLUDE_CHECK}
    COMMENT "Checking that ${library} includes only its own and lower layers"
    VERBATIM)
  add_custom_target(${library}_includes DEPENDS ${stamp})
  add_dependencies(${library} ${library}_includes)

  if(NOT NORVIK_SANITIZE)
    add_library(${library}_link_check MODULE $<TARGET_OBJECTS:${library}>)
    target_link_libraries(${library}_link_check PRIVATE ${arg_LINKS} ${arg_USES})
    target_link_options(${library}_link_check PRIVATE -Wl,--no-undefined)
    set_target_properties(${library}_link_check PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer-checks)
  endif()
endfunction()
