# Builds script bundles with esbuild from the npm packages that scripts/setup installs.
# quillet_add_script_bundle(TARGET ENTRY OUTPUT) bundles ENTRY with React and the script
# platform (imported as react-native) into OUTPUT; the bundle is rebuilt when a source in
# platform/js or in ENTRY's folder changes.

set(QUILLET_PROJECT_NODE_MODULES ${PROJECT_SOURCE_DIR}/node_modules)
set(QUILLET_SCRIPT_PLATFORM ${PROJECT_SOURCE_DIR}/platform/js)
set(QUILLET_NODE_MODULES ${QUILLET_SCRIPT_PLATFORM}/node_modules)
set(QUILLET_ESBUILD ${QUILLET_NODE_MODULES}/.bin/esbuild)

foreach(installed ${QUILLET_ESBUILD} ${QUILLET_NODE_MODULES}/react ${QUILLET_NODE_MODULES}/react-reconciler)
  if(NOT EXISTS ${installed})
    message(FATAL_ERROR "${installed} is missing: run scripts/setup to install the npm packages.")
  endif()
endforeach()

find_program(QUILLET_NODE node)
if(NOT QUILLET_NODE)
  message(FATAL_ERROR "node is missing: run scripts/setup to install it.")
endif()

file(GLOB QUILLET_SCRIPT_PLATFORM_SOURCES CONFIGURE_DEPENDS
  ${QUILLET_SCRIPT_PLATFORM}/*.js ${QUILLET_SCRIPT_PLATFORM}/package.json)

function(quillet_add_script_bundle TARGET ENTRY OUTPUT)
  get_filename_component(entry ${ENTRY} ABSOLUTE)
  get_filename_component(entry_dir ${entry} DIRECTORY)
  file(GLOB_RECURSE entry_sources CONFIGURE_DEPENDS
    ${entry_dir}/*.js ${entry_dir}/*.jsx ${entry_dir}/*.json)
  add_custom_command(
    OUTPUT ${OUTPUT}
    # NODE_PATH lets an entry outside this repository find React here, and only here; the
    # alias keeps the project's own React (React Native's) out of these bundles.
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${QUILLET_NODE_MODULES}
            ${QUILLET_ESBUILD} ${entry}
            --bundle --platform=node --format=cjs
            --alias:react=${QUILLET_NODE_MODULES}/react
            --alias:react-native=${QUILLET_SCRIPT_PLATFORM}/index.js
            --jsx=automatic --loader:.js=jsx
            --define:process.env.NODE_ENV=\"production\"
            --log-level=warning --outfile=${OUTPUT}
    DEPENDS ${entry_sources} ${QUILLET_SCRIPT_PLATFORM_SOURCES} ${QUILLET_SCRIPT_PLATFORM}/package-lock.json
    COMMENT "Bundling ${ENTRY}"
    VERBATIM)
  add_custom_target(${TARGET} ALL DEPENDS ${OUTPUT})
endfunction()
