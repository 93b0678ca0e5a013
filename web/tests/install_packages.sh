#!/usr/bin/env bash
# Installs the page tests' npm packages, the drivers of the three engines, from the lock file
# into the build folder that web/tests/packages.mjs names, unless that install is as new as the
# lock file. A package whose engines do not admit this node fails the install.
# Usage: web/tests/install_packages.sh, from anywhere.
set -euo pipefail
cd "$(dirname "$0")/../.."
folder=$(node web/tests/packages.mjs)
mkdir -p "$folder"
for file in package.json package-lock.json; do
  cmp -s "web/$file" "$folder/$file" || cp "web/$file" "$folder/$file"
done
[[ ! $folder/node_modules/.package-lock.json -nt $folder/package-lock.json ]] || exit 0
npm ci --prefix "$folder" --engine-strict --no-audit --no-fund
