# One test program per folder of tests/, the fuzz targets, the journeys, the scripts' tests and the benchmarks.

enable_testing()
add_custom_target(tests)

function(karvex_for_tests target)
    target_include_directories(${target} PRIVATE tests)
    karvex_compile_with(${target} ${KARVEX_OPTIMISATION} precompiled_tests.h)
endfunction()

# Fixtures, one library a floor: tests/support/<floor>.
function(karvex_support floor)
    karvex_sources(sources tests/support/${floor})
    add_library(support_${floor} STATIC EXCLUDE_FROM_ALL ${sources})
    target_link_libraries(support_${floor} PUBLIC ${ARGN})
    karvex_for_tests(support_${floor})
endfunction()

karvex_support(base karvex_base gmock gtest PkgConfig::OpenSsl PkgConfig::Zlib)
karvex_support(engine support_base karvex_engine PkgConfig::HttpServer)
karvex_support(framework support_engine karvex_framework karvex_backend karvex_driver)
karvex_support(game support_framework karvex_game)
karvex_support(apps support_game karvex_content_tools)

add_library(test_main OBJECT EXCLUDE_FROM_ALL tests/support/main.cpp)
karvex_for_tests(test_main)

# The seconds that the longer tests take under the sanitizers, from ctest's timings of a whole run on 8 cores
# (build/dev/Testing/Temporary/LastTest.log); the rest take a few seconds. ctest starts the costliest first, so that no
# long test is left running alone at the end, and it knows these costs before a build folder's first run has measured
# them. A test program that takes longer than KARVEX_SHARD_SECONDS runs as shards side by side, "FOLDER#1" to
# "FOLDER#N", each with every Nth of its tests (gtest's own sharding); `scripts/test FOLDER` runs them all.
set(KARVEX_SHARD_SECONDS 60)
set(KARVEX_TEST_SECONDS
    game/pvp 430
    game/liveevents 267
    game/store 251
    game/campaign 183
    game/offers 180
    game/challenges 158
    game/clans 152
    game/achievements 126
    game/subscriptions 122
    game/menus 117
    game/chat 113
    game/home 99
    game/profilehub 97
    game/level 91
    game/economy 90
    apps/backend 82
    game/mods 60
    journeys/campaign 57
    journeys/campaign-1366x768 57
    game/shootingrange 53
    game/liveops 51
    game/shooting 50
    game/app 46
    game/weapons 44
    game/gear 33
    game/metagame 29
    game/bundles 24
    game/analytics 22
    game/profile 21
    journeys/arena_challenge 21
    journeys/range 21
    journeys/monkey 21)

# karvex_test_seconds(NAME RESULT): the test's seconds from the list above, else 5.
function(karvex_test_seconds name result)
    list(FIND KARVEX_TEST_SECONDS ${name} index)
    set(seconds 5)
    if(index GREATER_EQUAL 0)
        math(EXPR index "${index} + 1")
        list(GET KARVEX_TEST_SECONDS ${index} seconds)
    endif()
    set(${result} ${seconds} PARENT_SCOPE)
endfunction()

