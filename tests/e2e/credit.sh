#!/usr/bin/env bash
# The credits page in the real program under Xvfb: the reminders due this
# month are shown at start; a credit with a first payment is entered through
# the obligation dialog and its first payment through the payment dialog
# (not booked as an expense); after the close the table files hold both,
# and the reminder remembers the month it was shown in.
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
# The tip of the day would open over the window this scenario drives.
rm -f "$work/base/sovet.adb"

fail() { echo "FAIL: $*" >&2; exit 1; }

# The reminders of the sample whose day of the month has come are shown at start.
due=$(python3 - "$work/base/show.adb" <<'PY'
import sqlite3, sys, datetime
rows = sqlite3.connect(sys.argv[1]).execute('SELECT "DayOfMonth" FROM records WHERE "Active" = 1')
print(sum(1 for (day,) in rows if datetime.date.today().day >= day))
PY
)

export WORK="$work" TITLE="$title" DUE="$due"
"$(dirname "$0")/support/with-display" -s "-screen 0 1280x800x24" bash -c '
  set -euo pipefail
  fail() { echo "FAIL: $*" >&2; exit 1; }
  # Waits until a window with exactly this title is shown (or is gone: "gone").
  wait_window() {
    for _ in $(seq 1 100); do
      if xdotool search --onlyvisible --name "^$1\$" > /dev/null 2>&1; then
        [ "${2:-}" = gone ] || return 0
      else
        [ "${2:-}" = gone ] && return 0
      fi
      sleep 0.1
    done
    return 1
  }
  # Clicks at a point of the main window (its own coordinates).
  click() {
    local win; win=$(xdotool search --onlyvisible --name "^$TITLE\$" | head -1)
    xdotool mousemove --window "$win" "$1" "$2" click 1
  }

  "$WORK/velmora" > "$WORK/run.log" 2>&1 &
  pid=$!
  wait_window "$TITLE" || fail "the main window did not appear"

  # The reminders due, one box each.
  for n in $(seq 1 "$DUE"); do
    wait_window "Напоминание" || fail "reminder box $n was not shown"
    xdotool key Return
    sleep 0.3
  done
  sleep 0.5
  # A tip of the day may follow; Esc closes it.
  if xdotool search --onlyvisible --name "Совет" > /dev/null 2>&1; then xdotool key Escape; fi

  click 65 170 # section "Долги"
  sleep 0.5
  click 289 109 # "+" of the obligations
  wait_window "Кредит/долг \\(добавление\\)" || fail "the obligation dialog did not open"
  xdotool type "Televizor"
  xdotool key Tab; xdotool type "1000"
  xdotool key Tab; xdotool type "5000"
  xdotool key Tab; xdotool type "3"
  xdotool key Return
  wait_window "Кредит/долг \\(добавление\\)" gone || fail "the obligation dialog stayed open"

  click 813 109 # "+" of the payments
  wait_window "Погашение кредита" || fail "the payment dialog did not open"
  xdotool key Return
  wait_window "Информация" || fail "the expense question was not asked"
  xdotool key Escape # "Нет"
  wait_window "Информация" gone || fail "the expense question stayed"

  kill -TERM "$pid"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "SIGTERM did not end the program"
  wait "$pid" || fail "the program ended with code $?"
'

"$mkbook" --check "$work/base" || fail "the book written at the close does not load"
python3 - "$work/base" <<'PY' || fail "the table files do not hold the credit and its payment"
import sqlite3, sys, datetime
base = sys.argv[1]
def rows(name, sql):
    return sqlite3.connect(f"{base}/{name}").execute(sql).fetchall()
credit = rows("credit.adb", 'SELECT "Code", "IsCredit", "SumStart", "MonthSum", "MonthCount", '
              '"MonthOut", "Disabled", "UserPoint" FROM records WHERE "Name" = \'Televizor\'')
assert len(credit) == 1, credit
code, is_credit, first, month, left, term, disabled, user = credit[0]
assert is_credit == 1 and first == 1000 * 10000 and month == 5000 * 10000, credit
assert left == 3 and term == 3 and disabled == 0 and user == 1, credit  # a first payment counts no month
pay = rows("crlist.adb", f'SELECT "Sum", "Data" FROM records WHERE "CreditPoint" = {code}')
assert len(pay) == 1 and pay[0][0] == 1000 * 10000, pay
today = datetime.date.today()
assert pay[0][1] == today.toordinal() + 1721425, pay  # the Julian day of today
for day, last in rows("show.adb", 'SELECT "DayOfMonth", "LastMonth" FROM records'):
    assert last == (today.month if today.day >= day else -1), (day, last)
PY
echo "ok"
