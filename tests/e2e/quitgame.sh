# The way a player quits the game, for every end-to-end script to source:
# F10 asks "Quit? (Y/N)" and Y answers it. Each key is held for a fifth of a
# second, as a hand does, so that the game's once-a-frame look sees it.
quitgame() {
    xdotool keydown F10
    sleep 0.2
    xdotool keyup F10
    sleep 0.2
    xdotool keydown y
    sleep 0.2
    xdotool keyup y
}
