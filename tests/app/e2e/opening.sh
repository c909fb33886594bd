#!/bin/sh
# The program started on START, a folder that the folder tree does not list
# on its way; then OPEN, another such folder, handed over the bus; then GONE
# (nothing there) and LONG (a path too long) over the bus and by a second
# launch: each is named in an alert and the bus answers false for it.
. "$(dirname "$0")/../e2e_lib.sh"
open_over_bus() {
    gdbus call --session --dest org.vignora.Vignora --object-path /org/vignora/Vignora \
        --method org.vignora.Vignora.Open "['$1']" 2>&1
}
alerts() {
    n=$(grep -c "Vignora: alert:" "$ROOT/vignora.out" 2>/dev/null)
    echo "${n:-0}"
}
start_fake
start_vignora "$START"
waitfor '[ "$(notified "Folder read")" -ge 1 ]' || echo "NO-FOLDER-READ"
echo "OPEN: $(open_over_bus "$OPEN")"
waitfor '[ "$(notified "Folder read")" -ge 2 ]' || echo "NO-SECOND-FOLDER-READ"
echo "GONE: $(open_over_bus "$GONE")"
waitfor '[ "$(alerts)" -ge 1 ]' || echo "NO-GONE-ALERT"
echo "LONG: $(open_over_bus "$LONG")"
waitfor '[ "$(alerts)" -ge 2 ]' || echo "NO-LONG-ALERT"
timeout 20 "$VIGNORA" "$GONE" >"$ROOT/second.out" 2>&1
echo "SECOND: $?"
waitfor '[ "$(alerts)" -ge 3 ]' || echo "NO-SECOND-ALERT"
echo "ALIVE: $(send VgNa ZZZZ "{'----': '$OPEN'}")"
stop_vignora
stop_fake
