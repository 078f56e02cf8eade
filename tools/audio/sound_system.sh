# The measuring scripts' own sound system, sourced by measure_sync.sh and measure_web_sync.sh:
# a PulseAudio server with a null sink "rec" of its own, a recorder of what the sink played,
# and busy loops beside them. Each start adds its process to $pids; stop_sound_system ends them.
#
# The server and the recorder stand for the computer's own sound system, which runs ahead of
# the programs (a desktop's sound server has real-time priority): where the system allows,
# they run first, so that a busy computer measures the program rather than the measuring.

pids=""
first=""
chrt -r 5 true 2>/dev/null && first="chrt -r 5"

stop_sound_system() { for p in $pids; do kill "$p" 2>/dev/null || true; done; }

# start_sound_server DIR [desktop]: a server whose files and socket live in DIR, whatever the
# user's session has. "desktop": as a desktop session's server runs with its default settings
# (no real-time priority, shared memory between it and its programs, the sink's latency what
# the programs ask for), rather than ahead of everything.
start_sound_server() {
  unset PULSE_SERVER PULSE_SINK PULSE_SOURCE
  export XDG_RUNTIME_DIR="$1/run"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  ahead=$first settings="--disable-shm=yes"
  [ "${2:-}" != desktop ] || ahead="" settings="--realtime=no --high-priority=no"
  # shellcheck disable=SC2086
  $ahead pulseaudio -n --daemonize=no --exit-idle-time=-1 $settings \
    --load=module-native-protocol-unix --load="module-null-sink sink_name=rec rate=48000" \
    >"$1/pulseaudio.log" 2>&1 &
  server=$!
  pids="$pids $server"
  tries=0
  until pactl info >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ "$tries" -lt 50 ] || { echo "the sound server did not start: $1/pulseaudio.log" >&2 && exit 1; }
    sleep 0.2
  done
  pactl set-default-sink rec
  # The server starts only its output thread first; its main thread, which takes the
  # programs' sound off the socket, goes first too.
  [ -z "$ahead" ] || chrt -a -r -p 5 "$server" >/dev/null 2>&1 || true
}

# start_recorder FILE [PAREC-OPTION...]: what the sink plays, as 48 kHz mono floats.
start_recorder() {
  file=$1 && shift
  $first parec -d rec.monitor --format=float32le --rate=48000 --channels=1 --raw "$@" >"$file" &
  pids="$pids $!"
}

# start_stamped_recorder FILE STAMPS: the same, with the moment each piece of it arrived
# (stamp_arrivals.py), in small pieces.
start_stamped_recorder() {
  $first parec -d rec.monitor --format=float32le --rate=48000 --channels=1 --raw \
    --latency-msec=10 | $first /usr/bin/python3 "${here:-$(dirname "$0")}/stamp_arrivals.py" "$1" "$2" &
  pids="$pids $!"
}

# start_busy_loops N [CPU]: on that processor only, when given.
start_busy_loops() {
  i=0
  while [ "$i" -lt "$1" ]; do
    ${2:+taskset -c "$2"} sh -c 'while :; do :; done' &
    pids="$pids $!"
    i=$((i + 1))
  done
}
