# cmake -DFROM=<shipped folder> -DTO=<program folder> -P ShippedData.cmake
#
# Brings the shipped defaults into the program folder without undoing what its user changed
# there. The manifest TO/.shipped-data holds, for each file, the hash of the bytes last put
# there ("<hash> <path>" lines). A file is copied when it still holds those bytes, or when it
# is missing and was never put there; a file whose bytes differ from them is the user's and
# stays, as does the absence of one that the user deleted (a language deleted or renamed),
# each with its old line, so that it follows the shipped file again once it is back to those
# bytes. Without the manifest, every missing file is brought again.
cmake_minimum_required(VERSION 3.25)

set(manifest ${TO}/.shipped-data)
if(EXISTS ${manifest})
  file(STRINGS ${manifest} lines)
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([0-9a-f]+) (.+)$" entry "${line}")
    if(entry)
      string(MD5 key "${CMAKE_MATCH_2}")
      set(last_${key} ${CMAKE_MATCH_1})
    endif()
  endforeach()
endif()

file(GLOB_RECURSE shipped RELATIVE ${FROM} LIST_DIRECTORIES false ${FROM}/*)
list(SORT shipped)
set(written "")
foreach(path IN LISTS shipped)
  string(MD5 key "${path}")
  file(MD5 ${FROM}/${path} new)
  set(last "${last_${key}}")
  set(current "")
  if(EXISTS ${TO}/${path})
    file(MD5 ${TO}/${path} current)
  endif()
  if(current STREQUAL "" AND NOT last STREQUAL "")
    message(STATUS "Kept as deleted: ${TO}/${path}")
    set(current ${last})
  elseif(current STREQUAL "" OR current STREQUAL last)
    get_filename_component(folder ${TO}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(COPY_FILE ${FROM}/${path} ${TO}/${path})
    set(current ${new})
  elseif(NOT current STREQUAL new)
    message(STATUS "Kept as changed: ${TO}/${path}")
    set(current ${last})
  endif()
  if(NOT current STREQUAL "")
    string(APPEND written "${current} ${path}\n")
  endif()
endforeach()

file(WRITE ${manifest}.part "${written}")
file(RENAME ${manifest}.part ${manifest})
