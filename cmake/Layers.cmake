# The layers of the program and the check that keeps them apart.
#
# tavrion_layer(NAME [DEPS layer...] [INCLUDES folder...] [QT Qt6::Module...]) makes the static
# library tavrion_NAME from every source below src/NAME and links it to the layers in DEPS. Its
# sources may include headers of their own folder, of DEPS and of INCLUDES, and nothing else:
# what a dependency includes is not thereby open to its users. Every library waits for the
# include check, so a forbidden include fails the build.

set(TAVRION_LAYER_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake)
set(TAVRION_LAYER_MAP ${CMAKE_BINARY_DIR}/layers.map)

function(tavrion_layer name)
  cmake_parse_arguments(L "" "" "DEPS;INCLUDES;QT" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp ${CMAKE_SOURCE_DIR}/src/${name}/*.h)
  add_library(tavrion_${name} STATIC ${srcs})
  foreach(dep ${L_DEPS})
    target_link_libraries(tavrion_${name} PUBLIC tavrion_${dep})
  endforeach()
  if(L_QT)
    target_link_libraries(tavrion_${name} PUBLIC ${L_QT})
  endif()
  set_property(GLOBAL APPEND PROPERTY TAVRION_LAYERS ${name})
  string(REPLACE ";" ", " deps_text "${L_DEPS}")
  string(REPLACE ";" ", " includes_text "${L_INCLUDES}")
  set_property(GLOBAL APPEND PROPERTY TAVRION_LAYER_DEPS "${name} -> links ${deps_text}; also includes ${includes_text}")
  tavrion_check_includes(${CMAKE_SOURCE_DIR}/src/${name} ${name} ${L_DEPS} ${L_INCLUDES})
  add_dependencies(tavrion_${name} tavrion_layer_check)
endfunction()

# Registers a folder (with its sub-folders) whose includes may name only these folders.
function(tavrion_check_includes path)
  set(allowed ${ARGN})
  list(REMOVE_DUPLICATES allowed)
  string(REPLACE ";" "," allowed_text "${allowed}")
  set_property(GLOBAL APPEND PROPERTY TAVRION_INCLUDE_CHECKS "${path}=${allowed_text}")
endfunction()

# Writes the map the check reads and adds the check target; call it once every layer exists.
function(tavrion_write_layer_map)
  get_property(checks GLOBAL PROPERTY TAVRION_INCLUDE_CHECKS)
  get_property(layers GLOBAL PROPERTY TAVRION_LAYERS)
  string(REPLACE ";" "," layer_text "${layers}")
  set(text "layers=${layer_text}\n")
  foreach(c ${checks})
    string(APPEND text "${c}\n")
  endforeach()
  file(WRITE ${TAVRION_LAYER_MAP} "${text}")
  file(GLOB_RECURSE checked CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp
       ${CMAKE_SOURCE_DIR}/cli/*.h ${CMAKE_SOURCE_DIR}/cli/*.cpp
       ${CMAKE_SOURCE_DIR}/testutil/*.h ${CMAKE_SOURCE_DIR}/testutil/*.cpp)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/layers.checked
    COMMAND ${CMAKE_COMMAND} -DMAP_FILE=${TAVRION_LAYER_MAP} -P ${TAVRION_LAYER_CHECK_SCRIPT}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/layers.checked
    DEPENDS ${checked} ${TAVRION_LAYER_MAP} ${TAVRION_LAYER_CHECK_SCRIPT}
    COMMENT "Checking that no folder includes a layer above it")
  add_custom_target(tavrion_layer_check DEPENDS ${CMAKE_BINARY_DIR}/layers.checked)
  # The folder graph, for reading.
  get_property(deps GLOBAL PROPERTY TAVRION_LAYER_DEPS)
  string(REPLACE ";" "\n" graph "${deps}")
  file(WRITE ${CMAKE_BINARY_DIR}/layers.graph "${graph}\n")
endfunction()

function(tavrion_add_layer_tests)
  add_test(NAME layers.no_upward_include
           COMMAND ${CMAKE_COMMAND} -DMAP_FILE=${TAVRION_LAYER_MAP} -P ${TAVRION_LAYER_CHECK_SCRIPT})
  # The check itself must catch an upward include: a small tree with one.
  set(fixture ${CMAKE_SOURCE_DIR}/tests/fixtures/layers)
  file(WRITE ${CMAKE_BINARY_DIR}/layers-fixture.map
       "layers=core,data,ui\n${fixture}/core=core\n${fixture}/data=data,core\n${fixture}/ui=ui,core\n")
  add_test(NAME layers.upward_include_is_caught
           COMMAND ${CMAKE_COMMAND} -DMAP_FILE=${CMAKE_BINARY_DIR}/layers-fixture.map -P ${TAVRION_LAYER_CHECK_SCRIPT})
  set_tests_properties(layers.upward_include_is_caught PROPERTIES
    PASS_REGULAR_EXPRESSION "core/Paths.cpp:4: includes \"ui/Dialogs.h\".*data/Rows.h:3: includes \"ui/Grid.h\".*ui/widgets/Table.h:3: includes \"data/Rows.h\"")
endfunction()
