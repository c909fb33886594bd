#!/bin/sh
# The watermark on PHOTOS, cut by a power failure (the stand-in SHIM kills
# the program before its rename number VG_CUT_AFTER_RENAMES + 1 there), then
# started again and run again; and the same watermark in one go on ONCE, a
# copy of the same pictures.
. "$(dirname "$0")/../e2e_lib.sh"
start_fake
start_vignora_on_faulty_disk "$PHOTOS"
waitfor '[ "$(notified "Folder read")" -ge 1 ]' || echo "NO-FOLDER-READ"
echo "FIRST: $(send VgNa MKCP "{'----': '$PHOTOS', 'NAME': 'Vignora'}")"
wait "$VPID"
echo "KILLED: $?"
start_vignora "$PHOTOS"
waitfor '[ "$(notified "Folder read")" -ge 2 ]' || echo "NO-SECOND-FOLDER-READ"
echo "AGAIN: $(send VgNa MKCP "{'----': '$PHOTOS', 'NAME': 'Vignora'}")"
waitfor '[ "$(notified "Copyrights inserted into images")" -ge 1 ]' || echo "NO-MARKED"
echo "ONCE: $(send VgNa MKCP "{'----': '$ONCE', 'NAME': 'Vignora'}")"
waitfor '[ "$(notified "Copyrights inserted into images")" -ge 2 ]' || echo "NO-MARKED-ONCE"
stop_vignora
stop_fake
