# What the programs find beside bin/: links to the sources' content and settings, and what the build makes from them.

set(KARVEX_GENERATED ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${KARVEX_GENERATED})
foreach(folder content config)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${CMAKE_BINARY_DIR}/${folder} SYMBOLIC)
endforeach()

add_custom_target(generated_content ALL)

# Texts are written one file per feature, and read one file per language.
file(GLOB_RECURSE texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/texts/*.json)
set(text_metadata ${KARVEX_GENERATED}/Localization/localization_metadata.json)
add_custom_command(OUTPUT ${text_metadata} DEPENDS scripts/merge-texts ${texts} COMMENT "Merging texts"
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/merge-texts ${CMAKE_SOURCE_DIR}/content/texts ${KARVEX_GENERATED}/Localization)
add_custom_target(texts DEPENDS ${text_metadata})
add_dependencies(generated_content texts)
add_dependencies(karvex_framework texts)

# Bundles go to shipped/Bundles with their manifest, or to downloads/ for the content host. The tool also lists the
# names that the game's data ask for, and rewrites only what has changed. The list of inputs catches deleted files.
file(GLOB_RECURSE bundle_inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/bundles/*
    ${CMAKE_SOURCE_DIR}/content/resources/RegionsData/*.json
    ${CMAKE_SOURCE_DIR}/content/resources/gear/*.json
    ${CMAKE_SOURCE_DIR}/content/resources/weapons/*.json)
file(CONFIGURE OUTPUT bundle_inputs.txt CONTENT "${bundle_inputs}" @ONLY)
add_custom_command(OUTPUT bundles.stamp COMMENT "Packing bundles"
    DEPENDS karvex-content content/bundle_plan.json ${CMAKE_BINARY_DIR}/bundle_inputs.txt ${bundle_inputs}
    COMMAND karvex-content pack
    COMMAND ${CMAKE_COMMAND} -E touch bundles.stamp)
add_custom_target(bundles DEPENDS bundles.stamp)
foreach(target generated_content karvex karvex-drive)
    add_dependencies(${target} bundles)
endforeach()

# The resource "BuildInfo".
set(KARVEX_BUILD_NUMBER 1 CACHE STRING "The build number that the game reports")
string(TIMESTAMP build_date "%Y-%m-%d" UTC)
set(is_development True)
if(KARVEX_FLAVOUR STREQUAL release)
    set(is_development False)
endif()
# The package the game ships as, from the product's settings, so the build facts name the one the settings do.
file(READ ${CMAKE_SOURCE_DIR}/config/app.json app_settings)
if(NOT app_settings MATCHES "\"iosBundleId\": *\"([^\"]+)\"")
    message(FATAL_ERROR "config/app.json names no iosBundleId")
endif()
set(bundle_identifier ${CMAKE_MATCH_1})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/config/app.json)
configure_file(${CMAKE_SOURCE_DIR}/cmake/build_info.txt.in ${KARVEX_GENERATED}/BuildInfo.txt @ONLY)
