# Sourced by the scripts that need a desktop where there is none: start_virtual_desktop starts a
# virtual X display (Xvfb, 1920x1080) with trayer as its tray at the top right, exports DISPLAY,
# and leaves the ids of the two processes in virtual_desktop_pids for the caller to end.
start_virtual_desktop() {
  exec 3< <(exec Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp 2>/dev/null)
  virtual_desktop_pids=($!)
  local display
  read -r display <&3
  export DISPLAY=":$display"
  trayer --edge top --align right --widthtype pixel --width 200 --height 32 \
    --SetDockType false --SetPartialStrut false >/dev/null 2>&1 &
  virtual_desktop_pids+=($!)
}
