#!/bin/sh
# The program starts on a damaged preferences file, whose alert nobody
# answers: a script's command is answered and runs all the same, and the
# signal SIGNAL ends the program as its Quit does.
. "$(dirname "$0")/../e2e_lib.sh"
start_fake
start_vignora "$PHOTOS"
echo "MKTS: $(send VgNa MKTS "{'----': '$PHOTOS'}")"
waitfor '[ "$(notified "Thumbs created")" -ge 1 ]' || echo "NO-THUMBS"
echo "ALERTS: $(grep -c "alert: .*RDPREF" "$ROOT/vignora.out")"
kill -"$SIGNAL" "$VPID"
wait "$VPID"
echo "EXIT: $?"
stop_fake
