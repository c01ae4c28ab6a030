#!/usr/bin/env bash
# run-differential.sh <FormatTable.cs> <work dir> <difftest binary>: builds the reference table with
# Mono, then checks our formatter against it.
set -euo pipefail
source="$1" work="$2" difftest="$3"
for tool in mcs mono; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is missing: run scripts/install-deps.sh (it installs mono-runtime and mono-mcs)" >&2
    exit 1
  fi
done
mkdir -p "$work"
# Both runtimes turn zoned texts into the local time of the same zone, one well away from UTC.
export TZ=America/Asuncion
mcs -nologo -out:"$work/FormatTable.exe" "$source"
mono "$work/FormatTable.exe" "$work/reference.tsv"
exec "$difftest" "$work/reference.tsv"
