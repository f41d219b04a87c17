# Shared by the scripts beside it. Sourcing it moves to the project's root.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# KARVEX_JOBS bounds the jobs, KARVEX_LOAD the load average at which ninja starts no more.
jobs=${KARVEX_JOBS:-$(nproc)}

install_packages() {
    local package missing=() sudo=()
    for package in $(grep -v '^#' scripts/packages.txt); do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    echo "Installing these Debian packages: ${missing[*]}"
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure PRESET. It also restores the precompiled headers, should the user's cache folder have been emptied.
configure() {
    install_packages
    cmake --preset "$1" --log-level=WARNING >/dev/null
    [[ -e compile_commands.json ]] || ln -sf "build/$1/compile_commands.json" .
}

# A build folder has a lock, build/PRESET/.lock: a build holds it alone, and the programs that run from the folder
# (tests, journeys, the driver, the game) hold it shared, so that no program starts on libraries half rewritten and no
# two builds of one folder interleave. A script keeps one descriptor a folder, and with it the lock, until it ends or
# calls unlock_folder; the programs that it starts inherit it. KARVEX_LOCKS lists, a line each, the folders that the
# scripts above this one hold: for those it takes no lock of its own, and fails rather than wait for itself when asked
# to build one.
declare -A lock_descriptors=()
inherited_locks=${KARVEX_LOCKS:-}

# lock_folder PRESET exclusive|shared takes the folder's lock, or turns the one held into that kind, saying once on
# stderr what it waits for.
lock_folder() {
    local preset=$1 mode=$2 folder=$PWD/build/$1 descriptor
    if [[ $'\n'$inherited_locks$'\n' == *$'\n'$folder$'\n'* ]]; then
        [[ $mode == shared ]] && return 0
        echo "scripts/${0##*/}: build/$preset cannot be built from inside a script that runs its programs" >&2
        exit 1
    fi
    mkdir -p "$folder"
    descriptor=${lock_descriptors[$preset]:-}
    if [[ -z $descriptor ]]; then
        exec {descriptor}>>"$folder/.lock"
        lock_descriptors[$preset]=$descriptor
        export_locks
    fi
    if ! flock --nonblock "--$mode" "$descriptor"; then
        # Unless a build holds it, it can be shared.
        if [[ $mode == exclusive ]] && flock --nonblock --shared "$descriptor"; then
            echo "waiting for the programs running from build/$preset to finish" >&2
        else
            echo "waiting for the build of build/$preset to finish" >&2
        fi
        flock "--$mode" "$descriptor"
    fi
}

# unlock_folder PRESET lets the folder's lock go.
unlock_folder() {
    local descriptor=${lock_descriptors[$1]:-}
    [[ -n $descriptor ]] || return 0
    flock --unlock "$descriptor"
    exec {descriptor}>&-
    unset "lock_descriptors[$1]"
    export_locks
}

export_locks() {
    local preset
    KARVEX_LOCKS=$inherited_locks
    for preset in "${!lock_descriptors[@]}"; do
        KARVEX_LOCKS+=${KARVEX_LOCKS:+$'\n'}$PWD/build/$preset
    done
    export KARVEX_LOCKS
}

# build PRESET [TARGET...] configures the preset and builds the targets, holding the folder alone, and then holds it
# shared for the programs that the script runs from it.
build() {
    local preset=$1
    shift
    lock_folder "$preset" exclusive
    configure "$preset"
    if (($#)); then
        local limit=()
        [[ -n ${KARVEX_LOAD:-} ]] && limit=(-- -l "$KARVEX_LOAD")
        cmake --build --preset "$preset" --parallel "$jobs" --target "$@" "${limit[@]}"
    fi
    lock_folder "$preset" shared
}
