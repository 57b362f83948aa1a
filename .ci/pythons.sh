#!/usr/bin/env bash
# Builds the module and runs the Python suite on every CPython 3.11 or newer
# found here (python3.1x on PATH, in /usr/bin and /usr/local/bin, and pyenv's
# versions), each in its own
# virtual environment under $VENVS (default build-venvs). The interpreter
# given as $1 is left out: it is tested with its own packages by the main
# run. An interpreter without the venv module or pip is skipped with a
# message. Packages are installed once per virtual environment.
set -u
cd "$(dirname "$0")/.."
main="$1"
venvs="${VENVS:-build-venvs}"
jobs="${JOBS:-$(nproc)}"

describe='import os, platform, sys
print(platform.python_implementation(), "%d.%d" % sys.version_info[:2],
      int(sys.version_info[:2] >= (3, 11)), os.path.realpath(sys.executable))'

main_path=$("$main" -c "$describe" | cut -d' ' -f4-)

candidates=()
for minor in 11 12 13 14 15 16; do
    p=$(command -v "python3.$minor" 2>/dev/null) && candidates+=("$p")
    for dir in /usr/bin /usr/local/bin; do
        [ -x "$dir/python3.$minor" ] && candidates+=("$dir/python3.$minor")
    done
done
pyenv_root=$(pyenv root 2>/dev/null || echo "${PYENV_ROOT:-$HOME/.pyenv}")
for p in "$pyenv_root"/versions/*/bin/python3; do
    [ -x "$p" ] && candidates+=("$p")
done

seen=" $main_path "
tested=()
failed=0
for p in "${candidates[@]}"; do
    info=$("$p" -c "$describe" 2>/dev/null) || continue
    read -r impl version recent path <<<"$info"
    [ "$impl" = CPython ] && [ "$recent" = 1 ] || continue
    case "$seen" in *" $path "*) continue ;; esac
    seen="$seen$path "
    if ! "$path" -c 'import venv, ensurepip' 2>/dev/null; then
        echo "skipping $path (CPython $version): no venv or ensurepip module"
        continue
    fi
    env_dir="$venvs/cpython-$version-$(printf '%s' "$path" | cksum | cut -d' ' -f1)"
    if [ ! -f "$env_dir/.ready" ]; then
        rm -rf "$env_dir"
        if ! "$path" -m venv "$env_dir" >/dev/null 2>&1 || ! "$env_dir/bin/python" -m pip --version >/dev/null 2>&1; then
            echo "skipping $path (CPython $version): cannot make a virtual environment with pip"
            rm -rf "$env_dir"
            continue
        fi
        echo "== CPython $version ($path): installing numpy, pytest, scikit-build-core"
        if ! "$env_dir/bin/python" -m pip install -q --disable-pip-version-check numpy pytest scikit-build-core; then
            echo "CPython $version: installing the packages failed"
            failed=1
            continue
        fi
        touch "$env_dir/.ready"
    fi
    echo "== CPython $version ($path): building the module and running the suite"
    if CMAKE_BUILD_PARALLEL_LEVEL="$jobs" "$env_dir/bin/python" -m pip install -q --disable-pip-version-check \
            --no-build-isolation . && bash .ci/pytest.sh "$env_dir/bin/python"; then
        tested+=("$version")
    else
        echo "CPython $version: FAILED"
        failed=1
    fi
done
echo "Python suite passed in virtual environments on CPython: ${tested[*]:-none}"
exit "$failed"
