# corvalinth_check_reach(target FILES file... [NO_INCLUDES folder/...] [NO_IMPORTS uri...])
#
# Makes `target` build only after cmake/CheckReach.cmake found none of FILES
# including a header from the NO_INCLUDES folders or importing one of the
# NO_IMPORTS QML modules (in QML, or a C++ file importing its static plugin).
# Every folder's headers are on the include path, so a file that reached a
# layer above its own would still build: the reach is checked by reading.
function(corvalinth_check_reach target)
  cmake_parse_arguments(REACH "" "" "FILES;NO_INCLUDES;NO_IMPORTS" ${ARGN})
  string(REPLACE ";" "|" files_arg "${REACH_FILES}")
  string(REPLACE ";" "|" includes_arg "${REACH_NO_INCLUDES}")
  string(REPLACE ";" "|" imports_arg "${REACH_NO_IMPORTS}")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_reach.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFILES=${files_arg} -DINCLUDES=${includes_arg} -DIMPORTS=${imports_arg}
      -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/CheckReach.cmake
    DEPENDS ${REACH_FILES} ${PROJECT_SOURCE_DIR}/cmake/CheckReach.cmake
    COMMENT "Checking what ${target} reaches"
    VERBATIM)
  add_custom_target(${target}_reach DEPENDS ${stamp})
  add_dependencies(${target} ${target}_reach)
endfunction()
