# Sourced by the scripts' tests: copies the build and test scripts into ROOT, a project of their own that installs
# no packages and has a dev preset, so that a test can give it the CMakeLists.txt it needs.
make_probe_project() {
    local root=$1 source_root=$2
    mkdir "$root/scripts"
    cp "$source_root"/scripts/{common.sh,build,test} "$root/scripts/"
    echo '# none' >"$root/scripts/packages.txt"
    cat >"$root/CMakePresets.json" <<'JSON'
{
    "version": 6,
    "configurePresets": [{"name": "dev", "generator": "Ninja", "binaryDir": "${sourceDir}/build/${presetName}"}],
    "buildPresets": [{"name": "dev", "configurePreset": "dev"}]
}
JSON
}
