#!/usr/bin/env bash
# Which tests a folder runs, on copies of the scripts in a project of their own whose tests only note their names. A
# folder runs its own tests and those of the folders under it, never those of a folder whose name merely starts as its
# does; a long program split into shards runs all of them; with no folder, everything runs.
set -euo pipefail
unset KARVEX_LOCKS
source_root=$(cd "$(dirname "$0")/../.." && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

names=(base content game/shooting game/shootingrange engine/audio engine/render enginetools/bake
    journeys/offline journeys/offline_store fuzz/save game/level#1 game/level#2 game/levels)
# A test program has a target and a folder of sources, a shard "FOLDER#N" its program's; a journey is a script and a
# fuzz target a corpus.
is_program() {
    [[ $1 == base || ($1 == */* && $1 != journeys/* && $1 != fuzz/*) ]]
}
program_of() {
    local name=${1%%#*}
    echo "test_${name//\//_}"
}

source "$source_root/tests/scripts/support/probe_project.sh"
make_probe_project "$root" "$source_root"
{
    echo 'cmake_minimum_required(VERSION 3.25)'
    echo 'project(Probe LANGUAGES NONE)'
    echo 'enable_testing()'
    echo 'add_custom_target(tests)'
    echo 'add_custom_target(generated_content)'
    for name in "${names[@]}"; do
        # A program's target once, with its first shard.
        if is_program "$name" && [[ $name != *#[2-9]* ]]; then echo "add_custom_target($(program_of "$name"))"; fi
        echo "add_test(NAME \"$name\" COMMAND sh -c \"echo $name >>\${CMAKE_SOURCE_DIR}/ran\")"
    done
} >"$root/CMakeLists.txt"
for name in "${names[@]}"; do
    if is_program "$name"; then mkdir -p "$root/tests/${name%%#*}"; fi
done
cd "$root"

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# runs FOLDER EXPECTED... runs scripts/test on the folder and checks that exactly the expected tests ran.
runs() {
    local folder=$1 ran expected
    shift
    rm -f ran
    scripts/test ${folder:+"$folder"} >test.out 2>&1 || { sed 's/^/    /' test.out >&2; fail "scripts/test $folder failed"; }
    ran=$(sort ran | paste -sd ' ')
    expected=$(printf '%s\n' "$@" | sort | paste -sd ' ')
    [[ $ran == "$expected" ]] || fail "scripts/test $folder ran \"$ran\" rather than \"$expected\""
}

runs game/shooting game/shooting
runs tests/game/shooting/ game/shooting
runs game game/shooting game/shootingrange game/level#1 game/level#2 game/levels
runs game/level game/level#1 game/level#2
runs engine engine/audio engine/render
runs journeys/offline journeys/offline
runs journeys journeys/offline journeys/offline_store
runs fuzz fuzz/save
runs content content
runs base base
runs "" "${names[@]}"

echo "Every folder ran its own tests and those under it, and no others."
