#!/bin/sh
# Make pages on a folder that takes nothing: the program runs with the
# stand-in (SHIM) preloaded, which holds it to a read-only PHOTOS whoever
# runs it (VG_DISK_READONLY), root too.
. "$(dirname "$0")/../e2e_lib.sh"
start_fake
start_vignora_on_faulty_disk "$PHOTOS"
waitfor '[ "$(notified "Folder read")" -ge 1 ]' || echo "NO-FOLDER-READ"
echo "MKPG: $(send VgNa MKPG "{'----': '$PHOTOS'}")"
waitfor 'grep -q "Vignora: alert:" "$ROOT/vignora.out"' || echo "NO-ALERT"
# The command for the same folder waits for the end of the first one.
echo "STILL: $(send VgNa ZZZZ "{'----': '$PHOTOS'}")"
stop_vignora
stop_fake
