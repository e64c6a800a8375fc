#!/usr/bin/env bash
# install_and_play.sh BUILD_DIR SCRATCH: cmake --install into SCRATCH/prefix, then play.
set -euo pipefail
build="$1"
scratch="$2"
rm -rf "$scratch"
mkdir -p "$scratch"
cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log"
prefix="$scratch/prefix"
for f in bin/piecewise share/piecewise/content/Scenes/Main.scene.json \
         share/applications/piecewise.desktop share/icons/hicolor/96x96/apps/piecewise.png \
         share/man/man6/piecewise.6.gz share/doc/piecewise/copyright share/doc/piecewise/changelog.gz; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
[ ! -e "$prefix/share/piecewise/content/sources" ] || { echo "voxel sources installed"; exit 1; }

# Moved elsewhere, the installed game still finds its own content and names it.
mv "$prefix" "$scratch/moved"
prefix="$scratch/moved"
version="$("$prefix/bin/piecewise" --version)"
echo "$version"
case "$version" in
  "piecewise "*"(content $prefix/share/piecewise/content)") ;;
  *) echo "the installed game does not read its installed content"; exit 1 ;;
esac
"$prefix/bin/piecewise" --headless --autoplay 1 --seed 1 --data-dir "$scratch/player" \
  >"$scratch/play.txt" 2>"$scratch/play.log" || { cat "$scratch/play.txt"; tail -n 20 "$scratch/play.log"; exit 1; }
cat "$scratch/play.txt"
# Standard output carries the autoplay's report; logs (errors, warnings, the development
# log's lines such as the excluded paths) go to standard error.
if grep -E "^(error|warning): |^Excluded paths|^Loaded |^Saving " "$scratch/play.txt"; then
  echo "log lines on standard output"
  exit 1
fi
grep -q "^autoplay: won 1 of 1 levels" "$scratch/play.txt"
rm -rf "$scratch"
