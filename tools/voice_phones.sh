#!/bin/bash
# SPDX-License-Identifier: MIT
# Prints what a language's voices say for each line of its phrase table, as phonemes with
# stress marks, to check number words and respellings: tools/voice_phones.sh LANG [female|male]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
lang="$1"; who="${2:-female}"
synth_tmp="$(mktemp -d)"; trap 'rm -rf "$synth_tmp"' EXIT
. "$here/voices/synth_lib.sh"
. "$here/voices/$lang/recipe.sh"
while IFS=$'\t' read -r path voice text; do
  [[ -z "$path" || "$path" == \#* ]] && continue
  [[ "$path" == voices/* && "$path" != voices/$who/* ]] && continue
  printf '%-28s %-28s %s\n' "$path" "$text" "$(phones_$voice "$text")"
done < "$here/voices/$lang/phrases.tsv"
