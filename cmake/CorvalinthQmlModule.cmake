# corvalinth_qml_module(target uri [QML_DEPENDENCIES uri...] [LIBRARIES lib...]
#                       [NO_INCLUDES folder/...] [NO_IMPORTS uri...])
#
# One module of the Qt side: a static library and its QML module, from every
# .cpp/.h and .qml in the calling folder and its subfolders. QML files under
# a `singletons/` subfolder become QML singletons. With NO_INCLUDES or
# NO_IMPORTS the build fails before compiling the module when one of its
# files includes a header from those folders or imports those QML modules
# (cmake/CorvalinthReach.cmake); the target's CORVALINTH_NO_INCLUDES and
# CORVALINTH_NO_IMPORTS properties keep both lists.
include(${CMAKE_CURRENT_LIST_DIR}/CorvalinthReach.cmake)

function(corvalinth_qml_module target uri)
  cmake_parse_arguments(MODULE "" "" "QML_DEPENDENCIES;LIBRARIES;NO_INCLUDES;NO_IMPORTS" ${ARGN})
  set(here ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${here}/*.cpp ${here}/*.h)
  file(GLOB_RECURSE qml RELATIVE ${here} CONFIGURE_DEPENDS ${here}/*.qml)
  file(GLOB_RECURSE singletons RELATIVE ${here} CONFIGURE_DEPENDS ${here}/singletons/*.qml)
  if(singletons)
    set_source_files_properties(${singletons} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
  endif()
  string(REPLACE "." "/" uri_path ${uri})

  qt_add_library(${target} STATIC)
  qt_add_qml_module(${target}
    URI ${uri}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/${uri_path}
    DEPENDENCIES QtQuick ${MODULE_QML_DEPENDENCIES}
    SOURCES ${sources}
    QML_FILES ${qml}
  )
  # The generated QML type registration includes each header by its bare name.
  set(header_dirs ${here})
  foreach(source ${sources})
    get_filename_component(dir ${source} DIRECTORY)
    list(APPEND header_dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES header_dirs)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} PRIVATE ${header_dirs})
  target_link_libraries(${target} PUBLIC ${MODULE_LIBRARIES})

  if(MODULE_NO_INCLUDES OR MODULE_NO_IMPORTS)
    set(files ${sources})
    foreach(file ${qml})
      list(APPEND files ${here}/${file})
    endforeach()
    corvalinth_check_reach(${target} FILES ${files} NO_INCLUDES ${MODULE_NO_INCLUDES} NO_IMPORTS ${MODULE_NO_IMPORTS})
    # Kept on the target, so the module's tests can be held to the same bounds.
    set_target_properties(${target} PROPERTIES
      CORVALINTH_NO_INCLUDES "${MODULE_NO_INCLUDES}" CORVALINTH_NO_IMPORTS "${MODULE_NO_IMPORTS}")
  endif()
endfunction()
