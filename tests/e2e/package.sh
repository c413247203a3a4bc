#!/usr/bin/env bash
# The Debian package: built with CPack from this build, checked by lintian,
# desktop-file-validate and appstreamcli, unpacked into a temporary root and
# started from there under Xvfb with a fresh HOME: the first start makes the
# user's data folder with the sample book, and SIGTERM leaves every table
# file there. --folder on a read-only folder is refused and changes nothing.
set -euo pipefail
bin="$(cd "$1" && pwd)"
build="$(cd "$bin/.." && pwd)"
title="Вельмора - учет личных финансов"

work="$(mktemp -d)"
cleanup() {
  mountpoint -q "$work/readonly" 2>/dev/null && umount "$work/readonly"
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/pkg" > "$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
deb="$(ls "$work"/pkg/velmora_*_amd64.deb)"
[ -f "$deb" ] || fail "no package was made"

lintian --no-tag-display-limit "$deb" > "$work/lintian.log" 2>&1 || true
if grep -q '^E:' "$work/lintian.log"; then
  fail "lintian reports errors:
$(grep '^E:' "$work/lintian.log")"
fi

root="$work/root"
dpkg-deb -x "$deb" "$root"
[ -x "$root/usr/bin/velmora" ] || fail "the program is not in /usr/bin"
desktop-file-validate "$root/usr/share/applications/velmora.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.velmora.Velmora.metainfo.xml" \
  > "$work/appstream.log" 2>&1 || fail "metainfo: $(cat "$work/appstream.log")"
for size in 16 24 32 48 64 128 256; do
  [ -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/velmora.png" ] || fail "icon $size"
done
[ -s "$root/usr/share/velmora/help/index.html" ] || fail "help pages"
[ -s "$root/usr/share/velmora/sample-base/outlist.adb" ] || fail "sample book"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "Depends lacks the Qt libraries"

"$root/usr/bin/velmora" --version | grep -q "Вельмора" || fail "--version"
"$root/usr/bin/velmora" --help | grep -q -- "--folder" || fail "--help"
set +e
"$root/usr/bin/velmora" --frobnicate > /dev/null 2> "$work/unknown.log"
status=$?
set -e
[ "$status" -eq 2 ] || fail "an unknown option gave status $status"
grep -q -- "--frobnicate" "$work/unknown.log" || fail "the unknown option is not named"

# The installed root is not the program's folder: make it read-only as an
# installation under /usr is.
chmod -R a-w "$root/usr"
home="$work/home"
mkdir -p "$home"
export HOME="$home" XDG_DATA_HOME="$home/.local/share" ROOT="$root" TITLE="$title" WORK="$work"
"$(dirname "$0")/support/with-display" -s "-screen 0 1280x800x24" bash -c '
  set -euo pipefail
  fail() { echo "FAIL: $*" >&2; exit 1; }
  "$ROOT/usr/bin/velmora" > "$WORK/run.log" 2>&1 &
  pid=$!
  for _ in $(seq 1 150); do
    xwininfo -root -tree | grep -q -F "\"$TITLE\"" && break
    kill -0 "$pid" 2>/dev/null || fail "the installed program ended at start: $(cat "$WORK/run.log")"
    sleep 0.1
  done
  xwininfo -root -tree | grep -q -F "\"$TITLE\"" || fail "no window"
  sleep 1
  kill -TERM "$pid"
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "SIGTERM did not end the program"
  wait "$pid" || fail "the program ended with status $?"
'
data="$home/.local/share/velmora"
for t in cat uncat indata users counts inlist outlist credit crlist dolg show sets planrash plandohod; do
  [ -s "$data/base/$t.adb" ] || fail "$data/base/$t.adb is missing after the close"
done
"$build/tools/velmora-mkbook" --check "$data/base" || fail "the user's book does not load"
[ ! -e "$root/usr/bin/base" ] || fail "the program wrote beside itself"

# --folder on a folder that cannot be written: a message, status 2, nothing made there.
ro="$work/readonly"
mkdir -p "$ro"
if mount -t tmpfs -o size=1m,ro tmpfs "$ro" 2>/dev/null; then
  set +e
  "$root/usr/bin/velmora" --folder "$ro" > /dev/null 2> "$work/ro.log"
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "--folder on a read-only folder gave status $status"
  [ -s "$work/ro.log" ] || fail "--folder on a read-only folder said nothing"
  [ -z "$(ls -A "$ro")" ] || fail "something was written into the read-only folder"
else
  echo "package.sh: no read-only mount here (not root?): the read-only --folder case is skipped"
fi
echo "package.sh: $(basename "$deb") passed"
