#!/bin/sh
# A script that asks the running program, thousands of times over, to open
# paths that do not exist: FIRST calls, then LATER more, each with a path of
# its own, sent as fast as the bus takes them. The program runs on PHOTOS on
# an X server of its own (no window manager), so that its windows can be
# counted as the desktop sees them. Prints what the calls were answered,
# the program's memory after the first calls and after the rest (RSS, in
# kB), whether it still answers a ping, and how many dialog windows it
# shows at the end.
. "$(dirname "$0")/../e2e_lib.sh"
alerts() {
    n=$(grep -c "Vignora: alert:" "$ROOT/vignora.out" 2>/dev/null)
    echo "${n:-0}"
}
rss() {
    awk '/^VmRSS:/ { print $2 }' "/proc/$VPID/status"
}
# The program's windows that are on the screen and are dialogs.
dialogs() {
    n=0
    for w in $(xdotool search --onlyvisible --pid "$VPID" --name '' 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG &&
            n=$((n + 1))
    done
    echo "$n"
}
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$ROOT/display" 2>/dev/null &
XVFB_PID=$!
waitfor '[ -s "$ROOT/display" ]' || echo "NO-DISPLAY"
export DISPLAY=":$(cat "$ROOT/display")" QT_QPA_PLATFORM=xcb
# The sanitizers keep freed memory aside for a while (256 MB of it by
# default), which would read as memory the program holds: a little is kept.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16"
start_fake
start_vignora "$PHOTOS"
waitfor '[ "$(notified "Folder read")" -ge 1 ]' || echo "NO-FOLDER-READ"
mkdir -p "$ROOT/gone"
echo "FIRST-CALLS: $("$CALLS" "$FIRST" "$ROOT/gone/first")"
waitfor '[ "$(alerts)" -ge "$FIRST" ]' 120 || echo "NO-FIRST-ALERTS"
waitfor '[ "$(dialogs)" -ge 1 ]' || echo "NO-DIALOG"
echo "RSS-FIRST: $(rss)"
echo "LATER-CALLS: $("$CALLS" "$LATER" "$ROOT/gone/later")"
waitfor '[ "$(alerts)" -ge $((FIRST + LATER)) ]' 300 || echo "NO-LATER-ALERTS"
echo "RSS-LATER: $(rss)"
echo "PING: $(gdbus call --session --dest org.vignora.Vignora --object-path /org/vignora/Vignora \
    --method org.freedesktop.DBus.Peer.Ping 2>&1)"
echo "DIALOGS: $(dialogs)"
echo "ALERTS: $(alerts)"
stop_vignora
stop_fake
kill "$XVFB_PID" 2>/dev/null
wait "$XVFB_PID" 2>/dev/null
exit 0
