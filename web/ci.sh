#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CI for the browser build, on a fresh Debian 12 machine: installs what it needs (Debian's
# emscripten, dpkg-dev for the SDL family's sources, chromium, and the test's npm packages
# from web/test/package-lock.json), builds the page with web.sh and runs the browser test
# in headless Chromium. The SDL family is built once per machine (a few minutes) and cached.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    numbers_need_packages nodejs npm
fi
if ! node -e 'process.exit(Number(process.versions.node.split(".")[0]) >= 20 ? 0 : 1)'; then
    echo "web/ci.sh: the browser test's playwright-core needs Node.js 20 or newer, not $(node --version)" >&2
    exit 1
fi
numbers_need_packages "${NUMBERS_WEB_TEST_PACKAGES[@]}"
./web.sh
(cd web/test && npm ci --no-audit --no-fund --loglevel=error)
node --test web/test/browser_test.mjs
