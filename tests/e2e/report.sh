#!/usr/bin/env bash
# The report page in the real program under Xvfb, on a copy of the sample
# book: "По всем пользователям" checked, "Построить" pressed, the text saved
# through its menu "Сохранить как...". After the close the saved text has
# CR LF lines and, but for its creation stamp, is what velmora-cli builds
# from the table files the program wrote; the book still loads.
set -euo pipefail
bin="$(cd "$1" && pwd)"
build="$(cd "$bin/.." && pwd)"
mkbook="$build/tools/velmora-mkbook"
title="Вельмора - учет личных финансов"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$bin/velmora" "$bin/velmora-cli" "$work/"
cp -r "$bin/help" "$work/help"
cp -r "$build/sample-base" "$work/base"

fail() { echo "FAIL: $*" >&2; exit 1; }

export WORK="$work" TITLE="$title" SHOTS="${VELMORA_E2E_SHOTS:-}"
"$(dirname "$0")/support/with-display" -s "-screen 0 1280x800x24" bash -c '
  set -euo pipefail
  fail() { echo "FAIL: $*" >&2; exit 1; }
  shot() { [ -z "$SHOTS" ] || import -window root "$SHOTS/report-$1.png"; }
  window() { xdotool search --name "^$1\$" 2>/dev/null | head -1 || true; }

  "$WORK/velmora" > "$WORK/run.log" 2>&1 &
  pid=$!
  win=""
  for _ in $(seq 1 100); do
    win=$(window "$TITLE")
    [ -n "$win" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended at start: $(cat "$WORK/run.log")"
    sleep 0.1
  done
  [ -n "$win" ] || fail "the main window did not appear"
  sleep 1.5 # the deferred start: reminders, the tip of the day
  for _ in 1 2 3; do xdotool key Escape; sleep 0.4; done
  # Positions inside the window at its default size.
  click() { xdotool mousemove --window "$win" "$1" "$2" click "${3:-1}"; sleep 0.5; }

  click 64 440         # section "Отчеты"
  click 382 80         # "По всем пользователям"
  click 910 52         # "Построить"
  shot 1
  click 253 112        # the page "Текст"
  shot 2
  click 500 300 3      # the text menu
  xdotool key Down Return
  dialog=""
  for _ in $(seq 1 50); do
    dialog=$(window "Сохранить как...")
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || fail "the save dialog did not open"
  sleep 0.5
  xdotool key ctrl+a
  xdotool type --delay 20 "$WORK/rep.txt"
  xdotool key Return
  for _ in $(seq 1 50); do
    [ -s "$WORK/rep.txt" ] && break
    sleep 0.1
  done
  shot 3

  kill -TERM "$pid"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "SIGTERM did not end the program"
  wait "$pid" || fail "the program ended with code $?"
'

[ -s "$work/rep.txt" ] || fail "rep.txt was not written"
"$mkbook" --check "$work/base" || fail "the book written at the close does not load"
"$work/velmora-cli" report "Расходы за текущий месяц" --all --folder "$work" > "$work/cli.txt" ||
  fail "velmora-cli failed"
python3 - "$work/rep.txt" "$work/cli.txt" <<'PY'
import sys
raw = open(sys.argv[1], "rb").read()
cli = open(sys.argv[2], encoding="utf-8").read().split("\n")[:-1]
def fail(message):
    sys.exit(f"FAIL: {message}")
if not raw.endswith(b"\r\n") or raw.count(b"\n") != raw.count(b"\r\n"):
    fail("rep.txt lines do not end with CR LF")
if raw.startswith(b"\xef\xbb\xbf"):
    fail("rep.txt starts with a byte-order mark")
try:
    text = raw.decode("utf-8")
except UnicodeDecodeError:
    text = raw.decode("cp1251")
saved = text.split("\r\n")[:-1]
stamp = "Дата/время создания отчета: "
strip = lambda lines: [l for l in lines if not l.startswith(stamp)]
if "По всем пользователям" not in saved:
    fail("the saved report is not for all users")
if not saved[-1].startswith("ИТОГО: "):
    fail(f"the saved report ends with {saved[-1]!r}")
if strip(saved) != strip(cli):
    fail("the saved text differs from what velmora-cli builds from the files:\n"
         + "\n".join(strip(saved)) + "\n---\n" + "\n".join(strip(cli)))
PY
echo "ok"
