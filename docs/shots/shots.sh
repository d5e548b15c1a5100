#!/bin/sh
# Remakes the README's pictures of the default board from a build:
#   sh docs/shots/shots.sh        (from the top of the tree, after make)
# Each view is rendered at 640x480 by the render tool and turned into PNG
# with ImageMagick's convert.
set -e
out=docs/shots
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
shot() {  # name x y z angle horizon
    build/bin/render build/data/cinderholt.map "$tmp/$1.bmp" --data build/data --size 640x480 \
        --pos "$2" "$3" "$4" --ang "$5" --horiz "$6"
    convert "$tmp/$1.bmp" -strip -define png:exclude-chunks=date,time "$out/$1.png"
}
shot hall 1500 2900 -8192 1200 95          # the start hall, the steps up to the gallery
shot courtyard 7900 2900 -12288 1300 125   # the courtyard under the sky, from the terrace
shot library 1300 -300 -8192 1700 100       # the library: boxes, health, the warp pad, the pool, the lever
