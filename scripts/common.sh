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

# build PRESET TARGET...
build() {
    local preset=$1
    shift
    configure "$preset"
    local limit=()
    [[ -n ${KARVEX_LOAD:-} ]] && limit=(-- -l "$KARVEX_LOAD")
    cmake --build --preset "$preset" --parallel "$jobs" --target "$@" "${limit[@]}"
}
