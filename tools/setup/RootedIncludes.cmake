# Fails when a source includes one of the project's headers by a path that is not rooted at
# the repository (#include "Archive.h" instead of "model/Archive.h"): such an include finds
# the header only while both files stay in one folder.
# Usage: cmake -DROOT=<repository> -P RootedIncludes.cmake
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/*)
set(sources "")
foreach(folder IN LISTS folders)
  # Build trees hold generated sources (moc) that follow Qt's own include style.
  if(NOT IS_DIRECTORY ${ROOT}/${folder} OR folder MATCHES "^(build|\\.)")
    continue()
  endif()
  file(GLOB_RECURSE found RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  list(APPEND sources ${found})
endforeach()
set(bad "")
foreach(source IN LISTS sources)
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"/]+\"")
  foreach(line IN LISTS lines)
    string(APPEND bad "\n  ${source}: ${line}")
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "Includes not rooted at the repository:${bad}")
endif()
