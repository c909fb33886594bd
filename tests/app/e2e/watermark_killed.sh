#!/bin/sh
# The watermark on PHOTOS, cut by a power failure (the stand-in SHIM kills
# the program before its rename number VG_CUT_AFTER_RENAMES + 1 there), then
# started again and run again; and the same watermark in one go on ONCE, a
# copy of the same pictures.
. "$(dirname "$0")/../e2e_lib.sh"
cut_part_way MKCP "{'----': '$PHOTOS', 'NAME': 'Vignora'}"
restart_on_photos
echo "AGAIN: $(send VgNa MKCP "{'----': '$PHOTOS', 'NAME': 'Vignora'}")"
waitfor '[ "$(notified "Copyrights inserted into images")" -ge 1 ]' || echo "NO-MARKED"
echo "ONCE: $(send VgNa MKCP "{'----': '$ONCE', 'NAME': 'Vignora'}")"
waitfor '[ "$(notified "Copyrights inserted into images")" -ge 2 ]' || echo "NO-MARKED-ONCE"
stop_vignora
stop_fake
