#!/usr/bin/env bash
# web/package-content.sh CONTENT_DIR SITE_DIR: the game's content as two emscripten file
# packages under /content. content-start holds what the splash and the first levels need
# (scenes, windows, fonts, sounds, the first chunk group and the scenery); content-later the
# other chunk groups, which the page fetches once the game runs. The voxel sources stay out.
#
# The sounds go at 48 kHz, the rate of most phones' (and browsers') audio: SDL in the page has
# no libsamplerate, and its own resampler leaves an image of a 9 kHz tone in a 22 050 Hz clip at
# -15 dB; sox's best one converts them here instead (the game converts nothing at that rate).
set -euo pipefail
content="$(cd "$1" && pwd)"
site="$(mkdir -p "$2" && cd "$2" && pwd)"
packager=/usr/share/emscripten/tools/file_packager.py
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
LATER=(Chunks/b Chunks/c Chunks/d Chunks/e Chunks/bonus Meshes/b Meshes/c Meshes/d Meshes/e Meshes/bonus)

mkdir -p "$stage/start" "$stage/later"
cp -a "$content/." "$stage/start/"
rm -rf "$stage/start/sources" "$stage/start/README.md"
for dir in "${LATER[@]}"; do
  if [ -d "$stage/start/$dir" ]; then
    mkdir -p "$stage/later/$(dirname "$dir")"
    mv "$stage/start/$dir" "$stage/later/$dir"
  fi
done
while IFS= read -r -d '' sound; do
  sox -R "$sound" -r 48000 "$sound.48k.wav" rate -v
  mv "$sound.48k.wav" "$sound"
done < <(find "$stage" -iname '*.wav' -print0)
for part in start later; do
  (cd "$stage" && python3 "$packager" "$site/content-$part.data" --preload "$part@/content" \
    --js-output="$site/content-$part.js" --no-node 2>&1 | grep -v "FORCE_FILESYSTEM" || true)
done
