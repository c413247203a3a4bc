#!/usr/bin/env bash
# Transfers and the rate update in the real program under Xvfb, on a copy of
# the sample book, with the rates served by a small web server of this test
# on 127.0.0.1: 100 roubles from Иван's cash to Мария's dollar account at 40
# roubles a dollar, then the euro rate set on Иван's salary card. After the
# close the accounts file, the transfer log, lastval.txt and the card's
# choice file say so.
set -euo pipefail
bin="$(cd "$1" && pwd)"
build="$(cd "$bin/.." && pwd)"
mkbook="$build/tools/velmora-mkbook"
here="$(cd "$(dirname "$0")" && pwd)"
title="Вельмора - учет личных финансов"

work="$(mktemp -d)"
server_pid=""
cleanup() {
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$bin/velmora" "$work/"
cp -r "$bin/help" "$work/help"
cp -r "$build/sample-base" "$work/base"
# The tip of the day would open over the window this scenario drives.
rm -f "$work/base/sovet.adb"

fail() { echo "FAIL: $*" >&2; exit 1; }

# The rates server: the bank's document path only, gone after two minutes at most.
timeout 120 python3 - "$here/../transfer/data/daily.xml" "$work/port" <<'EOF' &
import http.server, sys
document, port_file = sys.argv[1], sys.argv[2]
class Rates(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path != "/scripts/XML_daily.asp":
            self.send_error(404)
            return
        body = open(document, "rb").read()
        self.send_response(200)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Rates)
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
import os
os.rename(port_file + ".tmp", port_file)
server.serve_forever()
EOF
server_pid=$!
for _ in $(seq 1 100); do
  [ -s "$work/port" ] && break
  sleep 0.1
done
[ -s "$work/port" ] || fail "the rates server did not start"
printf '[MainForm]\nRateServer=http://127.0.0.1:%s\n' "$(cat "$work/port")" > "$work/velmora.ini"

export WORK="$work" TITLE="$title" SHOTS="${VELMORA_E2E_SHOTS:-}"
"$(dirname "$0")/support/with-display" -s "-screen 0 1280x1024x24" bash -c '
  set -euo pipefail
  fail() { echo "FAIL: $*" >&2; exit 1; }
  shot() { [ -z "$SHOTS" ] || import -window root "$SHOTS/transfer-$1.png"; }
  window() { xdotool search --name "^$1\$" 2>/dev/null | head -1 || true; }
  wait_window() {
    for _ in $(seq 1 100); do
      w=$(window "$1")
      [ -n "$w" ] && { echo "$w"; return 0; }
      sleep 0.1
    done
    return 1
  }
  wait_gone() {
    for _ in $(seq 1 100); do
      [ -z "$(window "$1")" ] && return 0
      sleep 0.1
    done
    return 1
  }

  "$WORK/velmora" > "$WORK/run.log" 2>&1 &
  pid=$!
  win=$(wait_window "$TITLE") || fail "the main window did not appear: $(cat "$WORK/run.log")"
  sleep 1.5 # the deferred start: reminders, the tip of the day
  for _ in 1 2 3; do xdotool key Escape; sleep 0.4; done
  # Positions inside the window at its default size.
  click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.4; }

  click 64 245    # section "Пользователи": Иван and his accounts, the cash first
  click 882 550   # "Перевод между счетами"
  dlg=$(wait_window "Перевод средств") || fail "the transfer dialog did not open"
  sleep 0.5
  # The amount has the focus; the target user and account are two steps back.
  xdotool type --delay 40 "100"
  xdotool key --delay 80 shift+Tab shift+Tab Down Tab Down Tab Tab Tab ctrl+a
  xdotool type --delay 40 "40"
  shot 1
  xdotool key Return
  wait_gone "Перевод средств" || fail "the transfer dialog stayed open"
  shot 2

  click 600 145   # Иван'"'"'s salary card
  click 925 630   # the rate button beside its rate
  wait_window "Обновить курсы валют" > /dev/null || fail "the rate dialog did not open"
  sleep 2         # 100 ms, then the fetch from the local server
  shot 3
  xdotool key Down Return   # the euro, "Выбор"
  wait_gone "Обновить курсы валют" || fail "the rate dialog stayed open"
  shot 4

  kill -TERM "$pid"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "SIGTERM did not end the program"
  wait "$pid" || fail "the program ended with code $?"
'

"$mkbook" --check "$work/base" || fail "the book written at the close does not load"

python3 - "$work" <<'EOF'
import sqlite3, sys
work = sys.argv[1]
def fail(message):
    sys.exit(f"FAIL: {message}")
with sqlite3.connect(f"file:{work}/base/counts.adb?mode=ro", uri=True) as db:
    accounts = {code: (name, s, k) for code, name, s, k in
                db.execute("select Code, Name, Sum, Kurs from records")}
want = {1: ("Наличные", 12350_0000, 1_0000), 2: ("Зарплатная карта", 48300_0000, 100_4500),
        3: ("Наличные", 7800_0000, 1_0000), 4: ("Долларовый счёт", 1252_5000, 91_5000)}
if accounts != want:
    fail(f"the accounts are {accounts}")

log = open(f"{work}/base/countout.txt", "rb").read()
if not log.endswith(b"\r\n") or log.count(b"\r\n") != 5 or log.replace(b"\r\n", b"").count(b"\n"):
    fail(f"the log is not five CR LF lines: {log!r}")
lines = log.decode("utf-8").split("\r\n")
if lines[0] != "" or not lines[1].startswith("Дата/время перевода: ") or \
        lines[2] != "Счет источник: Наличные (12350) [user: 1]" or \
        lines[3] not in ("Счет приемник: Долларовый счёт (1252,5) [user: 2]",
                         "Счет приемник: Долларовый счёт (1252.5) [user: 2]") or \
        lines[4] != "Сумма: 100":
    fail(f"the log says {lines}")

def text_lines(name):
    return open(f"{work}/{name}", "rb").read().decode("utf-8").split("\r\n")
last = text_lines("lastval.txt")
if [l.replace(".", ",") for l in last] != ["92,5058", "100,4500", "117,0210", ""]:
    fail(f"lastval.txt holds {last}")
choice = text_lines("2.txt")
if [l.replace(".", ",") for l in choice] != ["2", "100,4500", ""]:
    fail(f"the card's choice file holds {choice}")
EOF
echo "ok"
