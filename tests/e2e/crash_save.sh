#!/usr/bin/env bash
# The real program on a book of 200,000 expenses, killed (SIGKILL) at random
# moments of its close-time save, over and over until KILLS kills have landed:
# every time one expense was added through the window and the program was
# asked to end (SIGTERM), then killed while it saved (a kill that comes after
# the program has ended does not count). After each kill the book must load and be wholly
# the old or wholly the new one: every account's balance less its journals
# stays what it was at the start, and the journal has either the old number
# of expenses or one more. An expense whose save a kill undid is in the change
# log: the next start puts it back (and says so in a box) and saves it.
#
# Usage: crash_save.sh BUILD/bin [KILLS]   (VELMORA_CRASH_KILLS works too)
set -euo pipefail
bin="$(cd "$1" && pwd)"
build="$(cd "$bin/.." && pwd)"
bench="$build/bench/velmora-bench"
kills="${2:-${VELMORA_CRASH_KILLS:-100}}"
[ -x "$bench" ] || { echo "SKIP: $bench is not built"; exit 0; }

work="$(mktemp -d)"
# Reminders off: a start opens no message box over the scripted clicks.
"$bench" generate "$work" --expenses 200000 --incomes 20000 --reminders-off > /dev/null
cp "$bin/velmora" "$work/"
"$bench" balances "$work" > "$work/start.txt" || { echo "FAIL: the generated book does not load"; exit 1; }
grep '^opening' "$work/start.txt" > "$work/opening.txt"

