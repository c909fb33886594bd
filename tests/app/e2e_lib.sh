# Shared by the end-to-end scripts, which run inside dbus-run-session with
# ROOT (temp folder with home, config, data, cache, state, runtime), FAKE (the
# stand-in notification service), LOG (where it writes each notification)
# and VIGNORA (the program) in the environment. Sourced, not run.
export HOME="$ROOT/home" XDG_CONFIG_HOME="$ROOT/config" XDG_DATA_HOME="$ROOT/data"
export XDG_CACHE_HOME="$ROOT/cache" XDG_STATE_HOME="$ROOT/state" XDG_RUNTIME_DIR="$ROOT/runtime"
export QT_QPA_PLATFORM=offscreen

owned() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true
}
# Waits for a shell condition, polling every 0.1 s, for at most $2 seconds
# (60 by default, which only a run slowed down by the sanitizers and a busy
# machine comes near); false when it never held.
waitfor() {
    n=0
    limit=$(( ${2:-60} * 10 ))
    while ! eval "$1"; do
        n=$((n + 1))
        [ $n -gt $limit ] && return 1
        sleep 0.1
    done
}
send() {
    gdbus call --session --dest org.vignora.Vignora --object-path /org/vignora/Vignora \
        --method org.vignora.Vignora.Send "$@" 2>&1
}
# Sends the command $1 on the folder $2; the watermark also names the
# mark's owner, as the drawer's button does.
send_on_folder() {
    if [ "$1" = MKCP ]; then
        send VgNa "$1" "{'----': '$2', 'NAME': 'Vignora'}"
    else
        send VgNa "$1" "{'----': '$2'}"
    fi
}
# How many notifications of that name have been posted.
notified() {
    n=$(grep -c "	$1\$" "$LOG" 2>/dev/null)
    echo "${n:-0}"
}
start_fake() {
    "$FAKE" "$LOG" &
    FAKE_PID=$!
    waitfor 'owned org.freedesktop.Notifications' || echo "NO-FAKE"
}
# Starts the program on the folder $1 (none when empty); its output goes to
# $ROOT/vignora.out (appended, so a restarted program adds to it).
start_vignora() {
    if [ -n "$1" ]; then
        "$VIGNORA" "$1" >>"$ROOT/vignora.out" 2>&1 &
    else
        "$VIGNORA" >>"$ROOT/vignora.out" 2>&1 &
    fi
    VPID=$!
    waitfor 'owned org.vignora.Vignora' || echo "NO-VIGNORA"
}
# start_vignora with the stand-in of the disk and the power (SHIM) in front
# of the program for the files under $1; its settings come from the
# environment (VG_DISK_BYTES, VG_DISK_CLOSE, VG_CUT_AFTER_RENAMES).
start_vignora_on_faulty_disk() {
    saved_asan="$ASAN_OPTIONS"
    # The sanitizers' runtime need not come first: the stand-in goes before it.
    export VG_DISK_UNDER="$1" LD_PRELOAD="$SHIM"
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
    start_vignora "$1"
    unset VG_DISK_UNDER LD_PRELOAD
    ASAN_OPTIONS="$saved_asan"
}
# Sends the command $1 with the parameters $2 for $PHOTOS to the program on
# the faulty disk, which the stand-in kills part-way; prints what the bus
# answered (FIRST) and how the program ended (KILLED).
cut_part_way() {
    start_fake
    start_vignora_on_faulty_disk "$PHOTOS"
    waitfor '[ "$(notified "Folder read")" -ge 1 ]' || echo "NO-FOLDER-READ"
    echo "FIRST: $(send VgNa "$1" "$2")"
    wait "$VPID"
    echo "KILLED: $?"
}
# Starts the program again on $PHOTOS after cut_part_way, once it has read
# the folder.
restart_on_photos() {
    start_vignora "$PHOTOS"
    waitfor '[ "$(notified "Folder read")" -ge 2 ]' || echo "NO-SECOND-FOLDER-READ"
}
stop_vignora() {
    kill "$VPID" 2>/dev/null
    wait "$VPID" 2>/dev/null
    return 0
}
stop_fake() {
    kill "$FAKE_PID" 2>/dev/null
    wait "$FAKE_PID" 2>/dev/null
    return 0
}
