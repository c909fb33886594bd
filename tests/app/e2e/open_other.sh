#!/bin/sh
# The program started on ITEM, which is neither a folder nor a document it
# can read; then a command on the folder PHOTOS, which must run as usual.
. "$(dirname "$0")/../e2e_lib.sh"
start_fake
start_vignora "$ITEM"
waitfor 'grep -q "Vignora: alert:" "$ROOT/vignora.out"' || echo "NO-ALERT"
echo "MKPG: $(send VgNa MKPG "{'----': '$PHOTOS'}")"
waitfor '[ "$(notified "Make all completed")" -ge 1 ]' || echo "NO-MAKE-ALL"
stop_vignora
stop_fake