# A display of our own (Xvfb picks a free number), started again should it
# go away during the run (a lost display is not the program's fault; that
# trial is run again).
export WORK="$work" BENCH="$bench" KILLS="$kills" TITLE="Вельмора - учет личных финансов"
xserver=""
startX() {
  : > "$WORK/display.txt"
  Xvfb -displayfd 9 -screen 0 1280x800x24 -nolisten tcp 9> "$WORK/display.txt" > /dev/null 2>&1 &
  xserver=$!
  for _ in $(seq 1 200); do
    n=$(head -1 "$WORK/display.txt")
    if [ -n "$n" ] && xwininfo -root -display ":$n" > /dev/null 2>&1; then
      export DISPLAY=":$n"
      return 0
    fi
    sleep 0.05
  done
  return 1
}
trap '[ -z "$xserver" ] || kill "$xserver" 2> /dev/null; rm -rf "$work"' EXIT
export -f startX
startX || { echo "FAIL: no display"; exit 1; }
bash -c '
  set -euo pipefail
  xserver=""
  trap "[ -z \"\$xserver\" ] || kill \"\$xserver\" 2> /dev/null || true" EXIT
  fail() {
    echo "FAIL (trial ${trial:-0}): $*" >&2
    echo "so far: SIGKILLs ${kills:-0}, old book ${old:-0}, new book ${new:-0}; windows:" >&2
    xwininfo -root -tree | grep -o "\"[^\"]*\": (\"velmora\"" >&2 || true
    exit 1
  }
  # "+X+Y" of a window with this exact title, empty while there is none.
  where() { xwininfo -root -tree | grep -F "\"$1\":" | grep -o "[0-9]*x[0-9]*+[0-9]*+[0-9]*" | head -1 | cut -d+ -f2- || true; }
  waitFor() { for _ in $(seq 1 "${2:-400}"); do [ -n "$(where "$1")" ] && return 0; sleep 0.05; done; return 1; }
  waitGone() { for _ in $(seq 1 200); do [ -z "$(where "$1")" ] && return 0; sleep 0.05; done; return 1; }
  field() { grep "^$1 " "$2" | cut -d" " -f2; }

  expenses=$(field expenses "$WORK/start.txt")
  old=0 new=0 midsave=0 rolled=0 kills=0 lost=0 back=0 saveMs=400
  started=$(date +%s)
  trial=0
  # The first trial ends normally; then trials run until enough kills
  # landed, with a limit should the kills keep coming too late.
  while [ "$trial" -eq 0 ] || [ "$kills" -lt "$KILLS" ]; do
    [ "$trial" -lt $((KILLS * 3 + 1)) ] || fail "only $kills kills landed in $trial trials"
    trial=$((trial + 1))
    xwininfo -root > /dev/null 2>&1 || { startX || fail "no display"; echo "display restarted before trial $trial"; }
    "$WORK/velmora" >> "$WORK/program.log" 2>&1 &
    pid=$!
    if ! waitFor "$TITLE"; then
      if ! kill -0 "$pid" 2> /dev/null && { ! xwininfo -root > /dev/null 2>&1 ||
        tail -5 "$WORK/program.log" | grep -q "platform plugin \"xcb\""; }; then
        # The display went away or refused the program: no fault of the program.
        lost=$((lost + 1))
        [ "$lost" -le 3 ] || fail "the display keeps going away"
        [ -z "$xserver" ] || kill "$xserver" 2> /dev/null || true
        startX || fail "no display"
        trial=$((trial - 1)); continue
      fi
      fail "no window: $(tail -5 "$WORK/program.log")"
    fi
    xy=$(where "$TITLE"); x=${xy%+*}; y=${xy#*+}
    if [ "$back" = 1 ]; then
      # The expense the kill took from the files is in the change log: the
      # start puts it back and says so once its window is up. The box is
      # answered before the first click, which it would otherwise cover.
      for _ in $(seq 1 300); do [ -n "$(where "Информация")" ] && break; sleep 0.05; done
      [ -n "$(where "Информация")" ] || fail "the start did not say it put the expense back"
      for _ in $(seq 1 20); do
        w=$(xdotool search --onlyvisible --name "^Информация\$" 2> /dev/null | head -1) || true
        [ -n "$w" ] || break
        xdotool windowfocus "$w" 2> /dev/null || true
        xdotool key Return; sleep 0.2
      done
      waitGone "Информация" || fail "the message did not close"
    fi
    for attempt in 1 2 3 4 5; do # a click before the window takes input is lost
      # Reminders due today open a box each at the deferred start.
      while xdotool search --onlyvisible --name "^(Напоминание|Информация)\$" > /dev/null 2>&1; do
        xdotool key Return; sleep 0.3
      done
      xdotool mousemove $((x + 184)) $((y + 52)) click 1        # "Добавить"
      waitFor "Расходы (добавление)" 100 && break
      [ "$attempt" -lt 5 ] || fail "the expense dialog did not open"
    done
    xy=$(where "Расходы (добавление)"); x=${xy%+*}; y=${xy#*+}
    # On a busy machine a click can come before the dialog takes it: when
    # the dialog says the amount is missing, its box is closed and the
    # amount typed again.
    for attempt in 1 2 3 4; do
      xdotool mousemove $((x + 467)) $((y + 509)) click 1        # "Сумма"
      xdotool type "$((trial % 97 + 1))"
      xdotool key Return
      waitGone "Расходы (добавление)" && break
      [ "$attempt" -lt 4 ] || fail "the expense dialog did not close"
      if [ -n "$(where "Ошибка")" ]; then
        xdotool key Return
        waitGone "Ошибка" || fail "the dialog'"'"'s message did not close"
      fi
    done

    # The first trial ends normally and times the close; later ones are
    # killed at a random moment within that time.
    t0=$(date +%s%N)
    kill -TERM "$pid"
    if [ "$trial" -gt 1 ]; then
      delay=$(( RANDOM % saveMs ))
      sleep "$(printf "%d.%03d" $((delay / 1000)) $((delay % 1000)))"
      if kill -KILL "$pid" 2> /dev/null; then kills=$((kills + 1)); fi
    fi
    wait "$pid" 2> /dev/null || true
    [ "$trial" -gt 1 ] || saveMs=$(( ($(date +%s%N) - t0) / 1000000 + 1 ))

    # Temporaries of the save; those of the change log (a fresh log being
    # put in place) are removed by the start of the program, not the load.
    temporaries() { find "$WORK/base" -maxdepth 1 -name "*.tmp" ! -name "changes.log.tmp" ! -name "book.id.tmp"; }
    before=$(temporaries | wc -l)
    [ "$before" -eq 0 ] || midsave=$((midsave + 1))
    "$BENCH" balances "$WORK" > "$WORK/now.txt" 2>&1 || fail "the book does not load: $(cat "$WORK/now.txt")"
    grep "^opening" "$WORK/now.txt" | cmp -s - "$WORK/opening.txt" ||
      fail "balances do not agree with the journals: $(grep "^opening" "$WORK/now.txt" | diff - "$WORK/opening.txt" | head -5)"
    [ -z "$(temporaries)" ] || fail "temporaries left after the load: $(temporaries)"
    now=$(field expenses "$WORK/now.txt")
    expenses=$((expenses + back))
    back=0
    if [ "$now" -eq "$expenses" ]; then old=$((old + 1)); [ "$trial" -eq 1 ] || back=1;
    elif [ "$now" -eq $((expenses + 1)) ]; then new=$((new + 1)); [ "$before" -eq 0 ] || rolled=$((rolled + 1));
    else fail "$now expenses after a book of $expenses"; fi
    expenses=$now
  done
  took=$(( $(date +%s) - started ))
  echo "trials $trial, SIGKILLs $kills, killed with a save under way $midsave (finished at the next load $rolled), old book $old, new book $new, in ${took} s; close took ${saveMs} ms"
'
echo "ok"
