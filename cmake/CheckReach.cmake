# cmake -DFILES=a|b -DINCLUDES=model/|app/ -DIMPORTS=Corvalinth.Model|Corvalinth.App [-DSTAMP=file]
#       -P CheckReach.cmake
#
# Fails, naming each line, when one of FILES includes a header from one of
# the INCLUDES folders or imports one of the IMPORTS QML modules (a QML
# import, also one in a snippet inside C++, or a C++ file importing the
# module's static plugin, Corvalinth_ModelPlugin for Corvalinth.Model); else
# touches STAMP. A module that reached a layer above it would still build,
# since every folder's headers are on the include path, so the reach is
# checked by reading the files.
string(REPLACE "|" ";" files "${FILES}")
string(REPLACE "|" ";" includes "${INCLUDES}")
string(REPLACE "|" ";" imports "${IMPORTS}")

set(found "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*(#[ \t]*include|import[ \t]|Q_IMPORT_QML_PLUGIN)")
  foreach(line IN LISTS lines)
    foreach(folder IN LISTS includes)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]${folder}")
        string(APPEND found "\n  ${file}: ${line}")
      endif()
    endforeach()
    foreach(module IN LISTS imports)
      string(REPLACE "." "\\." pattern "${module}")
      string(REPLACE "." "_" plugin "${module}")
      if(line MATCHES "^[ \t]*import[ \t]+${pattern}([ \t;]|$)"
         OR line MATCHES "^[ \t]*Q_IMPORT_QML_PLUGIN[ \t]*\\([ \t]*${plugin}Plugin[ \t]*\\)")
        string(APPEND found "\n  ${file}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(found)
  message(FATAL_ERROR "Reaches outside its layer:${found}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
