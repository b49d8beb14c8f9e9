#!/bin/sh
# Builds bench_web.cpp with Emscripten against the libraries of a browser build and runs it in
# Node. Usage: bench/web/run.sh [SOURCE-DIR [BUILD-DIR]]; the build dir (default
# SOURCE-DIR/build-webbench) is configured and its libraries built when needed.
set -e
SRC=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
OUT=${2:-$SRC/build-webbench}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
[ -f "$OUT/CMakeCache.txt" ] || emcmake cmake -S "$SRC/web" -B "$OUT" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$OUT" -j "${JOBS:-2}" --target orv_field --target orv_shell >/dev/null
LIBS=""
for lib in shell film field ui plot state lang backends formats graphics machine platform; do
    [ -f "$OUT/src/$lib/liborv_$lib.a" ] && LIBS="$LIBS $OUT/src/$lib/liborv_$lib.a"
done
em++ -std=c++20 -O2 -fexceptions -I"$SRC/src" -I"$SRC/tests" "$(dirname "$0")/bench_web.cpp" $LIBS $LIBS \
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node -sSINGLE_FILE=1 -o "$OUT/bench_web.js"
node "$OUT/bench_web.js"
