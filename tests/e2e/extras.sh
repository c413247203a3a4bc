#!/usr/bin/env bash
# The tip of the day and a backup copy in the real program under Xvfb, on a
# copy of the sample book: the tip window opens at start on the first tip,
# "Далее>>" moves to the second, "Больше не показывать" is ticked and the
# window closed; then "Создать резервную копию сейчас!" on the options page
# makes today's folder under RCopy. The copy loads as a book, and after the
# close the files hold the seen tips and the switched-off tip of the day.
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

export WORK="$work" TITLE="$title" SHOTS="${VELMORA_E2E_SHOTS:-}"
"$(dirname "$0")/support/with-display" -s "-screen 0 1280x800x24" bash -c '
  set -euo pipefail
  fail() { echo "FAIL: $*" >&2; exit 1; }
  shot() { [ -z "$SHOTS" ] || import -window root "$SHOTS/extras-$1.png"; }
  visible() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true; }
  # Answers the reminders due today (they open at start, one box each)
  # until the window named $1 is up; prints its id.
  await() {
    local w=""
    for _ in $(seq 1 100); do
      if [ -n "$(visible Напоминание)" ]; then
        xdotool key Return; sleep 0.3; continue
      fi
      w=$(visible "$1")
      [ -n "$w" ] && break
      kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$WORK/run.log")"
      sleep 0.1
    done
    [ -n "$w" ] || fail "no window \"$1\""
    echo "$w"
  }

  "$WORK/velmora" > "$WORK/run.log" 2>&1 &
  pid=$!
  win=$(await "$TITLE")

  # The tip window, 460 x 300.
  tip=$(await "Информация")
  sleep 0.3
  shot 1
  xdotool mousemove --window "$tip" 324 277 click 1 # "Далее>>"
  sleep 0.3
  xdotool mousemove --window "$tip" 60 277 click 1 # "Больше не показывать"
  sleep 0.3
  shot 2
  xdotool key Escape
  for _ in $(seq 1 50); do [ -z "$(visible Информация)" ] && break; sleep 0.1; done
  [ -z "$(visible Информация)" ] || fail "the tip window did not close"

  # The options page, scrolled to its end, where the backup group is.
  click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.4; }
  click 64 370 # section "Настройки"
  xdotool mousemove --window "$win" 600 400
  for _ in $(seq 1 20); do xdotool click 5; done
  sleep 0.4
  shot 3
  click 272 629 # "Создать резервную копию сейчас!"
  await "Информация" > /dev/null
  shot 4
  xdotool key Return
  sleep 0.3

  kill -TERM "$pid"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "SIGTERM did not end the program"
  wait "$pid" || fail "the program ended with code $?"
'

copy="$work/RCopy/$(date +%Y-%m-%d)"
[ -d "$copy" ] || fail "no copy folder $copy: $(ls -a "$work/RCopy" 2>&1)"
[ -z "$(find "$work/RCopy" -mindepth 1 -maxdepth 1 -name '.*')" ] || fail "a working folder was left in RCopy"
[ -z "$(find "$copy" -name '*.tmp')" ] || fail "the copy holds temporaries"
"$mkbook" --check "$copy" || fail "the copy does not load as a book"
"$mkbook" --check "$work/base" || fail "the book written at the close does not load"

python3 - "$work/base" "$copy" <<'EOF'
import sqlite3, sys

base, copy = sys.argv[1], sys.argv[2]
def rows(folder, name, sql):
    with sqlite3.connect(f"file:{folder}/{name}?mode=ro", uri=True) as db:
        return db.execute(sql).fetchall()
def fail(message):
    sys.exit(f"FAIL: {message}")

# The first tip was left with "Далее>>", the second with the close.
seen = [code for (code, viewed) in rows(base, "sovet.adb", "select Code, Viewed from records order by Code") if viewed]
if seen != [1, 2]:
    fail(f"the tips seen are {seen}, not [1, 2]")
show = rows(base, "sets.adb", "select BooleanValue from records where Name = 'IsSovetShow'")
if show != [(0,)]:
    fail(f"IsSovetShow after the ticked box is {show}")
# The copy was made after the tip window closed, so it holds the marks too,
# and the journals as the start left them.
if rows(copy, "sovet.adb", "select Code from records where Viewed order by Code") != [(1,), (2,)]:
    fail("the copy's tips do not hold the marks written before it")
for table in ("outlist.adb", "inlist.adb", "counts.adb"):
    if rows(copy, table, "select count(*) from records") != rows(base, table, "select count(*) from records"):
        fail(f"{table}: the copy and the book differ in their records")
EOF
echo "ok"
