# Builds the word counter with its tests.
cmake_minimum_required(VERSION 3.20)
project(WordCount C)

#[[ A block comment
    over two lines ]]
option(WORDCOUNT_TESTS "Build the tests" ON)
set(SOURCES src/count.c src/main.c)
add_executable(wordcount ${SOURCES})
target_compile_options(wordcount PRIVATE -Wall $<$<CONFIG:Debug>:-g>)
if(WORDCOUNT_TESTS AND NOT DEFINED ENV{CI})
  enable_testing()
  add_test(NAME count COMMAND wordcount ${CMAKE_CURRENT_SOURCE_DIR}/tests/${NAME_${SUFFIX}}.txt)
endif()
message(STATUS "sources: ${SOURCES}")
