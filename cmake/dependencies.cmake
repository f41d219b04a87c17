# Third-party libraries, all from the packages in scripts/packages.txt.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_program(PROTOC protoc REQUIRED)

function(karvex_dependency name)
    pkg_check_modules(${name} REQUIRED QUIET IMPORTED_TARGET ${ARGN})
endfunction()

karvex_dependency(Audio openal)
karvex_dependency(Benchmark benchmark)
karvex_dependency(Curl libcurl)
karvex_dependency(Drawing sdl2 egl glesv2 tinygltf stb)
karvex_dependency(Fmt fmt)
karvex_dependency(HttpServer cpp-httplib)
karvex_dependency(Icu icu-uc icu-i18n)
karvex_dependency(OpenSsl openssl)
karvex_dependency(Physics bullet-float64)
karvex_dependency(Protobuf protobuf)
karvex_dependency(Sqlite sqlite3)
karvex_dependency(Text freetype2 harfbuzz fontconfig)
karvex_dependency(Video vpx)
karvex_dependency(Zlib zlib)

add_library(Navigation INTERFACE)
target_link_libraries(Navigation INTERFACE Recast Detour)
