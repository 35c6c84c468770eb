# Bundles React Native apps with Metro (platform/js/metro), as scripts/bundle does, from the
# npm packages scripts/setup installs. quillet_add_script_bundle(TARGET ENTRY OUTPUT [DEV])
# bundles ENTRY into OUTPUT (a production bundle, a development one with DEV), with its
# source map beside it; the bundle is made again when a source in ENTRY's folder, the
# platform's override files or the Metro setup change.

set(QUILLET_PROJECT_NODE_MODULES ${PROJECT_SOURCE_DIR}/node_modules)
set(QUILLET_SCRIPT_PLATFORM ${PROJECT_SOURCE_DIR}/platform/js)

foreach(installed react react-native metro @react-native/metro-config)
  if(NOT EXISTS ${QUILLET_PROJECT_NODE_MODULES}/${installed})
    message(FATAL_ERROR "${QUILLET_PROJECT_NODE_MODULES}/${installed} is missing: run scripts/setup to install the npm packages.")
  endif()
endforeach()

find_program(QUILLET_NODE node)
if(NOT QUILLET_NODE)
  message(FATAL_ERROR "node is missing: run scripts/setup to install it.")
endif()

file(GLOB_RECURSE QUILLET_SCRIPT_PLATFORM_SOURCES CONFIGURE_DEPENDS
  ${QUILLET_SCRIPT_PLATFORM}/metro/*.js ${QUILLET_SCRIPT_PLATFORM}/overrides/*.js)

function(quillet_add_script_bundle TARGET ENTRY OUTPUT)
  cmake_parse_arguments(PARSE_ARGV 3 bundle "DEV" "" "")
  get_filename_component(entry ${ENTRY} ABSOLUTE)
  get_filename_component(entry_dir ${entry} DIRECTORY)
  file(GLOB_RECURSE entry_sources CONFIGURE_DEPENDS
    ${entry_dir}/*.js ${entry_dir}/*.jsx ${entry_dir}/*.ts ${entry_dir}/*.tsx ${entry_dir}/*.json
    ${entry_dir}/*.png ${entry_dir}/*.jpg)
  set(mode)
  if(bundle_DEV)
    set(mode --dev)
  endif()
  add_custom_command(
    OUTPUT ${OUTPUT} ${OUTPUT}.map
    COMMAND ${QUILLET_NODE} ${QUILLET_SCRIPT_PLATFORM}/metro/bundle.js ${entry} ${OUTPUT} ${mode}
    DEPENDS ${entry_sources} ${QUILLET_SCRIPT_PLATFORM_SOURCES} ${PROJECT_SOURCE_DIR}/package-lock.json
    COMMENT "Bundling ${ENTRY}"
    VERBATIM)
  add_custom_target(${TARGET} ALL DEPENDS ${OUTPUT})
endfunction()
