# What the programs find beside bin/: links to the sources' content and settings, and what the build makes from them.

set(KARVEX_GENERATED ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${KARVEX_GENERATED})
foreach(folder content config)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${CMAKE_BINARY_DIR}/${folder} SYMBOLIC)
endforeach()

add_custom_target(generated_content ALL)
