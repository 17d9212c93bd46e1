# Checks that every include of the indexer's sources points down the layers (or stays within its
# own layer). Run as `cmake -DSOURCE_DIR=<repo>/indexer -P CheckLayering.cmake`; fails with the
# offending file and include.
#
# A layer may include itself and every layer listed before it. The test helpers in testing/ sit
# at the level of the highest layer they include, and a file that includes one is held to that.

set(layers platform store building query shell cli desktop)
# zentu is the bottom, beside platform.
set(level_zentu 0)
set(level_platform 0)
set(level_store 1)
set(level_building 2)
set(level_query 3)
set(level_shell 4)
set(level_cli 5)
set(level_desktop 5)

function(included_layers file out_var)
  file(STRINGS "${file}" lines REGEX "^#include \"[a-z_]+/")
  set(result "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^#include \"([a-z_]+)/([^\"]*)\".*" "\\1;\\2" parts "${line}")
    list(GET parts 0 layer)
    list(GET parts 1 name)
    list(APPEND result "${layer}/${name}")
  endforeach()
  set(${out_var} "${result}" PARENT_SCOPE)
endfunction()

# The level of each test helper header: the highest layer it includes (helpers may include each
# other, so repeat until nothing changes).
file(GLOB helpers RELATIVE "${SOURCE_DIR}/testing" "${SOURCE_DIR}/testing/*.h")
foreach(helper IN LISTS helpers)
  set(level_testing/${helper} 0)
endforeach()
set(changed TRUE)
while(changed)
  set(changed FALSE)
  foreach(helper IN LISTS helpers)
    included_layers("${SOURCE_DIR}/testing/${helper}" includes)
    foreach(include IN LISTS includes)
      string(REGEX MATCH "^[a-z_]+" layer "${include}")
      if(layer STREQUAL "testing")
        set(level ${level_${include}})
      else()
        set(level ${level_${layer}})
      endif()
      if(level GREATER level_testing/${helper})
        set(level_testing/${helper} ${level})
        set(changed TRUE)
      endif()
    endforeach()
  endforeach()
endwhile()

set(violations "")
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(file IN LISTS files)
    included_layers("${file}" includes)
    foreach(include IN LISTS includes)
      string(REGEX MATCH "^[a-z_]+" target "${include}")
      if(target STREQUAL "testing")
        set(target_level ${level_${include}})
      elseif(DEFINED level_${target})
        set(target_level ${level_${target}})
      else()
        continue()
      endif()
      if(target_level GREATER level_${layer} OR (NOT target STREQUAL layer AND
         target_level EQUAL level_${layer} AND NOT target STREQUAL "testing"))
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
        list(APPEND violations "  ${shown} includes ${include}")
      endif()
    endforeach()
  endforeach()
endforeach()

# libzentu includes nothing of the application.
file(GLOB zentu_files "${SOURCE_DIR}/../zentu/*.h" "${SOURCE_DIR}/../zentu/*.cpp"
     "${SOURCE_DIR}/../zentu/*.c")
foreach(file IN LISTS zentu_files)
  included_layers("${file}" includes)
  foreach(include IN LISTS includes)
    if(NOT include MATCHES "^zentu/")
      file(RELATIVE_PATH shown "${SOURCE_DIR}/.." "${file}")
      list(APPEND violations "  ${shown} includes ${include}")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n" shown)
  message(FATAL_ERROR "Includes that climb the layers "
          "(platform, zentu -> store -> building -> query -> shell -> cli, desktop):\n${shown}")
endif()