function(karvex_test folder floor)
    string(REPLACE / _ name test_${folder})
    karvex_sources(sources tests/${folder})
    add_executable(${name} EXCLUDE_FROM_ALL ${sources})
    karvex_for_tests(${name})
    karvex_link(${name} test_main support_${floor})
    add_dependencies(tests ${name})
    if(floor MATCHES "game|apps")
        add_dependencies(${name} bundles)
    endif()
    karvex_test_seconds(${folder} seconds)
    math(EXPR shards "(${seconds} + ${KARVEX_SHARD_SECONDS} - 1) / ${KARVEX_SHARD_SECONDS}")
    if(shards LESS_EQUAL 1)
        add_test(NAME ${folder} COMMAND ${name} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
        set_tests_properties(${folder} PROPERTIES COST ${seconds})
        return()
    endif()
    math(EXPR cost "${seconds} / ${shards}")
    math(EXPR last "${shards} - 1")
    foreach(index RANGE ${last})
        math(EXPR number "${index} + 1")
        add_test(NAME "${folder}#${number}" COMMAND ${name} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
        set_tests_properties("${folder}#${number}" PROPERTIES COST ${cost}
                             ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
    endforeach()
endfunction()

karvex_test(base base)
foreach(floor engine framework game apps)
    file(GLOB folders CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/tests tests/${floor}/*)
    foreach(folder ${folders})
        if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/${folder})
            karvex_test(${folder} ${floor})
        endif()
    endforeach()
endforeach()

# The PvP tests play two games, each a process of its own, against a stand-in of its own.
add_dependencies(test_game_pvp karvex-backend)

# As a test, a fuzz target replays its corpus; scripts/soak lets it search.
file(GLOB fuzzers CONFIGURE_DEPENDS tests/fuzz/*.cpp)
foreach(source ${fuzzers})
    cmake_path(GET source STEM name)
    add_executable(fuzz_${name} EXCLUDE_FROM_ALL ${source})
    karvex_compile_with(fuzz_${name} ${KARVEX_OPTIMISATION})
    karvex_link(fuzz_${name} karvex_framework)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(tests fuzz_${name})
    add_test(NAME fuzz/${name} COMMAND fuzz_${name} -runs=0 ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
endforeach()

# A journey whose name starts with "offline" is played without the stand-in. The campaign journey keeps its data folder;
# a journey whose first line begins "# From the end of the campaign" plays on in a copy of it. One with a line that begins
# "# With a chat broker" starts one of its own, and is skipped on a machine without one.
file(GLOB journeys CONFIGURE_DEPENDS tests/journeys/*.drive)
set(campaign_folder ${CMAKE_BINARY_DIR}/journeys/campaign)
foreach(script ${journeys})
    cmake_path(GET script STEM name)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
    file(STRINGS ${script} first_line LIMIT_COUNT 1)
    set(options "")
    if(name MATCHES ^offline)
        set(options --offline)
    elseif(name STREQUAL campaign)
        set(options --keep ${campaign_folder})
    elseif(first_line MATCHES "^# From the end of the campaign")
        set(options --from ${campaign_folder})
    endif()
    file(STRINGS ${script} broker_line REGEX "^# With a chat broker" LIMIT_COUNT 1)
    if(broker_line)
        list(APPEND options --chat-broker local)
    endif()
    add_test(NAME journeys/${name} COMMAND karvex-drive ${options} ${script})
    karvex_test_seconds(journeys/${name} seconds)
    set_tests_properties(journeys/${name} PROPERTIES COST ${seconds} SKIP_RETURN_CODE 77)
    if(name STREQUAL campaign)
        set_tests_properties(journeys/${name} PROPERTIES FIXTURES_SETUP campaign_folder)
    elseif(first_line MATCHES "^# From the end of the campaign")
        set_tests_properties(journeys/${name} PROPERTIES FIXTURES_REQUIRED campaign_folder)
    endif()
endforeach()

# The campaign once more in another window and with another seed, so that no journey's aim or tap hangs on either.
add_test(NAME journeys/campaign-1366x768 COMMAND karvex-drive --size 1366x768 --seed 7
         ${CMAKE_SOURCE_DIR}/tests/journeys/campaign.drive)
karvex_test_seconds(journeys/campaign-1366x768 seconds)
set_tests_properties(journeys/campaign-1366x768 PROPERTIES COST ${seconds})

# The scripts' own tests, on copies of the scripts in projects of their own.
file(GLOB script_tests CONFIGURE_DEPENDS tests/scripts/*.sh)
foreach(script ${script_tests})
    cmake_path(GET script STEM name)
    add_test(NAME scripts/${name} COMMAND bash ${script})
    set_tests_properties(scripts/${name} PROPERTIES TIMEOUT 300)
endforeach()

if(TARGET karvex-content)
    add_test(NAME content COMMAND karvex-content check)
endif()

# A benchmark links the highest floor that it includes.
add_custom_target(benchmarks)
file(GLOB sources CONFIGURE_DEPENDS benchmarks/*.cpp)
foreach(source ${sources})
    cmake_path(GET source STEM name)
    file(READ ${source} text)
    foreach(candidate base engine framework game)
        if(candidate STREQUAL base OR text MATCHES "#include \"(support/)?${candidate}/")
            set(floor ${candidate})
        endif()
    endforeach()
    add_executable(bench_${name} EXCLUDE_FROM_ALL ${source})
    karvex_for_tests(bench_${name})
    karvex_link(bench_${name} support_${floor} benchmark_main PkgConfig::Benchmark PkgConfig::Physics)
    if(text MATCHES "#include \"backend/")
        target_link_libraries(bench_${name} PRIVATE karvex_backend)
    endif()
    if(text MATCHES "#include \"allocations/allocation_counter.h\"")
        target_sources(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/benchmarks/allocations/allocation_counter.cpp)
    endif()
    add_dependencies(benchmarks bench_${name})
    if(floor STREQUAL game)
        add_dependencies(bench_${name} bundles)
    endif()
endforeach()

# The window's test also runs the game's own program.
add_dependencies(test_apps_karvex karvex)
