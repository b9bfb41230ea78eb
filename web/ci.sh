#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CI for the browser build, on a fresh Debian 12 machine: installs what it needs (Debian's
# emscripten, dpkg-dev for the SDL family's sources, chromium, Debian's nodejs and npm, and
# the test's npm packages from web/test/package-lock.json), builds the page with web.sh and
# runs the browser test in headless Chromium. The SDL family is built once per machine (a
# few minutes) and cached. The test's playwright-core is one that runs on Debian 12's
# Node.js 18.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
# web.sh's packages too, so a user who is not root gets one apt-get line for all of them.
packages=("${NUMBERS_BUILD_PACKAGES[@]}" "${NUMBERS_WEB_PACKAGES[@]}" "${NUMBERS_WEB_TEST_PACKAGES[@]}")
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    packages+=(nodejs npm)
fi
numbers_need_packages "${packages[@]}"
./web.sh
(cd web/test && npm ci --no-audit --no-fund --loglevel=error)
# Chromium's sound client keeps a runtime folder: without XDG_RUNTIME_DIR it makes one in /tmp
# and leaves it there. The test gets one of its own, removed when it ends.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR="$runtime" node --test web/test/browser_test.mjs
