# Compiler flags, the compiler cache and the precompiled header.

set(KARVEX_FLAVOUR dev CACHE STRING "dev, release or fuzz")
option(KARVEX_DEV_OPTIMISE "In dev, compile the libraries that a running game is made of at -O1 as well" OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_DEPFILE_FLAGS_CXX "-MMD -MT <DEP_TARGET> -MF <DEP_FILE>")

# Prices and damage depend on exact single-precision results, hence no contraction.
set(KARVEX_FLAGS -std=c++20 -fPIC -pthread -ffp-contract=off)
if(KARVEX_FLAVOUR STREQUAL release)
    list(APPEND KARVEX_FLAGS -DNDEBUG -fno-semantic-interposition)
    set(KARVEX_LIBRARY_TYPE STATIC)
    set(KARVEX_OPTIMISATION -O2)
    set(KARVEX_HOT_OPTIMISATION -O2)
else()
    set(sanitizers -fsanitize=address,undefined -fno-sanitize=vptr,function -fno-sanitize-recover=all)
    if(KARVEX_FLAVOUR STREQUAL fuzz)
        list(APPEND sanitizers -fsanitize=fuzzer-no-link)
    endif()
    list(APPEND KARVEX_FLAGS ${sanitizers} -gline-tables-only -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS)
    add_link_options(${sanitizers})
    set(KARVEX_LIBRARY_TYPE SHARED)
    # Game code compiles fastest unoptimised; the code that runs every frame is worth the wait.
    set(KARVEX_OPTIMISATION -O0)
    set(KARVEX_HOT_OPTIMISATION -O1)
endif()
# The libraries marked GAME are the rest of what a running game and the stand-in are made of. The sanitizers check at
# -O1 all that they check at -O0, and a dev game runs in about 30 % less time, at about 1.5 times the compile time of
# those libraries: worth it for long runs under the sanitizers (the dev monkey, docs/performance.md).
if(KARVEX_FLAVOUR STREQUAL dev AND KARVEX_DEV_OPTIMISE)
    set(KARVEX_GAME_OPTIMISATION ${KARVEX_HOT_OPTIMISATION})
else()
    set(KARVEX_GAME_OPTIMISATION ${KARVEX_OPTIMISATION})
endif()

add_compile_options(${KARVEX_FLAGS} -ffile-prefix-map=${CMAKE_SOURCE_DIR}=.
    -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers -ferror-limit=8)
# The standard library's own stable sort calls a function that it has deprecated.
add_compile_options(-Wno-deprecated-declarations)
# Components register themselves, so a library is needed even when none of its symbols is named.
add_link_options(-fuse-ld=mold LINKER:--no-as-needed LINKER:--thread-count=3)
include_directories(${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/apps)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_PCH_EXTSUM=1 CCACHE_MAXSIZE=20G
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

if(DEFINED ENV{XDG_CACHE_HOME})
    set(KARVEX_CACHE $ENV{XDG_CACHE_HOME}/karvex)
else()
    set(KARVEX_CACHE $ENV{HOME}/.cache/karvex)
endif()

# Precompiles the headers into the user's cache folder and answers the file. CMake's own precompiled headers hold the
# checkout's path, which would keep two checkouts from sharing the compiler cache.
function(karvex_precompile result optimisation)
    set(text "")
    foreach(header ${ARGN})
        file(READ ${CMAKE_SOURCE_DIR}/cmake/${header} contents)
        string(APPEND text "${contents}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS cmake/${header})
    endforeach()
    string(SHA1 key "${CMAKE_CXX_COMPILER_VERSION} ${KARVEX_FLAGS} ${optimisation} ${text}")
    set(header ${KARVEX_CACHE}/${key}.h)
    if(NOT EXISTS ${header}.pch.sum)
        file(LOCK ${KARVEX_CACHE} DIRECTORY GUARD FUNCTION)
        if(NOT EXISTS ${header}.pch.sum)
            file(WRITE ${header} "${text}")
            execute_process(COMMAND_ERROR_IS_FATAL ANY COMMAND ${CMAKE_CXX_COMPILER} ${KARVEX_FLAGS} ${optimisation}
                -fpch-instantiate-templates -Xclang -fno-pch-timestamp -x c++-header ${header} -o ${header}.pch)
            file(WRITE ${header}.pch.sum ${key})
        endif()
    endif()
    set(${result} ${header}.pch PARENT_SCOPE)
endfunction()

function(karvex_compile_with target optimisation)
    karvex_precompile(pch ${optimisation} precompiled.h ${ARGN})
    target_compile_options(${target} PRIVATE ${optimisation} "SHELL:-Xclang -include-pch -Xclang ${pch}")
endfunction()
