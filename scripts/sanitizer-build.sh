# Sourced by scripts/sanitize and scripts/fuzz from the project's folder: the
# one sanitizer build they share, and the fuzz targets it holds.
sanitize_build=build-sanitize
fuzz_targets=(load_graphic eps_preview export_pipeline)

# Reports go to stderr with a stack; the first one ends the program.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_stack_use_after_return=1:check_initialization_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan-suppressions.txt:print_suppressions=0}"
export ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-/usr/lib/llvm-14/bin/llvm-symbolizer}"

# -O1 with line tables only: the usual sanitizer build, quicker to compile
# than -O2 -g, and its reports still name file and line.
configure_sanitizer_build() {
  CC=clang CXX=clang++ cmake -S . -B "$sanitize_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DVANTEL_WERROR=ON -DVANTEL_SANITIZE=address,undefined -DVANTEL_BUILD_FUZZERS=ON \
    -DVANTEL_BUILD_BENCHMARKS=OFF >/dev/null
}
