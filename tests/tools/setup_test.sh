#!/usr/bin/env bash
# tools/setup when apt cannot install a need: on a PATH without ninja and with a node too old
# for the page's tests, whose apt-get is a stub that fails as apt does, the setup ends with
# status 1 and says in one line what is missing, which package it could not install, for what,
# and apt's reason.
set -euo pipefail
setup=$(cd "$(dirname "$0")/../.." && pwd)/tools/setup
bin=$(mktemp -d "${TMPDIR:-/tmp}/zemparoline-setup-test.XXXXXX")
trap 'rm -rf "$bin"' EXIT

# shellcheck source=tests/support/path_without.sh
source "$(dirname "$0")/../support/path_without.sh"
link_path_without "$bin" apt-get sudo ninja node
# apt-get as it fails in the mode of STUB_APT: a package it does not know, a download that
# fails once the package is found, or lists that cannot be fetched.
cat > "$bin/apt-get" << 'STUB'
#!/usr/bin/env bash
if [[ " $* " == *" update "* ]]; then
  [[ $STUB_APT == lists ]] || exit 0
  echo "E: Failed to fetch http://deb.debian.org/debian/dists/bookworm/InRelease  Could not connect to deb.debian.org:80" >&2
  exit 100
fi
case $STUB_APT in
  # Without lists apt knows no package.
  unknown | lists) echo "E: Unable to locate package ninja-build" >&2 ;;
  download)
    [[ " $* " == *" -s "* ]] && exit 0
    echo "W: Some index files failed to download." >&2
    echo "E: Failed to fetch http://deb.debian.org/debian/pool/main/n/ninja-build/ninja-build_1.11.1-1_amd64.deb  Temporary failure resolving 'deb.debian.org'" >&2
    ;;
esac
exit 100
STUB
printf '#!/bin/sh\nexec "$@"\n' > "$bin/sudo"
printf '#!/bin/sh\necho v16.20.2\n' > "$bin/node"
chmod +x "$bin/apt-get" "$bin/sudo" "$bin/node"

failures=0
# mode|need|what the one line that the setup ends with says
while IFS='|' read -r mode need expected; do
  status=0
  errors=$(STUB_APT=$mode PATH=$bin "$setup" "$need" 2>&1 > /dev/null) || status=$?
  ours=$(grep -c '^tools/setup: missing: ' <<< "$errors" || true)
  if ((status != 1 || ours != 1)) || [[ $(tail -n 1 <<< "$errors") != *"$expected"* ]]; then
    echo "FAILED ($mode, $need): status $status, expected one line with"$'\n'"$expected"
    echo "got:"$'\n'"$errors"
    failures=$((failures + 1))
  fi
done << CASES
unknown|build|tools/setup: missing: Ninja; apt cannot install ninja-build (for Ninja): Unable to locate package ninja-build
download|build|tools/setup: missing: Ninja; apt cannot install ninja-build: Failed to fetch http://deb.debian.org/debian/pool/main/n/ninja-build/ninja-build_1.11.1-1_amd64.deb  Temporary failure resolving 'deb.debian.org'
lists|build|tools/setup: missing: Ninja; apt cannot install ninja-build: Failed to fetch http://deb.debian.org/debian/dists/bookworm/InRelease  Could not connect to deb.debian.org:80
unknown|web|node 18.19 or newer with npm (node v16.20.2 at $bin/node is too old)
CASES
((failures == 0))
