#!/bin/sh
# with_keyring.sh COMMAND [ARGS...]: runs the command in a D-Bus session of its
# own with an unlocked GNOME keyring (the Secret Service) in a temporary home,
# as a desktop session would offer it. The session and the keyring end with
# the command.
set -eu
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT INT TERM
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
       XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
status=0
dbus-run-session -- sh -c '
    printf "%s" keyring-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    exec "$@"' with_keyring "$@" || status=$?
exit "$status"
