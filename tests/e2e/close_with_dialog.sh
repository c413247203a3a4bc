#!/usr/bin/env bash
# The real program ended from outside (SIGTERM, as at the end of the desktop
# session) while the expense dialog of an add is open: the dialog is
# cancelled as "Отказ" would, so the placeholder record is not saved, every
# balance stays as it was, and the normal close still writes the book.
set -euo pipefail
bin="$(cd "$1" && pwd)"
build="$(cd "$bin/.." && pwd)"
mkbook="$build/tools/velmora-mkbook"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$bin/velmora" "$work/"
cp -r "$bin/help" "$work/help"
cp -r "$build/sample-base" "$work/base"

fail() { echo "FAIL: $*" >&2; exit 1; }
journal() { sqlite3 "$work/base/outlist.adb" "select Code, CountPoint, Summ from records order by Code"; }
balances() { sqlite3 "$work/base/counts.adb" "select Code, Sum from records order by Code"; }

export WORK="$work"
# One run ended by SIGTERM; $1 = "add" opens the add dialog first.
cat > "$work/run.sh" <<'RUN'
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
shown() { xwininfo -root -tree | grep -c -F "\"$1\"" || true; }
"$WORK/velmora" > "$WORK/run.log" 2>&1 &
pid=$!
for _ in $(seq 1 150); do
  [ "$(shown "Вельмора - учет личных финансов")" -ge 1 ] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended at start: $(cat "$WORK/run.log")"
  sleep 0.1
done
[ "$(shown "Вельмора - учет личных финансов")" -eq 1 ] || fail "the main window did not appear"
sleep 1 # the deferred start
# Reminders and the tip of the day open over the page at start: Esc each.
others() { xwininfo -root -tree | grep -F "(\"velmora\"" | grep -v -F "\"Вельмора - учет личных финансов\"" | grep -c . || true; }
for _ in 1 2 3 4 5; do
  [ "$(others)" -eq 0 ] && break
  xdotool key Escape
  sleep 0.5
done
if [ "$1" = add ]; then
  win=$(xdotool search --name "^Вельмора - учет личных финансов$" | head -1)
  # "Добавить", the first button of the expense page's command bar.
  xdotool mousemove --window "$win" 185 52 click 1
  for _ in $(seq 1 100); do
    [ "$(shown "Расходы (добавление)")" -ge 1 ] && break
    sleep 0.1
  done
  [ "$(shown "Расходы (добавление)")" -eq 1 ] || fail "the add dialog did not open"
  # Typed but not chosen: the amount must not reach the journal.
  xdotool type --delay 50 "777"
  sleep 0.5
fi
kill -TERM "$pid"
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "SIGTERM did not end the program"
wait "$pid" || fail "the program ended with code $?"
RUN

# The first run re-dates the sample and writes the book.
"$(dirname "$0")/support/with-display" -s "-screen 0 1280x800x24" bash "$work/run.sh" none
journal_before="$(journal)"
balances_before="$(balances)"
rm -f "$work/base/nac.adb"

"$(dirname "$0")/support/with-display" -s "-screen 0 1280x800x24" bash "$work/run.sh" add

[ -f "$work/base/nac.adb" ] || fail "the close did not write the book"
"$mkbook" --check "$work/base" || fail "the book written at the close does not load"
nulls=$(sqlite3 "$work/base/outlist.adb" "select count(*) from records where Summ is null")
[ "$nulls" -eq 0 ] || fail "an expense without an amount was saved"
[ "$(journal)" = "$journal_before" ] || fail "the expense journal changed: $(diff <(echo "$journal_before") <(journal))"
[ "$(balances)" = "$balances_before" ] || fail "a balance changed: $(diff <(echo "$balances_before") <(balances))"
echo "ok"
