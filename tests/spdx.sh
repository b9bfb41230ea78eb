#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every tracked source file carries the licence line (scripts/spdx.py --check), and the
# tool that adds it puts it in the right place: a scratch repository with one file of each
# kind, before and after the fix.
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
tool="$root/scripts/spdx.py"
bad=0
report() { echo "spdx test: $*"; bad=1; }

python3 "$tool" --check --root "$root" || report "tracked files lack the licence line (run scripts/spdx.py)"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" && git init -q . || exit 1
mkdir -p src web/include .ci
printf 'int main() {}\n' >src/main.cpp
printf '#pragma once\n' >src/a.h
printf '#!/bin/sh\necho hi\n' >run.sh
printf '"""Doc."""\n' >lib.py
printf '#!/usr/bin/env node\nconsole.log(1);\n' >web/t.mjs
printf '#pragma once\n' >web/include/coroutine
printf '#!/usr/bin/env bash\ntrue\n' >.ci/run
printf '// SPDX-License-Identifier: GPL-2.0-only\nint x;\n' >src/other.cpp
printf '// SPDX-License-Identifier: MIT\nint y;\n' >src/done.cpp
printf 'no licence line needed\n' >notes.txt
git add -A

out="$(python3 "$tool" --check --root . 2>&1)" && report "--check passed on files that lack the line"
for f in src/main.cpp src/a.h run.sh lib.py web/t.mjs web/include/coroutine .ci/run src/other.cpp; do
    grep -q "spdx: $f " <<<"$out" || report "--check did not name $f: $out"
done
for f in src/done.cpp notes.txt; do
    grep -q "spdx: $f " <<<"$out" && report "--check named $f, which needs nothing"
done

python3 "$tool" --root . >/dev/null 2>&1
python3 "$tool" --root . >/dev/null 2>&1  # a second run changes nothing
# file | the expected first lines
while IFS='|' read -r f want; do
    got="$(head -n "$(awk -F'\\\\n' '{print NF}' <<<"$want")" "$f" | sed ':a;N;$!ba;s/\n/\\n/g')"
    [ "$got" = "$want" ] || report "$f starts with \"$got\", not \"$want\""
done <<'TABLE'
src/main.cpp|// SPDX-License-Identifier: MIT\nint main() {}
src/a.h|// SPDX-License-Identifier: MIT\n#pragma once
run.sh|#!/bin/sh\n# SPDX-License-Identifier: MIT\necho hi
lib.py|# SPDX-License-Identifier: MIT\n"""Doc."""
web/t.mjs|#!/usr/bin/env node\n// SPDX-License-Identifier: MIT\nconsole.log(1);
web/include/coroutine|// SPDX-License-Identifier: MIT\n#pragma once
.ci/run|#!/usr/bin/env bash\n# SPDX-License-Identifier: MIT\ntrue
src/other.cpp|// SPDX-License-Identifier: GPL-2.0-only\nint x;
src/done.cpp|// SPDX-License-Identifier: MIT\nint y;
notes.txt|no licence line needed
TABLE
out="$(python3 "$tool" --check --root . 2>&1)"
[ "$out" = "spdx: src/other.cpp carries a licence line other than ours, or in another place" ] ||
    report "after the fix, --check says: $out"
exit $bad
