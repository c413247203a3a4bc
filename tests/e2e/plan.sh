#!/usr/bin/env bash
# The plans page in the real program under Xvfb, on a copy of the sample
# book: entering the page computes the facts, "Заполнить все" adds a line
# for every expense category, a plan sum typed into the grid and "Обновить"
# recompute the difference; after the close the plan file holds the lines
# of the month with the facts the expense journal file gives.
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

export WORK="$work" TITLE="$title" SHOTS="${VELMORA_E2E_SHOTS:-}"
"$(dirname "$0")/support/with-display" -s "-screen 0 1280x800x24" bash -c '
  set -euo pipefail
  fail() { echo "FAIL: $*" >&2; exit 1; }
  shot() { [ -z "$SHOTS" ] || import -window root "$SHOTS/plan-$1.png"; }

  "$WORK/velmora" > "$WORK/run.log" 2>&1 &
  pid=$!
  win=""
  for _ in $(seq 1 100); do
    win=$(xdotool search --name "^$TITLE\$" 2>/dev/null | head -1 || true)
    [ -n "$win" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended at start: $(cat "$WORK/run.log")"
    sleep 0.1
  done
  [ -n "$win" ] || fail "the main window did not appear"
  sleep 1 # the deferred start
  for _ in 1 2 3; do # reminders due today open a box each at start
    if xdotool search --onlyvisible --name "^Напоминание\$" > /dev/null 2>&1; then
      xdotool key Return; sleep 0.3
    fi
  done
  # Positions inside the window at its default size (1000 x 680 and the status line).
  click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.4; }

  click 64 575   # section "Планы": the facts of this month are computed
  shot 1
  click 934 201  # "Заполнить все" beside the expense plan
  shot 2
  # The plan sum of the first line, typed into the grid.
  xdotool mousemove --window "$win" 460 118 click --repeat 2 --delay 80 1
  sleep 0.4
  xdotool key ctrl+a
  xdotool type --delay 40 "12345"
  xdotool key Return
  sleep 0.4
  click 645 44   # "Обновить" at the top
  shot 3

  kill -TERM "$pid"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "SIGTERM did not end the program"
  wait "$pid" || fail "the program ended with code $?"
'

"$mkbook" --check "$work/base" || fail "the book written at the close does not load"
grep -q "^pPlanRash.Height=" "$work/velmora.ini" || fail "velmora.ini holds no plan layout"

# The plan of this month against the expense journal, from the files.
python3 - "$work/base" "$build/sample-base" "$(date +%Y)" "$(date +%-m)" <<'EOF'
import sqlite3, sys
from decimal import Decimal, ROUND_HALF_EVEN

base, sample, year, month = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
def rows(name, sql, folder=base):
    with sqlite3.connect(f"file:{folder}/{name}?mode=ro", uri=True) as db:
        return db.execute(sql).fetchall()
def fail(message):
    sys.exit(f"FAIL: {message}")

scale = Decimal(10000)
rates = {code: (Decimal(k) / scale if k else Decimal(1))
         for code, k in rows("counts.adb", "select Code, Kurs from records")}
facts = {}
for cat, account, summ in rows("outlist.adb", "select CatPont, CountPoint, Summ from records "
                               f"where Month={month} and Year={year} and Summ is not null"):
    facts[cat] = facts.get(cat, Decimal(0)) + Decimal(summ) / scale * rates.get(account, Decimal(1))
categories = sorted(c for (c,) in rows("cat.adb", "select Code from records"))
lines = rows("planrash.adb", "select CatPont, SummPlan, SummFact, Itog from records "
             f"where Month={month} and Year={year} order by Code")

if sorted(l[0] for l in lines) != categories:
    fail(f"the month's lines name {[l[0] for l in lines]}, the categories are {categories}")
plans = {}
for cat, plan, fact, itog in lines:
    if fact is None or itog is None:
        fail(f"category {cat} has no fact")
    exact = facts.get(cat, Decimal(0))
    want_fact = exact.quantize(Decimal(1), rounding=ROUND_HALF_EVEN)
    want_itog = (Decimal(plan) / scale - exact).quantize(Decimal(1), rounding=ROUND_HALF_EVEN)
    if Decimal(fact) / scale != want_fact or Decimal(itog) / scale != want_itog:
        fail(f"category {cat}: fact {fact}, difference {itog}; the journal gives {want_fact}, {want_itog}")
    plans[cat] = Decimal(plan) / scale
if plans[lines[0][0]] != 12345:
    fail(f"the typed plan sum is {plans[lines[0][0]]}")
planned = {c for (c,) in rows("planrash.adb", "select CatPont from records", sample)}
added = [c for c in categories if c not in planned]
if not added or any(plans[c] != 1000 for c in added):
    fail(f"the added lines plan {[plans[c] for c in added]}")
EOF
echo "ok"
