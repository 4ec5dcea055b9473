# Sourced by the screen-reader checks: a desktop of their own for Tallimo as a
# screen reader user has it. Installs what is missing, builds the program when
# needed, makes a home with one book (named in the settings as the last file)
# in a temporary folder removed on exit, and starts Xvfb and a window manager
# (so that the program's window is activated as on a desktop).
# Expects `build` to name the build folder; leaves `work` (the temporary
# folder) and `pids` (killed on exit) for the caller.
scripts/install-deps.sh --a11y
[[ -x $build/src/app/tallimo ]] || cmake --build "$build" --target tallimo

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME/会計_Data" "$XDG_CONFIG_HOME/tallimo" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cp fuzz/corpus/book_reader/current_ver800 "$HOME/会計_Data/商店2024"
cp fuzz/corpus/settings/usual "$XDG_CONFIG_HOME/tallimo/zubrika.ini"

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
