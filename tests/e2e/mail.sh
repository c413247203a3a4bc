#!/usr/bin/env bash
# Entries by mail through the real window: a throw-away dovecot on
# 127.0.0.1 holds one message; the program, driven through its
# accessibility interface under Xvfb, gets the mailbox typed into the mail
# group of the options page, presses "Пуск", confirms the notice and the
# income dialog. Afterwards the income journal holds the entry, the mailbox
# is empty and the settings file with the password is its owner's only.
set -euo pipefail
bin="$(cd "$1" && pwd)"
build="$(cd "$bin/.." && pwd)"
mkbook="$build/tools/velmora-mkbook"
py=/usr/bin/python3

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 0; }
[ -x /usr/sbin/dovecot ] && [ -e /usr/lib/dovecot/pop3 ] || fail "dovecot-pop3d is missing (tools/setup)"
"$py" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null || fail "gir1.2-atspi-2.0 is missing (tools/setup)"
command -v dbus-run-session >/dev/null || fail "dbus is missing (tools/setup)"

work="$(mktemp -d)"
dovecot_pid=""
cleanup() {
  [ -n "$dovecot_pid" ] && kill "$dovecot_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
cp "$bin/velmora" "$work/"
cp -r "$bin/help" "$work/help"
cp -r "$build/sample-base" "$work/base"
# The tip of the day would open over the window this scenario drives.
rm -f "$work/base/sovet.adb"

# --- the mailbox ---
mail="$work/mail"
mkdir -p "$mail/run" "$mail/home/Maildir/new" "$mail/home/Maildir/cur" "$mail/home/Maildir/tmp"
chmod 755 "$mail"
if [ "$(id -u)" -eq 0 ]; then
  internal=dovecot; internal_group=dovecot; login=dovenull
  uid=$(id -u dovecot); gid=$(id -g dovecot)
else
  internal=$(id -un); internal_group=$(id -gn); login=$(id -un)
  uid=$(id -u); gid=$(id -g)
fi
port=$("$py" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
echo 'tester:{PLAIN}secret' > "$mail/passwd"
chmod 644 "$mail/passwd"
cat > "$mail/dovecot.conf" <<EOF
base_dir = $mail/run
state_dir = $mail/run
log_path = $mail/dovecot.log
listen = 127.0.0.1
protocols = pop3
ssl = no
disable_plaintext_auth = no
auth_mechanisms = plain
auth_failure_delay = 0
login_trusted_networks = 127.0.0.0/8
default_internal_user = $internal
default_internal_group = $internal_group
default_login_user = $login
first_valid_uid = 0
first_valid_gid = 0
mail_location = maildir:$mail/home/Maildir
passdb {
  driver = passwd-file
  args = scheme=PLAIN $mail/passwd
}
userdb {
  driver = static
  args = uid=$uid gid=$gid home=$mail/home
}
service pop3-login {
  chroot =
  inet_listener pop3 {
    address = 127.0.0.1
    port = $port
  }
  inet_listener pop3s {
    port = 0
  }
}
service imap-login {
  chroot =
}
service anvil {
  chroot =
}
EOF
printf 'From: phone@example.org\r\nSubject: sms\r\nDate: Tue, 10 Mar 2026 10:00:00 +0300\r\n\r\nприх: Премия, 1500\r\n' \
  > "$mail/home/Maildir/new/1.sms"
chown -R "$uid:$gid" "$mail/home"
# The server ends by itself after two minutes should this script not stop it.
timeout 120 /usr/sbin/dovecot -F -c "$mail/dovecot.conf" > "$mail/dovecot.out" 2>&1 &
dovecot_pid=$!
for _ in $(seq 1 100); do
  "$py" - "$port" <<'EOF' && break
import socket, sys
try:
    s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=1)
    sys.exit(0 if s.recv(16).startswith(b"+OK") else 1)
except OSError:
    sys.exit(1)
EOF
  sleep 0.1
done

# --- the window ---
export WORK="$work" PORT="$port" PY="$py"
"$(dirname "$0")/support/with-display" -s "-screen 0 1280x800x24" dbus-run-session -- bash -c '
  set -euo pipefail
  fail() { echo "FAIL: $*" >&2; exit 1; }
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$WORK/velmora" > "$WORK/velmora.log" 2>&1 &
  pid=$!
  # Reminders due today open a box each at start: answered before the scenario.
  for _ in $(seq 1 30); do
    xdotool search --onlyvisible --name "Вельмора - учет личных финансов" > /dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 1
  for _ in 1 2 3; do
    if xdotool search --onlyvisible --name "^Напоминание\$" > /dev/null 2>&1; then
      xdotool key Return; sleep 0.3
    fi
  done
  stop() {
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || return 0
      sleep 0.1
    done
    return 1
  }
  "$PY" - <<EOF || { stop; fail "driving the window: $(cat "$WORK/velmora.log")"; }
import os, sys, time, warnings
warnings.filterwarnings("ignore", category=DeprecationWarning)
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi

def find(node, name, role=None, depth=0):
    if node is None or depth > 40:
        return None
    try:
        if node.get_name() == name and (role is None or node.get_role() == role):
            return node
        for i in range(node.get_child_count()):
            hit = find(node.get_child_at_index(i), name, role, depth + 1)
            if hit is not None:
                return hit
    except gi.repository.GLib.Error:
        pass
    return None

def app():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        a = desktop.get_child_at_index(i)
        if a is not None and (a.get_name() or "").lower() in ("вельмора", "velmora"):
            return a
    return None

def wait_for(name, role=None, seconds=20):
    until = time.time() + seconds
    while time.time() < until:
        a = app()
        hit = find(a, name, role) if a else None
        if hit is not None and hit.get_state_set().contains(Atspi.StateType.SHOWING):
            return hit
        time.sleep(0.2)
    sys.exit("not found: " + name)

def press(node):
    action = node.get_action_iface()
    for i in range(action.get_n_actions()):
        if action.get_action_name(i) in ("Press", "press", "click"):
            try:
                action.do_action(i)
            except gi.repository.GLib.Error:
                pass  # a modal loop holds the answer back; the window goes on
            return
    sys.exit("no press action on " + node.get_name())

Atspi.set_timeout(1500, 20000)
press(wait_for("Настройки", Atspi.Role.PUSH_BUTTON, 30))
fields = {"Почтовый сервер:": "127.0.0.1", "Имя пользователя:": "tester",
          "Пароль:": "secret", "Порт:": os.environ["PORT"]}
for label, text in fields.items():
    edit = wait_for(label)
    edit.get_editable_text_iface().set_text_contents(text)
press(wait_for("Пуск", Atspi.Role.PUSH_BUTTON))
notice = wait_for("OK", Atspi.Role.PUSH_BUTTON, 30)
press(notice)
press(wait_for("Выбор", Atspi.Role.PUSH_BUTTON, 30))
# The dialog is gone once the entry is booked.
until = time.time() + 20
while time.time() < until and find(app(), "Выбор", Atspi.Role.PUSH_BUTTON) is not None:
    time.sleep(0.2)
if os.environ.get("SHOT"):
    os.system("import -window root " + os.environ["SHOT"])
EOF
  stop || fail "SIGTERM did not end the program"
  wait "$pid" || fail "the program ended with code $?"
'

"$mkbook" --check "$work/base" || fail "the book written at the close does not load"
left=$(find "$mail/home/Maildir/new" "$mail/home/Maildir/cur" -type f | wc -l)
[ "$left" -eq 0 ] || fail "$left message(s) left on the server: $(cat "$mail/dovecot.log")"
[ "$(stat -c %a "$work/base/sets.adb")" = 600 ] || fail "sets.adb may be read by others: $(stat -c %a "$work/base/sets.adb")"
"$py" - "$work/base" "$port" <<'EOF' || fail "the tables do not hold the mail entry"
import sqlite3, sys
base, port = sys.argv[1], sys.argv[2]
rows = sqlite3.connect(f"file:{base}/inlist.adb?mode=ro", uri=True).execute(
    "SELECT Summ, Info, Date FROM records WHERE Info = 'Добавлено через почту'").fetchall()
assert len(rows) == 1, rows
summ, info, date = rows[0]
assert summ == 1500 * 10000, summ
sets = dict(sqlite3.connect(f"file:{base}/sets.adb?mode=ro", uri=True).execute(
    "SELECT Name, StringValue FROM records WHERE Name IN ('eHost','eUser','ePWD','ePort')").fetchall())
assert sets == {"eHost": "127.0.0.1", "eUser": "tester", "ePWD": "secret", "ePort": port}, sets
EOF
echo "ok"
