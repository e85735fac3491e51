# For a Win32 window under Wine with no window manager: Wine draws the frame
# itself, so the client area starts inside the X window. Sourced before the
# actions, while the window has its first height (a client of 417 x 209).
eval "$(xdotool getwindowgeometry --shell "$WID")"
export CLIENT_DX=$(((WIDTH - 417) / 2))
export CLIENT_DY=$((HEIGHT - 209 - CLIENT_DX))
