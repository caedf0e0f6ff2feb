#!/usr/bin/env bash
# Re-render every PNG in this folder from its SVG source.
# Toolbar pictures: NAME.png (16x16) and NAME@2x.png (32x32).
# Window icon: app-16.png (16x16), app.png (32x32), app@2x.png (64x64).
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
command -v rsvg-convert >/dev/null || { echo "render.sh: rsvg-convert not found (apt-get install librsvg2-bin)" >&2; exit 1; }

render() { rsvg-convert --width "$2" --height "$2" --format png --output "$3" "$1"; }

for svg in [0-9][0-9]-*.svg; do
    name=${svg%.svg}
    render "$svg" 16 "$name.png"
    render "$svg" 32 "$name@2x.png"
done

render app.svg 16 app-16.png
render app.svg 32 app.png
render app.svg 64 app@2x.png
