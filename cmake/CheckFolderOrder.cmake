# The folders of Nalo/ stand in one order, from the foot up (NALO_ORDER): a file may
# include headers of its own folder and of the folders below it, never of one above.
# Tests count with their folder, since a test program links what it includes; every
# folder's tests may use the model tests' small course. Run by ctest:
#   cmake -DNALO_DIR=<Nalo folder> "-DNALO_ORDER=model;shared-ui;..." -P this
# It prints one line per include that runs against the order.
cmake_minimum_required(VERSION 3.25)

# Where each header lives: its folder's place in the order. A quoted include is found
# beside the including file first, then in the folders' order (the include path's).
set(rank 0)
foreach(folder ${NALO_ORDER})
  set(rank_of_${folder} ${rank})
  file(GLOB headers RELATIVE ${NALO_DIR}/${folder} ${NALO_DIR}/${folder}/*.h)
  foreach(header ${headers})
    if(NOT DEFINED folder_of_${header})
      set(folder_of_${header} ${folder})
    endif()
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

set(found "")
set(checked 0)
# A folder outside the order would escape the check.
file(GLOB entries RELATIVE ${NALO_DIR} ${NALO_DIR}/*)
foreach(entry ${entries})
  if(IS_DIRECTORY ${NALO_DIR}/${entry} AND NOT entry IN_LIST NALO_ORDER)
    file(GLOB sources ${NALO_DIR}/${entry}/*.h ${NALO_DIR}/${entry}/*.cpp ${NALO_DIR}/${entry}/tests/*.cpp)
    if(sources)
      string(APPEND found "\n  Nalo/${entry} has sources but no place in the order")
    endif()
  endif()
endforeach()
foreach(folder ${NALO_ORDER})
  file(GLOB files ${NALO_DIR}/${folder}/*.h ${NALO_DIR}/${folder}/*.cpp
       ${NALO_DIR}/${folder}/tests/*.h ${NALO_DIR}/${folder}/tests/*.cpp)
  foreach(file ${files})
    math(EXPR checked "${checked} + 1")
    get_filename_component(directory ${file} DIRECTORY)
    file(STRINGS ${file} lines REGEX "^[ \t]*(#[ \t]*include[ \t]*\"|Q_MOC_INCLUDE\\(\")")
    foreach(line ${lines})
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" included "${line}")
      get_filename_component(name "${included}" NAME)
      if(EXISTS ${directory}/${included})
        # Found beside the file, or through a relative path into another folder.
        get_filename_component(resolved ${directory}/${included} ABSOLUTE)
        file(RELATIVE_PATH inside ${NALO_DIR} ${resolved})
        string(REGEX REPLACE "/.*$" "" target "${inside}")
        if(NOT DEFINED rank_of_${target})
          continue()
        endif()
      elseif(EXISTS ${NALO_DIR}/model/tests/${included})
        continue()
      elseif(DEFINED folder_of_${name})
        set(target ${folder_of_${name}})
      else()
        continue()  # a header of NaloKit, Qt or the standard library
      endif()
      if(rank_of_${target} GREATER rank_of_${folder})
        file(RELATIVE_PATH shown ${NALO_DIR}/.. ${file})
        string(APPEND found "\n  ${shown} includes \"${included}\" of Nalo/${target}, above Nalo/${folder}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(found)
  string(REPLACE ";" ", " order "${NALO_ORDER}")
  message(FATAL_ERROR "These includes run against the order of Nalo's folders (${order}; each "
          "may include only its own and those before it):${found}")
endif()
message(STATUS "${checked} files of Nalo/ include only their own folder's headers and those below")
