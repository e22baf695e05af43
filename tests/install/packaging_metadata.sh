#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo as software centres and menus read them: both validators
# without a remark (the metainfo also in pedantic mode), a dated release for every CHANGELOG entry with
# the program's version first, and the entry the metainfo launches being the one installed.
# Usage: packaging_metadata.sh SOURCE_DIR METAINFO DESKTOP_ENTRY VERSION
# Exits 77 (skipped) when a validator is not installed (scripts/setup-deps installs both), after the
# checks that need none.
set -euo pipefail
source_dir=$1
metainfo=$2
desktop=$3
version=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo" | head -1)
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "the metainfo file is not named for its id $id"
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $(basename "$desktop")"
[ "$(basename "$desktop")" = "$id.desktop" ] || fail "the desktop entry is not named for the id $id"

mapfile -t versions < <(sed -n 's/^## \([0-9][^ ]*\).*/\1/p' "$source_dir/CHANGELOG.md")
[ ${#versions[@]} -gt 0 ] || fail "CHANGELOG.md has no version heading"
[ "${versions[0]}" = "$version" ] || fail "the newest CHANGELOG entry is ${versions[0]}, the program $version"
mapfile -t releases < <(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo")
[ "${releases[*]}" = "${versions[*]}" ] ||
    fail "the metainfo's releases (${releases[*]}) are not the CHANGELOG's (${versions[*]})"
for v in "${versions[@]}"; do
    grep -q "<release version=\"$v\" date=\"[0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\"/>" "$metainfo" ||
        fail "release $v has no date (the CHANGELOG heading reads ## $v - YYYY-MM-DD)"
done

missing=()
if command -v appstreamcli > /dev/null; then
    out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli: $out"
    [ "$out" = "✔ Validation was successful." ] || fail "appstreamcli has remarks: $out"
else
    missing+=(appstreamcli)
fi
if command -v desktop-file-validate > /dev/null; then
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate has remarks: $out"
else
    missing+=(desktop-file-validate)
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "SKIPPED: ${missing[*]} not installed (scripts/setup-deps installs the packages appstream and desktop-file-utils)"
    exit 77
fi
echo "metainfo and desktop entry valid; releases ${versions[*]}"
