# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that build and run the test suites: the run gets a
# temporary folder of its own (TMPDIR, which GoogleTest, Qt, the tests'
# folders and the tools they start all take), removed when the script ends,
# whether the tests passed, failed or were stopped. Nothing a test leaves
# behind stays in the system's temporary folder.
test_temp_folder="$(mktemp -d "${TMPDIR:-/tmp}/vantel-test.XXXXXX")"
trap 'rm -rf "$test_temp_folder"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
export TMPDIR="$test_temp_folder"
