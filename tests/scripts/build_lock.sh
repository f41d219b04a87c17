#!/usr/bin/env bash
# The build folder's lock, on copies of the scripts in a project of their own whose target "hold" builds until told to
# finish and whose one test, "probe", runs until told to finish when asked to. It shows that a run started beside a
# build waits for it, as a second build does, that a build waits for the programs running from the folder, and that a
# program which asks to build the folder that it runs from fails rather than waiting for itself.
set -euo pipefail
unset KARVEX_LOCKS
source_root=$(cd "$(dirname "$0")/../.." && pwd)
root=$(mktemp -d)
pids=()
trap 'touch "$root/finish-build" "$root/finish-run"; kill "${pids[@]}" 2>/dev/null || true; wait; rm -rf "$root"' EXIT

source "$source_root/tests/scripts/support/probe_project.sh"
make_probe_project "$root" "$source_root"
cat >"$root/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(Probe LANGUAGES NONE)
enable_testing()
add_custom_target(tests)
add_custom_target(hold COMMAND sh ${CMAKE_SOURCE_DIR}/hold.sh)
add_test(NAME probe COMMAND sh ${CMAKE_SOURCE_DIR}/probe.sh)
CMAKE
cat >"$root/hold.sh" <<'SH'
cd "$(dirname "$0")"
echo "build starts" >>events
until [ -e finish-build ]; do sleep 0.05; done
echo "build ends" >>events
SH
cat >"$root/probe.sh" <<'SH'
cd "$(dirname "$0")"
echo "run" >>events
if [ -e hold-run ]; then
    touch running
    until [ -e finish-run ]; do sleep 0.05; done
fi
if [ -e nested ]; then
    scripts/build dev all 2>nested.err
    echo $? >nested.status
fi
exit 0
SH
cd "$root"

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# start NAME COMMAND... runs the command in the background, its output in NAME.out and NAME.err, its pid in $started.
start() {
    local name=$1
    shift
    "$@" >"$name.out" 2>"$name.err" &
    started=$!
    pids+=("$started")
}

# until_true PID COMMAND... waits until the command succeeds, and fails should the process end first.
until_true() {
    local pid=$1
    shift
    until "$@"; do
        kill -0 "$pid" 2>/dev/null || "$@" || fail "process $pid ended before: $*"
        sleep 0.05
    done
}

# ends_with NAME PID STATUS waits for the process and checks how it ended.
ends_with() {
    local status=0
    wait "$2" || status=$?
    ((status == $3)) || { sed 's/^/    /' "$1.out" "$1.err" >&2; fail "$1 ended with $status rather than $3"; }
}

waits_once() {
    local count
    count=$(grep -c -F "$2" "$1.err" || true)
    ((count == 1)) || fail "$1 said \"$2\" $count times on stderr rather than once"
}

# A build holds the folder: a run started beside it, and a second build, wait until it ends.
start builder scripts/build dev hold
builder=$started
until_true "$builder" test -e events
start tester scripts/test
tester=$started
start second scripts/build dev all
second=$started
waiting="waiting for the build of build/dev to finish"
until_true "$tester" grep -q -F "$waiting" tester.err
until_true "$second" grep -q -F "$waiting" second.err
grep -q '^run$' events && fail "the test ran while the build held the folder"
kill -0 "$second" 2>/dev/null || fail "the second build ended while the first held the folder"
touch finish-build
ends_with builder "$builder" 0
ends_with tester "$tester" 0
ends_with second "$second" 0
[[ $(paste -sd '|' events) == "build starts|build ends|run" ]] ||
    fail "the build and the run interleaved: $(paste -sd '|' events)"
waits_once tester "$waiting"
waits_once second "$waiting"

# A run holds the folder shared: a build waits until it ends.
touch hold-run
start runner scripts/test
runner=$started
until_true "$runner" test -e running
start rebuilder scripts/build dev all
rebuilder=$started
waiting="waiting for the programs running from build/dev to finish"
until_true "$rebuilder" grep -q -F "$waiting" rebuilder.err
kill -0 "$rebuilder" 2>/dev/null || fail "the build ended while a test ran from the folder"
touch finish-run
ends_with runner "$runner" 0
ends_with rebuilder "$rebuilder" 0
waits_once rebuilder "$waiting"

# A program that asks to build the folder that it runs from is told why it cannot, rather than waiting for itself.
rm hold-run
touch nested
start nester scripts/test
ends_with nester "$started" 0
[[ $(cat nested.status 2>/dev/null) == 1 ]] || fail "the nested build ended with $(cat nested.status 2>/dev/null)"
grep -q -F "build/dev cannot be built from inside a script that runs its programs" nested.err ||
    fail "the nested build said: $(cat nested.err)"

echo "The build folder's lock held in every case."
