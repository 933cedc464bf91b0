# The app model stands below the features: no header or source of Nalo/model includes
# one of a feature's folder (what it needs from a feature comes through an interface of
# its own, or through AppServices). Run by ctest: cmake -DNALO_DIR=<Nalo folder> -P this.
set(feature_folders lesson lesson-steps review talk talk-screens speaking onboarding
    onboarding-stage onboarding-column shell updates)

set(feature_headers)
set(feature_of)
foreach(folder ${feature_folders})
  file(GLOB headers RELATIVE ${NALO_DIR}/${folder} ${NALO_DIR}/${folder}/*.h)
  foreach(header ${headers})
    # A name the model has too is the model's own (its folder comes first).
    if(NOT EXISTS ${NALO_DIR}/model/${header})
      list(APPEND feature_headers ${header})
      list(APPEND feature_of ${folder})
    endif()
  endforeach()
endforeach()

file(GLOB model_files ${NALO_DIR}/model/*.h ${NALO_DIR}/model/*.cpp)
set(found "")
foreach(file ${model_files})
  file(STRINGS ${file} lines REGEX "^[ \t]*(#[ \t]*include[ \t]*\"|Q_MOC_INCLUDE\\(\")")
  foreach(line ${lines})
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" included "${line}")
    get_filename_component(name "${included}" NAME)
    list(FIND feature_headers "${name}" index)
    if(NOT index EQUAL -1)
      list(GET feature_of ${index} folder)
      file(RELATIVE_PATH shown ${NALO_DIR}/.. ${file})
      string(APPEND found "\n  ${shown} includes \"${included}\" of Nalo/${folder}")
    endif()
  endforeach()
endforeach()

if(found)
  message(FATAL_ERROR "The app model includes headers of the features above it:${found}\n"
          "Move what the model stores into Nalo/model, or reach the feature through an interface "
          "the model owns or through AppServices.")
endif()
message(STATUS "Nalo/model includes no feature header")
