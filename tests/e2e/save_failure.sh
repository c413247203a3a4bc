#!/usr/bin/env bash
# Saves that cannot be written, and locks that cannot be made, in the real
# program on a small disk of its own (a tmpfs; the test skips when it cannot
# mount one):
# - a full disk when the user closes the window: the window stays, a box
#   "Ошибка" says why, the book on disk is unchanged; with space freed the
#   next close saves the new expense;
# - a full disk when the system ends the program: it ends, the reason goes
#   to the standard error stream, the book on disk is unchanged;
# - a read-only data folder when the system ends the program: the reason is
#   also appended to velmora.log in the program folder;
# - a garbage lock file does not stop a start; a program folder where no
#   lock can be made stops it with a box "Ошибка" and the reason.
set -euo pipefail
bin="$(cd "$1" && pwd)"
build="$(cd "$bin/.." && pwd)"
bench="$build/bench/velmora-bench"
[ -x "$bench" ] || { echo "SKIP: $bench is not built"; exit 0; }

work="$(mktemp -d)"
disk="$work/disk"
mkdir -p "$disk"
cleanup() {
  umount "$disk/p/base" 2> /dev/null || umount -l "$disk/p/base" 2> /dev/null || true
  umount "$disk" 2> /dev/null || umount -l "$disk" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Room for the program file (it must live in its program folder) and a
# little more for the book; the rest is filled when a case needs a full disk.
size=$(( $(stat -c %s "$bin/velmora") / 1048576 + 24 ))
if ! mount -t tmpfs -o "size=${size}m" tmpfs "$disk" 2> /dev/null; then
  echo "SKIP: cannot mount a small tmpfs here (needs root); the full-disk cases did not run"
  exit 0
fi
p="$disk/p"
mkdir -p "$p"
cp "$bin/velmora" "$p/"
cp -r "$build/sample-base" "$p/base"
  rm -f "$p/base/sovet.adb" # the tip of the day would open over the window

export P="$p" DISK="$disk" BENCH="$bench" WORK="$work" TITLE="Вельмора - учет личных финансов"
"$(dirname "$0")/support/with-display" -s "-screen 0 1280x800x24" bash -c '
  set -euo pipefail
  pid=""
  trap '"'"'[ -z "$pid" ] || kill -KILL "$pid" 2> /dev/null || true'"'"' EXIT
  fail() { echo "FAIL: $*" >&2; exit 1; }
  line() { xwininfo -root -tree | grep -F "\"$1\":" | head -1 || true; }
  where() { line "$1" | grep -o "[0-9]*x[0-9]*+[0-9]*+[0-9]*" | head -1 | cut -d+ -f2- || true; }
  idOf() { line "$1" | awk "{print \$1}"; }
  waitFor() { for _ in $(seq 1 200); do [ -n "$(where "$1")" ] && return 0; sleep 0.05; done; return 1; }
  waitGone() { for _ in $(seq 1 200); do [ -z "$(where "$1")" ] && return 0; sleep 0.05; done; return 1; }
  waitExit() { for _ in $(seq 1 200); do kill -0 "$1" 2> /dev/null || return 0; sleep 0.05; done; return 1; }
  # The close button of a window manager: WM_DELETE_WINDOW to the window.
  closeWindow() {
    python3 - "$1" << "PY"
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
x.XFlush.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
e = Event()
e.xclient.type = 33
e.xclient.window = int(sys.argv[1], 0)
e.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.xclient.format = 32
e.xclient.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, e.xclient.window, 0, 0, ctypes.byref(e))
x.XFlush(d)
PY
  }
  pressOk() { # the message box has the focus; Return presses its OK
    xdotool windowfocus --sync "$(idOf "$1")" 2> /dev/null || true
    xdotool key Return
  }
  addExpense() {
    local xy x y
    xy=$(where "$TITLE"); x=${xy%+*}; y=${xy#*+}
    xdotool mousemove $((x + 184)) $((y + 52)) click 1
    waitFor "Расходы (добавление)" || fail "the expense dialog did not open"
    xy=$(where "Расходы (добавление)"); x=${xy%+*}; y=${xy#*+}
    xdotool mousemove $((x + 467)) $((y + 509)) click 1
    xdotool type "$1"
    xdotool key Return
    waitGone "Расходы (добавление)" || fail "the expense dialog did not close"
  }
  startProgram() {
    "$P/velmora" > "$WORK/$1.out" 2> "$WORK/$1.err" &
    pid=$!
    waitFor "$TITLE" || fail "$1: no window: $(cat "$WORK/$1.err")"
    sleep 0.5 # the deferred start
    for _ in 1 2 3; do # reminders due today open a box each at start
      if xdotool search --onlyvisible --name "^Напоминание\$" > /dev/null 2>&1; then
        xdotool key Return; sleep 0.3
      fi
    done
  }
  fillDisk() { cat /dev/zero > "$DISK/filler" 2> /dev/null || true; }
  # Every file of the book but the change log, which grows with every change.
  sums() { (cd "$P/base" && sha1sum $(ls | grep -vx "changes\.log")) ; }
  count() { "$BENCH" balances "$P" > "$WORK/b.txt" || fail "the book does not load: $(cat "$WORK/b.txt")"
            grep "^opening" "$WORK/b.txt" | cmp -s - "$WORK/opening.txt" || fail "balances do not agree with the journals"
            grep "^expenses" "$WORK/b.txt" | cut -d" " -f2; }

  "$BENCH" balances "$P" | grep "^opening" > "$WORK/opening.txt"
  n0=$(count)

  # 1. The user closes the window on a full disk.
  startProgram user
  addExpense 777
  before=$(sums)
  fillDisk
  closeWindow "$(idOf "$TITLE")"
  waitFor "Ошибка" || fail "no message after a failed save at the close"
  [ -n "$(where "$TITLE")" ] || fail "the window did not stay after the failed save"
  kill -0 "$pid" || fail "the program ended after the failed save"
  [ "$(sums)" = "$before" ] || fail "the book on disk changed in a failed save"
  ! ls "$P"/base/*.tmp > /dev/null 2>&1 || fail "temporaries left by a failed save"
  pressOk "Ошибка"
  waitGone "Ошибка" || fail "the message did not close"
  rm -f "$DISK/filler"
  closeWindow "$(idOf "$TITLE")"
  waitExit "$pid" || fail "the second close did not end the program"
  wait "$pid" || fail "the program ended with $?"
  [ "$(count)" -eq $((n0 + 1)) ] || fail "the expense was not saved by the second close"
  echo "user close on a full disk: message shown, window kept, book unchanged; saved after space was freed"

  # 2. The system ends the program on a full disk.
  startProgram system
  addExpense 555
  before=$(sums)
  fillDisk
  kill -TERM "$pid"
  waitExit "$pid" || fail "SIGTERM did not end the program"
  wait "$pid" || true
  grep -q "Не удалось сохранить базу данных" "$WORK/system.err" || fail "nothing on stderr: $(cat "$WORK/system.err")"
  grep -q "нет места на диске" "$WORK/system.err" || fail "stderr does not say why: $(cat "$WORK/system.err")"
  [ "$(sums)" = "$before" ] || fail "the book on disk changed in a failed save"
  rm -f "$DISK/filler"
  [ "$(count)" -eq $((n0 + 1)) ] || fail "the book is not the one saved before"
  echo "system end on a full disk: reason on stderr, book unchanged"

  # 3. The system ends the program while base/ is read-only.
  mount --bind "$P/base" "$P/base"
  mount -o remount,ro,bind "$P/base"
  startProgram readonly
  # The start tells that the change log cannot be written ("Ошибка"), and
  # puts back the expense the full disk kept from the files ("Информация").
  seen=""
  quiet=0
  while [ "$quiet" -lt 20 ]; do
    box=""
    for caption in Ошибка Информация Напоминание; do
      [ -z "$(where "$caption")" ] || { box=$caption; break; }
    done
    if [ -z "$box" ]; then quiet=$((quiet + 1)); sleep 0.1; continue; fi
    quiet=0
    seen="$seen $box"
    pressOk "$box"
    waitGone "$box" || fail "the box \"$box\" did not close"
  done
  case "$seen" in *Ошибка*) ;; *) fail "no message about the change log on a read-only base";; esac
  case "$seen" in *Информация*) ;; *) fail "the expense of the full disk did not come back";; esac
  addExpense 333
  kill -TERM "$pid"
  waitExit "$pid" || fail "SIGTERM did not end the program"
  wait "$pid" || true
  umount "$P/base"
  grep -q "только для чтения" "$WORK/readonly.err" || fail "stderr does not say why: $(cat "$WORK/readonly.err")"
  grep -q "только для чтения" "$P/velmora.log" || fail "velmora.log does not say why"
  [ "$(count)" -eq $((n0 + 1)) ] || fail "the book changed"
  echo "system end with a read-only base: reason on stderr and in velmora.log"

  # 4. A garbage lock file does not stop a start.
  printf "\001\377garbage" > "$P/velmora.lock"
  startProgram garbage
  kill -TERM "$pid"; waitExit "$pid"; wait "$pid" || fail "the program ended with $?"
  echo "garbage lock file: the program started"

  # 5. A folder that cannot be written is refused before any lock or window:
  # named on stderr, status 2. (Started without --folder, a program whose own
  # folder is read-only works in the data folder of the user instead.)
  rm -f "$P/velmora.lock"
  mount -o remount,ro "$DISK"
  set +e; HOME="$WORK/home" "$P/velmora" --folder "$P" > "$WORK/nolock.out" 2> "$WORK/nolock.err"; rc=$?; set -e
  [ "$rc" -eq 2 ] || fail "a read-only folder gave status $rc: $(cat "$WORK/nolock.err")"
  [ -z "$(where "$TITLE")" ] || fail "the main window opened on a read-only folder"
  grep -q "$P" "$WORK/nolock.err" || fail "stderr does not name the folder"
  mount -o remount,rw "$DISK"
  echo "read-only program folder: the program says why and does not start"
'
echo "ok"
