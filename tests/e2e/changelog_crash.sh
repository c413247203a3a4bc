#!/usr/bin/env bash
# The real program killed (SIGKILL) without its close loses no expense that
# was entered through its dialog: the next start puts the changes back, says
# so ("Информация"), saves the book, and every balance still agrees with the
# journals. Then a loop of kills at random moments of the entry: every
# expense whose dialog had closed is in the book after the next start.
#
# A trial (one kill) takes about four seconds: the hundred and five of the
# suite about seven minutes. A shorter run: pass a count, or set
# VELMORA_CHANGELOG_TRIALS.
# Usage: changelog_crash.sh BUILD/bin [TRIALS]
set -euo pipefail
bin="$(cd "$1" && pwd)"
build="$(cd "$bin/.." && pwd)"
bench="$build/bench/velmora-bench"
trials="${2:-${VELMORA_CHANGELOG_TRIALS:-105}}"
[ -x "$bench" ] || { echo "SKIP: $bench is not built"; exit 0; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$bench" generate "$work" --expenses 300 --incomes 30 > /dev/null
rm -f "$work/base/sovet.adb"
cp "$bin/velmora" "$work/"
touch "$work/velmora.started"
"$bench" balances "$work" > "$work/start.txt" || { echo "FAIL: the generated book does not load"; exit 1; }
grep '^opening' "$work/start.txt" > "$work/opening.txt"

export WORK="$work" BENCH="$bench" TRIALS="$trials" \
  TITLE="Вельмора - учет личных финансов" DIALOG="Расходы (добавление)"
bash -c '
  set -euo pipefail
  xserver=""
  trap "[ -z \"\$xserver\" ] || kill \"\$xserver\" 2> /dev/null || true" EXIT
  # A display of our own (Xvfb picks a free number and tells it; no reset
  # when the last client goes, or the next start could not connect),
  # started again should it go away: a lost display is not the program'"'"'s fault.
  startX() {
    [ -z "$xserver" ] || kill "$xserver" 2> /dev/null || true
    rm -f "$WORK/display"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3> "$WORK/display" > /dev/null 2>&1 &
    xserver=$!
    for _ in $(seq 1 200); do grep -q "^[0-9][0-9]*$" "$WORK/display" 2> /dev/null && break; sleep 0.05; done
    export DISPLAY=":$(head -1 "$WORK/display")"
    sleep 0.2
    kill -0 "$xserver" 2> /dev/null && xwininfo -root > /dev/null 2>&1
  }
  displayUp() { xwininfo -root > /dev/null 2>&1; }
  pid=""
  fail() {
    [ -z "$pid" ] || kill -KILL "$pid" 2> /dev/null || true
    displayUp || exit 3 # the trial is run again on a new display
    echo "FAIL (trial ${trial:-0}): $*" >&2
    tail -5 "$WORK/program.log" >&2 || true
    exit 1
  }
  # "+X+Y" of a window with this exact title, empty while there is none.
  where() { xwininfo -root -tree | grep -F "\"$1\":" | grep -o "[0-9]*x[0-9]*+[0-9]*+[0-9]*" | head -1 | cut -d+ -f2- || true; }
  # Reminders due at start open a box each, possibly after the first click;
  # so may the message of restored changes when it was not waited for.
  answerBoxes() {
    local w
    for _ in $(seq 1 50); do
      w=$(xdotool search --onlyvisible --name "^(Напоминание|Информация)\$" 2> /dev/null | head -1) || true
      [ -n "$w" ] || return 0
      xdotool windowfocus "$w" 2> /dev/null || true # a box that came up behind has no focus
      xdotool key Return; sleep 0.2
    done
  }
  waitFor() {
    for _ in $(seq 1 "${2:-300}"); do
      [ -n "$(where "$1")" ] && return 0
      answerBoxes; sleep 0.05
    done
    return 1
  }
  waitGone() { for _ in $(seq 1 "${2:-200}"); do [ -z "$(where "$1")" ] && return 0; sleep 0.05; done; return 1; }
  field() { grep "^$1 " "$2" | cut -d" " -f2; }

  # Starts the program; with 1 the start must say it put changes back (the
  # box is closed), with 2 it may. Leaves the main window at x, y.
  startProgram() {
    "$WORK/velmora" >> "$WORK/program.log" 2>&1 &
    pid=$!
    echo "$pid" > "$WORK/pid"
    waitFor "$TITLE" || fail "no main window"
    if [ "$1" = 1 ]; then
      for _ in $(seq 1 300); do [ -n "$(where "Информация")" ] && break; sleep 0.05; done
      [ -n "$(where "Информация")" ] || fail "the start did not say it restored changes"
      for _ in $(seq 1 20); do answerBoxes; waitGone "Информация" 10 && break; done
      [ -z "$(where "Информация")" ] || fail "the message did not close"
    fi
    xy=$(where "$TITLE"); x=${xy%+*}; y=${xy#*+}
  }
  openDialog() {
    for attempt in 1 2 3 4 5; do # a click before the window takes input is lost
      answerBoxes
      # Overdue credits at start may have switched to their page.
      xdotool mousemove $((x + 65)) $((y + 40)) click 1 # "Расходы"
      sleep 0.1
      xdotool mousemove $((x + 184)) $((y + 52)) click 1 # "Добавить"
      waitFor "$DIALOG" 100 && return 0
    done
    fail "the expense dialog did not open"
  }
  # Types an amount and confirms; returns once the dialog has closed.
  confirmAmount() {
    local dx dy xy2
    xy2=$(where "$DIALOG"); dx=${xy2%+*}; dy=${xy2#*+}
    for attempt in 1 2 3 4; do
      answerBoxes
      xdotool mousemove $((dx + 467)) $((dy + 509)) click 1 # "Сумма"
      xdotool type "$1"
      xdotool key Return
      waitGone "$DIALOG" 60 && return 0
      if [ -n "$(where "Ошибка")" ]; then xdotool key Return; waitGone "Ошибка" || fail "a message did not close"; fi
    done
    fail "the expense dialog did not close"
  }
  killProgram() { kill -KILL "$pid" 2> /dev/null || true; wait "$pid" 2> /dev/null || true; pid=""; }
  checkBook() { # the expenses the book on disk must hold: at least $1, at most $2
    "$BENCH" balances "$WORK" > "$WORK/now.txt" 2>&1 || fail "the book does not load: $(cat "$WORK/now.txt")"
    grep "^opening" "$WORK/now.txt" | cmp -s - "$WORK/opening.txt" ||
      fail "balances do not agree with the journals: $(grep "^opening" "$WORK/now.txt" | diff - "$WORK/opening.txt" | head -5)"
    now=$(field expenses "$WORK/now.txt")
    [ "$now" -ge "$1" ] && [ "$now" -le "$2" ] || fail "$now expenses on disk, expected $1 to $2"
  }
  # What the trials know, kept in a file so that a trial run again after a
  # lost display goes on from it: expenses confirmed, whether one more may
  # have been posted, whether the next start must say it restored changes.
  save() { echo "$confirmed $maybe $restored $entered" > "$WORK/state"; }

  startX || { echo "FAIL: no display"; exit 1; }

  # Three entries, then a kill: the next start restores all of them.
  expenses=$(field expenses "$WORK/start.txt")
  startProgram 0
  for amount in 111 222 333; do openDialog; confirmAmount "$amount"; done
  sleep 0.3 # the records of the last entry are written when its step returns
  killProgram
  checkBook "$expenses" "$expenses" # nothing was saved: only the log has them
  startProgram 1
  checkBook $((expenses + 3)) $((expenses + 3)) # the start saved the book
  kill -TERM "$pid"; wait "$pid" 2> /dev/null || true; pid=""
  checkBook $((expenses + 3)) $((expenses + 3))
  echo "three entries killed and restored"

  # Kills at random moments of the entry.
  confirmed=$((expenses + 3)) maybe=0 restored=0 entered=0
  save
  kills=0 redone=0 started=$(date +%s)
  trial=0
  while [ "$trial" -lt "$TRIALS" ]; do
    trial=$((trial + 1))
    displayUp || startX || { echo "FAIL: no display"; exit 1; }
    rc=0
    (
      read -r confirmed maybe restored entered < "$WORK/state"
      startProgram "$restored"
      checkBook "$confirmed" $((confirmed + maybe))
      confirmed=$now maybe=0 restored=2
      save
      for i in $(seq 1 $((RANDOM % 3))); do
        maybe=1; save
        openDialog; confirmAmount "$((trial % 89 + i))"
        confirmed=$((confirmed + 1)) maybe=0 restored=1 entered=$((entered + 1)); save
      done
      # The kill comes while the next entry is typed or confirmed: posted
      # or not, either may be found.
      maybe=1; save
      openDialog
      case $((RANDOM % 3)) in
        0) sleep "0.$(printf "%03d" $((RANDOM % 300)))";;
        1) xy2=$(where "$DIALOG"); xdotool mousemove $((${xy2%+*} + 467)) $((${xy2#*+} + 509)) click 1 type 7;;
        2) xy2=$(where "$DIALOG"); xdotool mousemove $((${xy2%+*} + 467)) $((${xy2#*+} + 509)) click 1 type 9 key Return
           sleep "0.$(printf "%03d" $((RANDOM % 200)))";;
      esac
      killProgram
    ) || rc=$?
    if [ "$rc" -eq 3 ]; then
      # The display went away and took the program with it: one more kill
      # at a random moment; the trial is run again.
      kill -KILL "$(cat "$WORK/pid")" 2> /dev/null || true
      read -r confirmed maybe restored entered < "$WORK/state"
      maybe=1 restored=2; save
      redone=$((redone + 1)) trial=$((trial - 1))
      echo "display lost; trial $((trial + 1)) run again"
      [ "$redone" -lt 20 ] || { echo "FAIL: the display keeps going away"; exit 1; }
      continue
    fi
    [ "$rc" -eq 0 ] || exit "$rc"
    kills=$((kills + 1))
  done
  read -r confirmed maybe restored entered < "$WORK/state"
  startProgram "$restored"
  checkBook "$confirmed" $((confirmed + maybe))
  kill -TERM "$pid"; wait "$pid" 2> /dev/null || true; pid=""
  echo "trials $TRIALS, SIGKILLs $kills, confirmed entries $entered, lost 0, trials run again after a lost display $redone, in $(( $(date +%s) - started )) s"
'
echo "ok"
