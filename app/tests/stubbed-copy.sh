# What the tests of the repository's own scripts share (run-script.sh, warning-switch.sh);
# they source this file. A script runs from a copy of it in a scratch folder, where installing
# does nothing and the tools it calls are stand-ins that note each call, so the test needs no
# build and no package of its own.
#
# stubbed_copy: the work folder $work, removed when the script ends; the copy's folder $repo,
#   whose tools/setup/packages.sh installs nothing; $work/stubs, for the stand-ins, to put
#   first on PATH.
# stub LOG TOOL...: a stand-in for each TOOL in $work/stubs that adds the line
#   "FOLDER: TOOL ARGUMENTS" to LOG at every call (FOLDER: where it was called from).
# fail MESSAGE: says "SCRIPT: MESSAGE" (SCRIPT is the test's name without .sh) and exits 1.

stubbed_copy() {
  work=$(mktemp -d "/tmp/lumo-$(basename "$0" .sh)-XXXXXX")
  trap 'rm -rf "$work"' EXIT
  repo=$work/repo
  mkdir -p "$repo/tools/setup" "$work/stubs"
  cat >"$repo/tools/setup/packages.sh" <<'STUB'
lumo_install_packages() { :; }
lumo_ensure_test_locale() { :; }
lumo_test_packages=()
STUB
}

stub() {
  local log=$1 tool
  shift
  for tool in "$@"; do
    printf '#!/usr/bin/env bash\necho "$PWD: %s $*" >>"%s"\n' "$tool" "$log" >"$work/stubs/$tool"
    chmod +x "$work/stubs/$tool"
  done
}

fail() { echo "$(basename "$0" .sh): $*"; exit 1; }
