#!/usr/bin/env bash
# A real SMB share for the classroom tests: smbd on 127.0.0.1 port 445 with a guest share on a
# temporary folder, mounted through the FUSE client smbnetfs.
#   smbshare.sh start <state-folder>   prints the shared folder as the client sees it
#   smbshare.sh stop  <state-folder>
#   smbshare.sh run   <command...>     starts, runs the command with TASTINO_SHARE_FOLDER set,
#                                      stops; exits 77 (skipped) when no share can be made here
set -uo pipefail

log() { echo "smbshare: $*" >&2; }

start() {
  local state=$1
  mkdir -p "$state"/{share,run,lock,state,cache,private,home/.smb,mnt}
  chmod 777 "$state/share"
  cat > "$state/smb.conf" <<CONF
[global]
  server role = standalone server
  workgroup = WORKGROUP
  interfaces = 127.0.0.1
  bind interfaces only = yes
  smb ports = 445
  map to guest = Bad User
  guest account = root
  pid directory = $state/run
  lock directory = $state/lock
  state directory = $state/state
  cache directory = $state/cache
  private dir = $state/private
  ncalrpc dir = $state/run/ncalrpc
  log file = $state/smbd.log
  log level = 1
  load printers = no
  printing = bsd
  printcap name = /dev/null
  disable spoolss = yes
  disable netbios = yes
[classroom]
  path = $state/share
  guest ok = yes
  guest only = yes
  read only = no
  force user = root
CONF
  if ! command -v smbd >/dev/null || ! command -v smbnetfs >/dev/null; then
    log "smbd or smbnetfs missing"; return 77
  fi
  if [ "$(id -u)" -ne 0 ] || [ ! -e /dev/fuse ]; then
    log "needs root and /dev/fuse"; return 77
  fi
  if (exec 3<>/dev/tcp/127.0.0.1/445) 2>/dev/null; then
    log "port 445 is in use"; return 77
  fi
  smbd -D -s "$state/smb.conf" || { log "smbd did not start"; return 77; }
  local i
  for i in $(seq 1 50); do
    (exec 3<>/dev/tcp/127.0.0.1/445) 2>/dev/null && break
    sleep 0.2
  done
  cp "$state/smb.conf" "$state/home/.smb/smb.conf"
  cat > "$state/home/.smb/smbnetfs.conf" <<CONF
auth "guest" ""
smbnetfs_debug 0
smb_debug_level 0
show_hidden_hosts true
CONF
  chmod 600 "$state/home/.smb/smbnetfs.conf"
  HOME="$state/home" smbnetfs "$state/mnt" -o allow_other 2>"$state/smbnetfs.log" ||
    HOME="$state/home" smbnetfs "$state/mnt" 2>>"$state/smbnetfs.log" ||
    { log "smbnetfs did not mount"; stop "$state"; return 77; }
  local folder="$state/mnt/127.0.0.1/classroom"
  for i in $(seq 1 50); do
    [ -d "$folder" ] && touch "$folder/.probe" 2>/dev/null && rm -f "$folder/.probe" && break
    sleep 0.2
  done
  if [ ! -d "$folder" ]; then
    log "the share does not appear at $folder"; stop "$state"; return 77
  fi
  echo "$folder"
}

stop() {
  local state=$1
  umount "$state/mnt" 2>/dev/null || umount -l "$state/mnt" 2>/dev/null || true
  if [ -f "$state/run/smbd.pid" ]; then
    kill "$(cat "$state/run/smbd.pid")" 2>/dev/null || true
    for _ in $(seq 1 25); do
      kill -0 "$(cat "$state/run/smbd.pid" 2>/dev/null)" 2>/dev/null || break
      sleep 0.2
    done
  fi
}

case "${1:-}" in
  start) start "$2" ;;
  stop) stop "$2" ;;
  run)
    shift
    state=$(mktemp -d /tmp/tastino_smb.XXXXXX)
    folder=$(start "$state")
    rc=$?
    if [ $rc -ne 0 ]; then rm -rf "$state"; exit $rc; fi
    TASTINO_SHARE_FOLDER=$folder "$@"
    rc=$?
    stop "$state"
    rm -rf "$state"
    exit $rc ;;
  *) echo "usage: $0 start|stop <state-folder> | run <command...>" >&2; exit 2 ;;
esac
