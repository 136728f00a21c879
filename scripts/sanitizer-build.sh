# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts/sanitize and scripts/fuzz from the project's folder: the
# sanitizer builds they use, and the fuzz targets those hold.
fuzz_targets=(load_graphic eps_preview export_pipeline)

# Reports go to stderr with a stack; the first one ends the program. Leaks
# of the libraries we call, not ours to mend, are listed in the suppressions.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_stack_use_after_return=1:check_initialization_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan-suppressions.txt:print_suppressions=0}"
export ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-/usr/lib/llvm-14/bin/llvm-symbolizer}"

# configure_sanitizer_build FOLDER OPTIMISATION: clang with ASan, UBSan and
# the fuzz targets, line tables only (reports still name file and line).
# scripts/sanitize builds at -O0, which compiles in less than half the time
# of -O1 and keeps the CI run short; scripts/fuzz builds at -O1 in a folder
# of its own, for two to three times the executions a second.
configure_sanitizer_build() {
  CC=clang CXX=clang++ cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$2 -gline-tables-only -DNDEBUG" \
    -DVANTEL_WERROR=ON -DVANTEL_SANITIZE=address,undefined -DVANTEL_BUILD_FUZZERS=ON \
    -DVANTEL_BUILD_BENCHMARKS=OFF >/dev/null
}
