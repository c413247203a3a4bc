#!/usr/bin/env bash
# The real program in a copy of its program folder under Xvfb: it starts on
# the sample book, a second copy ends at once without a window, and SIGTERM
# closes it the normal way, so that every table is written and loads again.
set -euo pipefail
bin="$(cd "$1" && pwd)"
build="$(cd "$bin/.." && pwd)"
mkbook="$build/tools/velmora-mkbook"
title="Вельмора - учет личных финансов"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$bin/velmora" "$work/"
cp -r "$bin/help" "$work/help"
cp -r "$build/sample-base" "$work/base"

fail() { echo "FAIL: $*" >&2; exit 1; }

export WORK="$work" TITLE="$title"
"$(dirname "$0")/support/with-display" -s "-screen 0 1280x800x24" bash -c '
  set -euo pipefail
  fail() { echo "FAIL: $*" >&2; exit 1; }
  windows() { xwininfo -root -tree | grep -c -F "\"$TITLE\"" || true; }

  "$WORK/velmora" > "$WORK/first.log" 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do
    [ "$(windows)" -ge 1 ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended at start: $(cat "$WORK/first.log")"
    sleep 0.1
  done
  [ "$(windows)" -eq 1 ] || fail "the main window did not appear"
  sleep 1 # the deferred start

  start=$(date +%s%N)
  timeout 20 "$WORK/velmora" > "$WORK/second.log" 2>&1 || fail "the second copy failed or hung ($?)"
  took=$(( ($(date +%s%N) - start) / 1000000 ))
  [ "$took" -lt 5000 ] || fail "the second copy took ${took} ms"
  [ ! -s "$WORK/second.log" ] || fail "the second copy said: $(cat "$WORK/second.log")"
  [ "$(windows)" -eq 1 ] || fail "a second window appeared"

  kill -TERM "$pid"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "SIGTERM did not end the program"
  wait "$pid" || fail "the program ended with code $?"
'

for t in cat uncat indata users counts inlist outlist credit crlist dolg show sets planrash plandohod; do
  [ -s "$work/base/$t.adb" ] || fail "base/$t.adb is missing after the close"
done
[ -f "$work/base/nac.adb" ] || fail "nac.adb was not written at the close"
[ -f "$work/velmora.started" ] || fail "the first-start marker is missing"
"$mkbook" --check "$work/base" || fail "the book written at the close does not load"
# The first start moved the sample journals to today, and the close kept that.
if cmp -s "$work/base/outlist.adb" "$build/sample-base/outlist.adb"; then
  fail "the re-dated expense journal was not written"
fi
echo "ok"
