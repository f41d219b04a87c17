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

# The resource "BuildInfo".
set(KARVEX_BUILD_NUMBER 1 CACHE STRING "The build number that the game reports")
string(TIMESTAMP build_date "%Y-%m-%d" UTC)
set(is_development True)
if(KARVEX_FLAVOUR STREQUAL release)
    set(is_development False)
endif()
configure_file(${CMAKE_SOURCE_DIR}/cmake/build_info.txt.in ${KARVEX_GENERATED}/BuildInfo.txt @ONLY)
